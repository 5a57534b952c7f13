#include "unit1.h"

#include "announcer.h"
#include "compile_panel.h"
#include "enter_clicks.h"
#include "file_messages.h"
#include "form_accessible.h"
#include "line_edit_accessible.h"
#include "menu_preview.h"
#include "picker.h"
#include "plugin_source_reader.h"
#include "round_spin_edit.h"
#include "select_on_entry.h"
#include "status_band.h"
#include "text_colours.h"
#include "writer_io.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace {

// The window as designed, in pixels; control positions are relative to the
// group box.
struct Box {
    int left, top, width, height;
};

constexpr QSize kClientSize(609, 360);
constexpr Box kGroupBox{8, 10, 585, 318};
constexpr Box kEdit1{3, 16, 134, 21};

constexpr int kEntryLabelLeft = 3;
constexpr int kAbilityLeft = 143;
constexpr QSize kEntryLabelSize(134, 21);
constexpr QSize kPickerSize(145, 21);
constexpr QSize kRoundSize(127, 22);
constexpr std::array<int, kEntryCount> kRowTops = {43, 70, 97, 124, 151, 178, 205, 232, 259};
constexpr std::array<int, kEntryCount> kRoundTops = {43, 69, 96, 124, 150, 178, 204, 232, 259};
constexpr std::array<int, kEntryCount> kWeaponLefts = {293, 293, 293, 294, 293, 293, 294, 294, 294};
constexpr std::array<int, kEntryCount> kRoundLefts = {444, 444, 444, 444, 444, 444, 444, 445, 445};

constexpr Box kButton3{3, 286, 134, 25};
constexpr Box kButton4{444, 287, 126, 25};

constexpr int kFontPixels = 11;
constexpr int kHeadingPixels = 13;
constexpr int kStatusPixels = 16;

// The headings and the status, in the order they are made. A label sizes
// itself to its text, in bold, and may grow right up to the next control in
// its line (`roomRight`), less a small gap.
struct LabelDesign {
    const char* name;
    QStringView text;
    int pixels;
    int left, top, roomRight;
};
constexpr LabelDesign kLabels[] = {
    {"Label2", u"Возможности", kHeadingPixels, 143, 21, 294},
    {"Label4", u"Оружие", kHeadingPixels, 294, 21, 403},
    {"Label1", u"Ограничение по раундам", kHeadingPixels, 403, 21, kGroupBox.width},
    {"Label3", u"Статус:", kStatusPixels, 143, 288, 211},
    {"Label5", u"Не создавалось", kStatusPixels, 211, 288, kButton4.left},
};
constexpr int kLabelGap = 4;

const QString kDesignTitle = QStringLiteral("[Counter-Strike 1.6]Korrindel");

// Tahoma where it is installed, otherwise the system's sans-serif at the
// same pixel height.
QFont designFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* designedLabel(const QGroupBox* groupBox, const LabelDesign& design)
{
    return groupBox->findChild<QLabel*>(QString::fromLatin1(design.name), Qt::FindDirectChildrenOnly);
}

// QLineEdit cuts text at 32767 characters by default; no field here has a
// limit. It is lifted before the text is given, since lifting it lays the
// text out again.
QLineEdit* unlimitedEdit(const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setText(text);
    return edit;
}

// Qt tells screen readers of every description it is given, changed or
// not; a reader speaks the focused control's, so only a change is given.
void describe(QWidget* widget, const QString& description)
{
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

// A widget's text shown whole where it fits, else shortened in the middle,
// with the whole as its tooltip and what a screen reader reads.
void setShortenedText(QLabel* label, const QString& text, int room)
{
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideMiddle, room);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
    label->setAccessibleName(shown == text ? QString() : text);
    label->adjustSize();
}

QString numbered(const char* name, int index)
{
    return QString::fromLatin1(name) + QString::number(index + 1);
}

} // namespace

TForm1::TForm1(TForm1Dialogs dialogs, QWidget* parent) : TForm1(dialogs, systemWriterIo(), parent) {}

TForm1::TForm1(TForm1Dialogs dialogs, WriterIo& io, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs), io_(io)
{
    installFormAccessibility();
    installLineEditAccessibility();
    deselectUnheardOnLeaving();

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kDesignTitle);
    setWindowIcon(QIcon(QStringLiteral(":/icons/vipmenu-maker.png")));
    setFont(designFont(kFontPixels, false));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);

    createControls();
    setAccessibleNames();
    computeScale();
    placeControls();
    announcer_ = new Announcer(this);
    createSettingsButton();
    createPreviewButton();
    createOpenButton();
    createStatusBand();
    createCompilePanel();
    placeBand();
    setTabOrder();
    connectLiveUpdates();
    acceptPluginDrops();
    document_ = PluginDocument(menuDefinition(), io_);

    Edit1->setFocus();
    Edit1->selectAll();
}

TForm1::~TForm1() = default;

void TForm1::createControls()
{
    GroupBox1 = new QGroupBox(QStringLiteral("Создание Випменю"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));

    for (const LabelDesign& design : kLabels) {
        auto* label = new QLabel(design.text.toString(), GroupBox1);
        label->setObjectName(QString::fromLatin1(design.name));
        label->setFont(designFont(design.pixels, true));
    }
    Label5 = GroupBox1->findChild<QLabel*>(QStringLiteral("Label5"));
    setTextColour(Label5, kBadColour);
    SavedLabel = new QLabel(GroupBox1);
    SavedLabel->setObjectName(QStringLiteral("SavedLabel"));
    SavedLabel->hide();

    Edit1 = unlimitedEdit(QStringLiteral("Название випменю"), GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));

    const QStringList abilities = abilityListTexts();
    const QStringList weapons = weaponListTexts();
    const auto freshEntries = MenuDefinition::freshEntries();
    for (int i = 0; i < kEntryCount; ++i) {
        pn[i] = unlimitedEdit(freshEntries[i].label, GroupBox1);
        pn[i]->setObjectName(numbered("pn", i));
        // The design completes an ability by its beginning; a weapon is
        // known by the part of its name after "weapon_".
        ComboBox[i] = new Picker(abilities, kPickerPrompt, Picker::Matching::Beginning, GroupBox1);
        ComboBox[i]->setObjectName(numbered("ComboBox", i));
        or_[i] = new Picker(weapons, kPickerPrompt, Picker::Matching::AnyPart, GroupBox1);
        or_[i]->setObjectName(numbered("or", i));
        SpinEdit[i] = new RoundSpinEdit(GroupBox1);
        SpinEdit[i]->setObjectName(numbered("SpinEdit", i));
    }

    Button3 = new QPushButton(QStringLiteral("Создать"), GroupBox1);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("Сохранить"), GroupBox1);
    Button4->setObjectName(QStringLiteral("Button4"));
    // Until the first Create the buffer holds no plugin, and a saved file
    // would not compile.
    Button4->setEnabled(false);

    connect(Button3, &QPushButton::clicked, this, [this] { runHandler([this] { Button3Click(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { runHandler([this] { Button4Click(); }); });
    clickOnEnter(Button3);
    clickOnEnter(Button4);
    saveShortcut_ = new QShortcut(QKeySequence::Save, this);
    saveShortcut_->setEnabled(false);
    connect(saveShortcut_, &QShortcut::activated, this, [this] { runHandler([this] { Button4Click(); }); });
}

// Screen readers and UI automation find a control by its name: what it is
// and which entry it belongs to.
void TForm1::setAccessibleNames()
{
    const auto name = [](QWidget* control, const QString& text) {
        control->setAccessibleName(text);
        // A field that wraps an edit may hand its focus to it, and then the
        // edit is what is read out.
        if (auto* edit = control->findChild<QLineEdit*>())
            edit->setAccessibleName(text);
    };
    name(Edit1, QStringLiteral("Название меню"));
    for (int i = 0; i < kEntryCount; ++i) {
        const QString n = QString::number(i + 1);
        name(pn[i], QStringLiteral("Подпись пункта ") + n);
        name(ComboBox[i], QStringLiteral("Возможность пункта ") + n);
        name(or_[i], QStringLiteral("Оружие пункта ") + n);
        name(SpinEdit[i], QStringLiteral("Раунды пункта ") + n);
    }
    name(Button3, Button3->text());
    name(Button4, Button4->text());
}

// In the group box the round counts come before the weapon pickers, though
// they stand to their right.
void TForm1::setTabOrder()
{
    QList<QWidget*> design{Edit1};
    design.append(QList<QWidget*>(pn.begin(), pn.end()));
    design.append(QList<QWidget*>(ComboBox.begin(), ComboBox.end()));
    design.append(QList<QWidget*>(SpinEdit.begin(), SpinEdit.end()));
    design.append(QList<QWidget*>(or_.begin(), or_.end()));
    design << Button3 << Button4;
    const QList<QWidget*> order = design + QList<QWidget*>{SettingsButton, PreviewButton, Button5} +
                                  compilePanel_->focusOrder();
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // A screen reader reads the name of a field entered by Tab before its
    // text. (The round fields' edits are no accessible objects of their own.)
    for (QWidget* field : design) {
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            selectAllAfterEntry(edit, edit);
        else if (auto* picker = qobject_cast<Picker*>(field))
            selectAllAfterEntry(picker, picker->lineEdit());
    }
}

void TForm1::computeScale()
{
    // Size hints are only final once the style has polished the controls.
    ensurePolished();
    for (QWidget* child : findChildren<QWidget*>())
        child->ensurePolished();
    double scale = 1.0;
    const auto fit = [&scale](int needed, int room) { scale = std::max(scale, double(needed) / room); };

    for (const LabelDesign& design : kLabels) {
        // Label5 later shows "Создано", which is shorter.
        fit(designedLabel(GroupBox1, design)->sizeHint().width() + kLabelGap, design.roomRight - design.left);
    }
    // The rows are alike, so the first one speaks for all; measuring a
    // picker shapes every one of its entries, which start-up feels.
    for (Picker* picker : {ComboBox[0], or_[0]}) {
        fit(picker->sizeHint().width(), kPickerSize.width());
        fit(picker->minimumSizeHint().height(), kPickerSize.height());
    }
    fit(SpinEdit[0]->minimumSizeHint().height(), kRoundSize.height());
    fit(pn[0]->minimumSizeHint().height(), kEntryLabelSize.height());
    fit(Button3->sizeHint().width(), kButton3.width);
    fit(Button4->sizeHint().width(), kButton4.width);
    fit(Button3->minimumSizeHint().height(), kButton3.height);
    scale_ = scale;
}

int TForm1::px(int designPixels) const
{
    return int(std::lround(designPixels * scale_));
}

void TForm1::placeControls()
{
    const auto place = [this](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(px(left), px(top), px(width), px(height));
    };

    setFixedSize(px(kClientSize.width()), px(kClientSize.height()));
    place(GroupBox1, kGroupBox.left, kGroupBox.top, kGroupBox.width, kGroupBox.height);
    place(Edit1, kEdit1.left, kEdit1.top, kEdit1.width, kEdit1.height);
    for (int i = 0; i < kEntryCount; ++i) {
        place(pn[i], kEntryLabelLeft, kRowTops[i], kEntryLabelSize.width(), kEntryLabelSize.height());
        place(ComboBox[i], kAbilityLeft, kRowTops[i], kPickerSize.width(), kPickerSize.height());
        place(or_[i], kWeaponLefts[i], kRowTops[i], kPickerSize.width(), kPickerSize.height());
        place(SpinEdit[i], kRoundLefts[i], kRoundTops[i], kRoundSize.width(), kRoundSize.height());
    }
    place(Button3, kButton3.left, kButton3.top, kButton3.width, kButton3.height);
    place(Button4, kButton4.left, kButton4.top, kButton4.width, kButton4.height);

    for (const LabelDesign& design : kLabels) {
        QLabel* label = designedLabel(GroupBox1, design);
        label->move(px(design.left), px(design.top));
        label->adjustSize();
    }
}

namespace {

// The band the design leaves free below the group box holds the size and
// warnings lines, level with the controls inside it, at least this far from
// the band's edges.
constexpr int kMenuBytesLeft = kGroupBox.left + kEntryLabelLeft;
constexpr int kMenuBytesMargin = 2;
// Between the size and the warning when they share the line, between the
// lines and the settings' button, and between the buttons.
constexpr int kMenuLinesGap = 6;
constexpr int kOpenButtonHeight = kButton3.height;
const QKeySequence kPreviewShortcut(Qt::CTRL | Qt::Key_M);

// The one local .sma file a drag carries, if it carries only that.
std::optional<QString> draggedPlugin(const QMimeData* mime)
{
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    const QString path = urls.front().toLocalFile();
    if (!path.endsWith(QStringLiteral(".sma"), Qt::CaseInsensitive))
        return std::nullopt;
    return path;
}

} // namespace

void TForm1::createStatusBand()
{
    std::array<WarnedEntry, kEntryCount> fields;
    for (int i = 0; i < kEntryCount; ++i) {
        fields[i].ability = {ComboBox[i], ComboBox[i]->lineEdit()};
        fields[i].rounds = {SpinEdit[i], SpinEdit[i]->findChild<QLineEdit*>()};
        fields[i].weapon = {or_[i], or_[i]->lineEdit()};
    }
    band_ = new StatusBand(fields, announcer_, px(kMenuLinesGap), this);
    connect(band_, &StatusBand::described, this, &TForm1::describeStatus);

    // Room for the size line and the longest warning wrapped below it.
    const int bandTop = px(kGroupBox.top + kGroupBox.height);
    const int linesHeight = std::max(band_->linesHeight(), PreviewButton->height());
    if (linesHeight + 2 * px(kMenuBytesMargin) > height() - bandTop)
        setFixedSize(width(), bandTop + linesHeight + 2 * px(kMenuBytesMargin));
}

void TForm1::createPreviewButton()
{
    PreviewButton = new QPushButton(QStringLiteral("Просмотр"), this);
    PreviewButton->setObjectName(QStringLiteral("PreviewButton"));
    PreviewButton->setAccessibleName(QStringLiteral("Просмотр меню в игре"));
    PreviewButton->setToolTip(QStringLiteral("Меню, как его увидит игрок (%1)")
                                  .arg(kPreviewShortcut.toString(QKeySequence::NativeText)));
    PreviewButton->adjustSize();
    connect(PreviewButton, &QPushButton::clicked, this, &TForm1::openMenuPreview);
    clickOnEnter(PreviewButton);
    auto* previewShortcut = new QShortcut(kPreviewShortcut, this);
    connect(previewShortcut, &QShortcut::activated, this, &TForm1::openMenuPreview);
}

void TForm1::createSettingsButton()
{
    SettingsButton = new QPushButton(QStringLiteral("Настройки…"), this);
    SettingsButton->setObjectName(QStringLiteral("SettingsButton"));
    SettingsButton->setAccessibleName(QStringLiteral("Настройки плагина"));
    SettingsButton->adjustSize();
    connect(SettingsButton, &QPushButton::clicked, this, [this] { runHandler([this] { SettingsButtonClick(); }); });
    clickOnEnter(SettingsButton);
}

void TForm1::connectLiveUpdates()
{
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::showFieldsState);
    for (int i = 0; i < kEntryCount; ++i) {
        connect(pn[i], &QLineEdit::textChanged, this, &TForm1::showFieldsState);
        connect(ComboBox[i], &QComboBox::currentIndexChanged, this, &TForm1::showFieldsState);
        connect(ComboBox[i], &QComboBox::editTextChanged, this, &TForm1::showFieldsState);
        // Typing and stepping both change the spin field's inner edit.
        connect(SpinEdit[i]->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &TForm1::showFieldsState);
        connect(or_[i], &QComboBox::editTextChanged, this, &TForm1::showFieldsState);
        connect(or_[i], &QComboBox::currentIndexChanged, this, &TForm1::showFieldsState);
    }
    // The settings have no widget to tell of a change: SettingsButtonClick
    // runs showFieldsState itself. The fields as they start:
    showFieldsState();
    band_->describeFields();
}

void TForm1::createOpenButton()
{
    Button5 = new QPushButton(QStringLiteral("Открыть…"), this);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->setAccessibleName(QStringLiteral("Открыть"));
    clickOnEnter(Button5);
    connect(Button5, &QPushButton::clicked, this, [this] { runHandler([this] { Button5Click(); }); });
    auto* open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, this, [this] { runHandler([this] { Button5Click(); }); });
}

// Every control made, so that a drop on any of them reaches the window.
void TForm1::acceptPluginDrops()
{
    setAcceptDrops(true);
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Open at the band's right end, level with the group box's right edge, the
// preview's and the settings' buttons before it, as tall, all in the band's
// middle; the lines have the room left of them.
void TForm1::placeBand()
{
    const int bandTop = px(kGroupBox.top + kGroupBox.height);
    const int band = bandBottom() - bandTop;
    const int gap = px(kMenuLinesGap);
    const QSize size(Button5->sizeHint().width(), std::max(px(kOpenButtonHeight), Button5->sizeHint().height()));
    const int top = bandTop + (band - size.height()) / 2;
    Button5->setGeometry(QRect(QPoint(px(kGroupBox.left + kGroupBox.width) - size.width(), top), size));
    PreviewButton->setGeometry(Button5->x() - gap - PreviewButton->width(), top, PreviewButton->width(), size.height());
    SettingsButton->setGeometry(PreviewButton->x() - gap - SettingsButton->width(), top, SettingsButton->width(),
                                size.height());
    const int left = px(kMenuBytesLeft);
    band_->setGeometry(left, bandTop, SettingsButton->x() - gap - left, band);
}

void TForm1::showFieldsState()
{
    if (showingMenu_)
        return;
    const MenuDefinition definition = menuDefinition();
    showStatus();
    band_->showMenu(definition);
    if (preview_ && preview_->isVisible())
        preview_->setDefinition(definition);
    describeSettings(definition);
}

void TForm1::openMenuPreview()
{
    if (!preview_) {
        preview_ = new MenuPreview(this);
        preview_->setWindowIcon(windowIcon());
        preview_->resize(preview_->sizeHint());
        // Beside this window where the screen has room, else where the
        // system puts it.
        const QRect room = screen()->availableGeometry();
        const QPoint beside = frameGeometry().topRight() + QPoint(px(kMenuLinesGap), 0);
        if (room.contains(QRect(beside, preview_->sizeHint())))
            preview_->move(beside);
    }
    preview_->setDefinition(menuDefinition());
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    compilePanel_->stop();
    QWidget::closeEvent(event);
    if (event->isAccepted() && preview_)
        preview_->close();
}

bool TForm1::mayClose()
{
    if (!document_.isModified(menuDefinition()))
        return true;
    switch (dialogs_.saveChangesBox.ask(this, QStringLiteral("Сохранить изменения меню?"))) {
    case SaveChangesBox::Answer::Discard:
        return true;
    case SaveChangesBox::Answer::Cancel:
        return false;
    case SaveChangesBox::Answer::Save:
        break;
    }
    bool saved = false;
    runHandler([this, &saved] { saved = save(&PluginDocument::save); });
    return saved;
}

void TForm1::describeStatus()
{
    QString description = QStringLiteral("Статус: ") + Label5->text();
    if (!SavedLabel->isHidden())
        description += QStringLiteral(". ") + SavedLabel->text();
    if (const QString warnings = band_->warnings(); !warnings.isEmpty())
        description += QStringLiteral(". ") + warnings;
    describe(Button3, description + u'.');
}

MenuDefinition TForm1::menuDefinition() const
{
    MenuDefinition definition;
    definition.title = Edit1->text();
    for (int i = 0; i < kEntryCount; ++i) {
        MenuEntry& entry = definition.entries[i];
        entry.label = pn[i]->text();
        entry.ability = abilityFromPosition(ComboBox[i]->currentIndex());
        entry.weapon = or_[i]->currentIndex() >= 0 ? std::optional(or_[i]->currentText()) : std::nullopt;
        entry.rounds = SpinEdit[i]->text();
    }
    definition.settings = settings_;
    return definition;
}

void TForm1::Button3Click()
{
    create();
    // The focus stays on Create, so a screen reader would not read its new
    // description unasked.
    announcer_->announce(Button3->accessibleDescription());
}

void TForm1::create()
{
    document_.create(menuDefinition());
    // What a save wrote is no longer the plugin the buffer holds.
    SavedLabel->hide();
    showStatus();
    describeStatus();
}

void TForm1::showStatus()
{
    const bool created = document_.hasCreated();
    const bool differs = document_.differs(menuDefinition());
    const QString status = !created ? QStringLiteral("Не создавалось")
                           : differs ? QStringLiteral("Изменено")
                                     : QStringLiteral("Создано");
    if (Label5->text() != status) {
        Label5->setText(status);
        setTextColour(Label5, differs ? kBadColour : kGoodColour);
        Label5->adjustSize();
    }
    if (differs)
        SavedLabel->hide();
    Button4->setEnabled(created);
    saveShortcut_->setEnabled(created);
}

void TForm1::Button4Click()
{
    save(&PluginDocument::saveAs);
}

bool TForm1::save(SaveOperation operation)
{
    const bool creates = document_.differs(menuDefinition());
    if (creates)
        create();
    const DocumentSave saved = saveDocument(operation);
    if (saved.path)
        showSaved(*saved.path);
    // The focus stays where it was, so a screen reader would not read the
    // new status unasked.
    if (creates)
        announcer_->announce(Button3->accessibleDescription());
    else if (saved.path)
        announcer_->announce(SavedLabel->text() + u'.');
    if (!saved.leftBehind.isEmpty())
        dialogs_.errorBox.show(this, saved.leftBehind);
    return saved.path.has_value();
}

TForm1::DocumentSave TForm1::saveDocument(SaveOperation operation)
{
    try {
        return {(document_.*operation)(menuDefinition(), nameQuestion()), {}};
    } catch (const SourceFileError& error) {
        if (!error.saved())
            throw;
        return {document_.currentFile(), error.message()};
    }
}

NameQuestion TForm1::nameQuestion()
{
    return [this](const QString& offered) -> std::optional<ChosenName> {
        const std::optional<SaveChoice> choice = dialogs_.saveDialog.choose(this, offered);
        if (!choice)
            return std::nullopt;
        return ChosenName{choice->fileName, choice->filterIndex};
    };
}

// Beside the status, in the room it leaves before Save; a name too long for
// it loses its middle.
void TForm1::showSaved(const QString& path)
{
    const int left = Label5->geometry().right() + 1 + px(2 * kLabelGap);
    setShortenedText(SavedLabel, QStringLiteral("Сохранено: ") + QFileInfo(path).fileName(),
                     Button4->x() - px(kLabelGap) - left);
    SavedLabel->move(left, Label5->y() + (Label5->height() - SavedLabel->height()) / 2);
    SavedLabel->show();
    describeStatus();
    showFile();
    compilePanel_->checkBuiltSource();
}

// The file's name before the design's title, as editors show it.
void TForm1::showFile()
{
    const QString& file = document_.currentFile();
    setWindowTitle(file.isEmpty() ? kDesignTitle : QFileInfo(file).fileName() + QStringLiteral(" — ") + kDesignTitle);
    setWindowFilePath(file);
    compilePanel_->setPluginFile(file);
}

// Below the band; the window grows by its height.
void TForm1::createCompilePanel()
{
    compilePanel_ =
        new CompilePanel(dialogs_.folderDialog, announcer_, [this] { return saveForCompile(); }, io_, this);
    const int top = height();
    const int height = compilePanel_->sizeHint().height();
    // Level with the size line above it, and with Open's right edge.
    const int left = px(kMenuBytesLeft);
    compilePanel_->setGeometry(left, top, px(kGroupBox.left + kGroupBox.width) - left, height);
    setFixedSize(width(), top + height + px(kGroupBox.left));
}

int TForm1::bandBottom() const
{
    return compilePanel_ ? compilePanel_->y() : height();
}

std::optional<QString> TForm1::saveForCompile()
{
    std::optional<QString> saved;
    runHandler([this, &saved] {
        // Untold: the compile's own line follows.
        if (document_.differs(menuDefinition()))
            create();
        const DocumentSave done = saveDocument(&PluginDocument::save);
        saved = done.path;
        if (saved)
            showSaved(*saved);
        if (!done.leftBehind.isEmpty())
            dialogs_.errorBox.show(this, done.leftBehind);
    });
    return saved;
}

void TForm1::showMenu(const MenuDefinition& definition)
{
    {
        // Counted and checked once, when every field shows its part.
        const QScopedValueRollback showing(showingMenu_, true);
        showTexts(definition);
    }
    showFieldsState();
}

void TForm1::showTexts(const MenuDefinition& definition)
{
    settings_ = definition.settings;
    Edit1->setText(definition.title);
    for (int i = 0; i < kEntryCount; ++i) {
        const MenuEntry& entry = definition.entries[i];
        pn[i]->setText(entry.label);
        ComboBox[i]->showText(entry.ability == Ability::AbilityNone ? kPickerPrompt.toString()
                                                                    : abilityListText(entry.ability).toString());
        or_[i]->showText(entry.weapon.value_or(kPickerPrompt.toString()));
        SpinEdit[i]->showText(entry.rounds);
    }
}

void TForm1::Button5Click()
{
    const QString& offered = document_.offeredName();
    const QString folder = offered.isEmpty() ? QString() : QFileInfo(offered).absolutePath();
    if (const std::optional<QString> path = dialogs_.openDialog.choose(this, folder))
        openPluginFile(*path);
}

// No field shows the settings: the button's tooltip and description do.
void TForm1::describeSettings(const MenuDefinition& definition)
{
    const AccessFlag* flag = accessFlagOfLetter(settings_.accessFlag);
    QString text = QStringLiteral("Флаг доступа %1 (%2)")
                       .arg(QChar(settings_.accessFlag))
                       .arg(flag ? flag->constant : QStringView());
    text += settings_.chatCommand.isEmpty() ? QStringLiteral(", без команды чата")
                                            : QStringLiteral(", команда чата ") + settings_.chatCommand;
    // What else is on, briefly; the untouched settings add nothing.
    if (hasFreeHours(settings_))
        text += QStringLiteral(", меню для всех с %1:00 до %2:00").arg(settings_.freeHoursFrom).arg(settings_.freeHoursTo);
    QStringList ruled;
    for (int i = 0; i < kEntryCount; ++i)
        if (settings_.entries[i].fromRound > 0 || settings_.entries[i].usesPerMap > 0)
            ruled.append(QString::number(i + 1));
    if (!ruled.isEmpty())
        text += (ruled.size() == 1 ? QStringLiteral(", правила у пункта ") : QStringLiteral(", правила у пунктов ")) +
                ruled.join(QStringLiteral(", "));
    if (hasSpawnBonus(settings_))
        text += QStringLiteral(", бонусы при появлении");
    if (paysForKills(settings_) || healsForKills(settings_))
        text += QStringLiteral(", бонусы за убийство");
    if (settings_.scoreboardTag)
        text += QStringLiteral(", метка VIP в таблице");
    QStringList ownAmounts;
    for (int i = 0; i < kEntryCount; ++i)
        if (hasOwnAmounts(definition, i))
            ownAmounts.append(QString::number(i + 1));
    if (!ownAmounts.isEmpty())
        text += (ownAmounts.size() == 1 ? QStringLiteral(", своё количество в пункте ")
                                        : QStringLiteral(", свои количества в пунктах ")) +
                ownAmounts.join(QStringLiteral(", "));
    if (SettingsButton->toolTip() != text)
        SettingsButton->setToolTip(text);
    describe(SettingsButton, text);
}

void TForm1::SettingsButtonClick()
{
    const MenuDefinition menu = menuDefinition();
    const std::optional<PluginSettings> chosen =
        dialogs_.settingsDialog.choose(this, settings_, entryLabels(menu), entryAbilities(menu));
    if (!chosen || *chosen == settings_)
        return;
    settings_ = *chosen;
    showFieldsState();
}

void TForm1::openPluginFile(const QString& path)
{
    const MenuDefinition definition = readPluginSourceFile(path);
    const QString name = QFileInfo(path).fileName();
    if (document_.isModified(menuDefinition()) &&
        !dialogs_.questionBox.ask(this, QStringLiteral("Поля меню изменены, и эти изменения не попали в плагин. "
                                                       "Заменить их меню из файла «%1»?")
                                            .arg(name)))
        return;
    showMenu(definition);
    Q_ASSERT(menuDefinition() == definition);
    document_.open(path, definition);
    SavedLabel->hide();
    showStatus();
    describeStatus();
    showFile();
    // As after Create: the focus stays where it was.
    announcer_->announce(Button3->accessibleDescription());
}

void TForm1::openCommandLineFile(const QStringList& arguments)
{
    if (arguments.size() > 1)
        runHandler([this, &arguments] { openPluginFile(arguments.at(1)); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!draggedPlugin(drag->mimeData()))
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::optional<QString> path = draggedPlugin(drop->mimeData());
        if (!path)
            break;
        drop->acceptProposedAction();
        // Once the drop is over: the program the file came from waits for
        // it to end, and a question or an error box would hold it.
        QTimer::singleShot(0, this, [this, path = *path] { runHandler([this, &path] { openPluginFile(path); }); });
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::runHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        dialogs_.errorBox.show(this, QString::fromUtf8(error.what()));
    }
}
