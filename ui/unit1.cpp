#include "unit1.h"

#include "announcer.h"
#include "compile_panel.h"
#include "enter_clicks.h"
#include "form_accessible.h"
#include "in_game_menu.h"
#include "line_edit_accessible.h"
#include "menu_preview.h"
#include "menu_warnings.h"
#include "picker.h"
#include "plugin_source_reader.h"
#include "round_spin_edit.h"
#include "select_on_entry.h"
#include "source_file_writer.h"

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
#include <utility>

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

const QColor kNotCreatedColour(255, 0, 0);
const QColor kCreatedColour(0, 128, 0);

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

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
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

QString numbered(const char* name, int index)
{
    return QString::fromLatin1(name) + QString::number(index + 1);
}

} // namespace

TForm1::TForm1(TForm1Dialogs dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs)
{
    installFormAccessibility();
    installLineEditAccessibility();
    deselectUnheardOnLeaving();

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("[Counter-Strike 1.6]Korrindel"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/vipmenu-maker.png")));
    setFont(designFont(kFontPixels, false));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);

    createControls();
    setAccessibleNames();
    setTabOrder();
    computeScale();
    placeControls();
    announcer_ = new Announcer(this);
    createOpenButton();
    createMenuBytesLine();
    createSettingsButton();
    createCompilePanel();
    connectLiveUpdates();
    acceptPluginDrops();
    createdMenu_ = menuDefinition();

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
    setTextColour(Label5, kNotCreatedColour);

    Edit1 = unlimitedEdit(QStringLiteral("Название випменю"), GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));

    const QStringList abilities = abilityListTexts();
    const QStringList weapons = weaponListTexts();
    const auto freshEntries = MenuDefinition::freshEntries();
    for (int i = 0; i < kEntryCount; ++i) {
        pn[i] = unlimitedEdit(freshEntries[i].label, GroupBox1);
        pn[i]->setObjectName(numbered("pn", i));
        ComboBox[i] = new Picker(abilities, kPickerPrompt, GroupBox1);
        ComboBox[i]->setObjectName(numbered("ComboBox", i));
        or_[i] = new Picker(weapons, kPickerPrompt, GroupBox1);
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

// The round counts come before the weapon pickers, though they stand to
// their right.
void TForm1::setTabOrder()
{
    QList<QWidget*> order{Edit1};
    order.append(QList<QWidget*>(pn.begin(), pn.end()));
    order.append(QList<QWidget*>(ComboBox.begin(), ComboBox.end()));
    order.append(QList<QWidget*>(SpinEdit.begin(), SpinEdit.end()));
    order.append(QList<QWidget*>(or_.begin(), or_.end()));
    order << Button3 << Button4;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // A screen reader reads the name of a field entered by Tab before its
    // text. (The round fields' edits are no accessible objects of their own.)
    for (QWidget* field : order) {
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

const QColor kMenuCutColour(255, 0, 0);

// The menu's size stands in the band the design leaves free below the group
// box, level with the controls inside it, at least this far from the band's
// edges.
constexpr int kMenuBytesLeft = kGroupBox.left + kEntryLabelLeft;
constexpr int kMenuBytesMargin = 2;
// Between the size and the warning when they share the line, between the
// lines and the preview button, and between that and the Open button.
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

void TForm1::createMenuBytesLine()
{
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label7 = new QLabel(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    setTextColour(Label7, kMenuCutColour);
    describeTimer_ = new QTimer(this);
    describeTimer_->setSingleShot(true);
    describeTimer_->setInterval(0);

    PreviewButton = new QPushButton(QStringLiteral("Просмотр"), this);
    PreviewButton->setObjectName(QStringLiteral("PreviewButton"));
    PreviewButton->setAccessibleName(QStringLiteral("Просмотр меню в игре"));
    PreviewButton->setToolTip(QStringLiteral("Меню, как его увидит игрок (%1)")
                                  .arg(kPreviewShortcut.toString(QKeySequence::NativeText)));
    PreviewButton->adjustSize();
    QWidget::setTabOrder(Button4, PreviewButton);
    connect(PreviewButton, &QPushButton::clicked, this, &TForm1::openMenuPreview);
    clickOnEnter(PreviewButton);
    auto* previewShortcut = new QShortcut(kPreviewShortcut, this);
    connect(previewShortcut, &QShortcut::activated, this, &TForm1::openMenuPreview);

    // Room for both lines, one under the other, as when the warning does not
    // fit beside the size.
    const int bandTop = px(kGroupBox.top + kGroupBox.height);
    const int linesHeight = std::max(2 * Label6->fontMetrics().height(), PreviewButton->height());
    if (linesHeight + 2 * px(kMenuBytesMargin) > height() - bandTop)
        setFixedSize(width(), bandTop + linesHeight + 2 * px(kMenuBytesMargin));
}

void TForm1::createSettingsButton()
{
    SettingsButton = new QPushButton(QStringLiteral("Настройки…"), this);
    SettingsButton->setObjectName(QStringLiteral("SettingsButton"));
    SettingsButton->setAccessibleName(QStringLiteral("Настройки плагина"));
    SettingsButton->adjustSize();
    QWidget::setTabOrder(Button4, SettingsButton);
    connect(SettingsButton, &QPushButton::clicked, this, [this] { runHandler([this] { SettingsButtonClick(); }); });
    clickOnEnter(SettingsButton);
    placeOpenButton();
}

void TForm1::connectLiveUpdates()
{
    connect(describeTimer_, &QTimer::timeout, this, &TForm1::describeFields);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::showFieldsState);
    for (int i = 0; i < kEntryCount; ++i) {
        connect(pn[i], &QLineEdit::textChanged, this, &TForm1::showFieldsState);
        connect(ComboBox[i], &QComboBox::currentIndexChanged, this, &TForm1::showFieldsState);
        // Typing and stepping both change the spin field's inner edit.
        connect(SpinEdit[i]->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &TForm1::showFieldsState);
        connect(or_[i], &QComboBox::editTextChanged, this, &TForm1::showFieldsState);
        connect(or_[i], &QComboBox::currentIndexChanged, this, &TForm1::showFieldsState);
    }
    // The settings have no widget to tell of a change: SettingsButtonClick
    // runs showFieldsState itself. The fields as they start:
    showFieldsState();
    describeFields();
}

void TForm1::createOpenButton()
{
    Button5 = new QPushButton(QStringLiteral("Открыть…"), this);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->setAccessibleName(QStringLiteral("Открыть"));
    clickOnEnter(Button5);
    QWidget::setTabOrder(Button4, Button5);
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

// At the band's right end, level with the group box's right edge, and in the
// band's middle.
void TForm1::placeOpenButton()
{
    const int bandTop = px(kGroupBox.top + kGroupBox.height);
    const QSize size(Button5->sizeHint().width(), std::max(px(kOpenButtonHeight), Button5->sizeHint().height()));
    Button5->setGeometry(QRect(QPoint(px(kGroupBox.left + kGroupBox.width) - size.width(),
                                      bandTop + (bandBottom() - bandTop - size.height()) / 2),
                               size));
    // The preview's and the settings' buttons stand beside it, as tall.
    PreviewButton->resize(PreviewButton->width(), size.height());
    SettingsButton->resize(SettingsButton->width(), size.height());
}

void TForm1::showFieldsState()
{
    if (showingMenu_)
        return;
    const MenuDefinition definition = menuDefinition();
    showMenuBytes(definition);
    showWarnings(definition);
    placeMenuLines();
    if (preview_ && preview_->isVisible())
        preview_->setDefinition(definition);
    describeSettings();
    // A picker passes through other texts while it completes or selects;
    // only where it settles is told.
    describeTimer_->start();
}

// Counted afresh on every change: the count reads each text once and
// generates nothing.
void TForm1::showMenuBytes(const MenuDefinition& definition)
{
    const int bytes = inGameMenuBytes(definition);
    if (bytes <= kInGameMenuLimit) {
        Label6->setText(QStringLiteral("Меню в игре: %1 из %2 байт").arg(bytes).arg(kInGameMenuLimit));
        setTextColour(Label6, palette().color(QPalette::WindowText));
    } else {
        Label6->setText(QStringLiteral("Меню в игре: %1 из %2 байт — конец меню не покажется")
                            .arg(bytes)
                            .arg(kInGameMenuLimit));
        setTextColour(Label6, kMenuCutColour);
    }
    Label6->adjustSize();
}

void TForm1::showWarnings(const MenuDefinition& definition)
{
    std::array<QString, kEntryCount> weaponTexts;
    for (int i = 0; i < kEntryCount; ++i)
        weaponTexts[i] = or_[i]->currentText();
    const QList<MenuWarning> warnings = menuWarnings(definition, weaponTexts);

    roundsSentences_ = {};
    weaponSentences_ = {};
    // The title's and the labels' warnings show in the warnings line only.
    for (const MenuWarning& warning : warnings) {
        if (warning.field == MenuWarning::Field::Rounds)
            roundsSentences_[warning.entry - 1] = warning.sentence + u'.';
        else if (warning.field == MenuWarning::Field::Weapon)
            weaponSentences_[warning.entry - 1] = warning.sentence + u'.';
    }
    // Red text while the problem stands; otherwise the palette the edit
    // inherits.
    const auto mark = [](QLineEdit* edit, const QString& sentence) {
        const bool marked = !sentence.isEmpty();
        if ((edit->palette().color(QPalette::Text) == kMenuCutColour) == marked)
            return;
        QPalette palette;
        if (marked)
            palette.setColor(QPalette::Text, kMenuCutColour);
        edit->setPalette(palette);
    };
    for (int i = 0; i < kEntryCount; ++i) {
        mark(SpinEdit[i]->findChild<QLineEdit*>(), roundsSentences_[i]);
        mark(or_[i]->lineEdit(), weaponSentences_[i]);
    }

    if (warnings.isEmpty()) {
        Label7->hide();
    } else {
        QString line = warnings.front().sentence;
        if (warnings.size() > 1)
            line += QStringLiteral(" (и ещё %1)").arg(warnings.size() - 1);
        if (Label7->text() != line)
            Label7->setText(line);
        Label7->adjustSize();
        Label7->show();
    }
}

void TForm1::describeFields()
{
    // A sentence is told as it appears or changes, not again while it stands.
    QStringList appeared;
    const auto note = [&appeared](const QWidget* field, const QString& sentence) {
        if (!sentence.isEmpty() && sentence != field->accessibleDescription())
            appeared.append(sentence);
    };
    for (int i = 0; i < kEntryCount; ++i) {
        note(SpinEdit[i], roundsSentences_[i]);
        note(or_[i], weaponSentences_[i]);
        for (QWidget* field : {static_cast<QWidget*>(SpinEdit[i]), static_cast<QWidget*>(SpinEdit[i]->findChild<QLineEdit*>())})
            describe(field, roundsSentences_[i]);
        for (QWidget* field : {static_cast<QWidget*>(or_[i]), static_cast<QWidget*>(or_[i]->lineEdit())})
            describe(field, weaponSentences_[i]);
    }
    describeStatus();
    if (!appeared.isEmpty())
        announcer_->announce(appeared.join(u' '));
}

// The size first, the warning after it on the same line where it fits
// before the preview button, else on a second line; centred in the band
// below the group box.
void TForm1::placeMenuLines()
{
    const int bandTop = px(kGroupBox.top + kGroupBox.height);
    const int band = bandBottom() - bandTop;
    const int left = px(kMenuBytesLeft);
    const int gap = px(kMenuLinesGap);
    PreviewButton->move(Button5->x() - gap - PreviewButton->width(),
                        bandTop + (band - PreviewButton->height()) / 2);
    SettingsButton->move(PreviewButton->x() - gap - SettingsButton->width(), PreviewButton->y());
    if (Label7->isHidden()) {
        Label6->move(left, bandTop + (band - Label6->height()) / 2);
        return;
    }
    if (left + Label6->width() + gap + Label7->width() <= SettingsButton->x() - gap) {
        const int top = bandTop + (band - std::max(Label6->height(), Label7->height())) / 2;
        Label6->move(left, top);
        Label7->move(left + Label6->width() + gap, top);
        return;
    }
    const int top = bandTop + (band - Label6->height() - Label7->height()) / 2;
    Label6->move(left, top);
    Label7->move(left, top + Label6->height());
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
    QWidget::closeEvent(event);
    if (event->isAccepted() && preview_)
        preview_->close();
}

void TForm1::describeStatus()
{
    QString description = QStringLiteral("Статус: ") + Label5->text();
    if (!Label7->isHidden())
        description += QStringLiteral(". ") + Label7->text();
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
    createdMenu_ = menuDefinition();
    Memo1 = generatePluginSource(createdMenu_);
    Label5->setText(QStringLiteral("Создано"));
    setTextColour(Label5, kCreatedColour);
    Label5->adjustSize();
    Button4->setEnabled(true);
    describeStatus();
}

void TForm1::Button4Click()
{
    const std::optional<SaveChoice> choice = dialogs_.saveDialog.choose(this, lastChosenName_);
    if (!choice)
        return;
    lastChosenName_ = choice->fileName;
    const QString path = choice->fileName == openedFile_ ? openedFile_
                                                         : pluginSourcePath(choice->fileName, choice->filterIndex);
    savePluginSource(Memo1, path);
    savedPath_ = path;
}

// Below the band; the window grows by its height.
void TForm1::createCompilePanel()
{
    compilePanel_ = new CompilePanel(dialogs_.folderDialog, announcer_, [this] { return saveForCompile(); }, this);
    const int top = height();
    const int height = compilePanel_->sizeHint().height();
    // Level with the size line above it, and with Open's right edge.
    const int left = px(kMenuBytesLeft);
    compilePanel_->setGeometry(left, top, px(kGroupBox.left + kGroupBox.width) - left, height);
    setFixedSize(width(), top + height + px(kGroupBox.left));
    QWidget* before = Button5;
    for (QWidget* control : compilePanel_->focusOrder())
        QWidget::setTabOrder(std::exchange(before, control), control);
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
        create();
        if (savedPath_.isEmpty()) {
            Button4Click();
            if (savedPath_.isEmpty())
                return;
        } else if (!holdsPluginSource(savedPath_, Memo1)) {
            // A file that holds the plugin already is left alone, so that its
            // time stays that of its last change.
            savePluginSource(Memo1, savedPath_);
        }
        saved = savedPath_;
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
    const QString folder = lastChosenName_.isEmpty() ? QString() : QFileInfo(lastChosenName_).absolutePath();
    if (const std::optional<QString> path = dialogs_.openDialog.choose(this, folder))
        openPluginFile(*path);
}

// No field shows the settings: the button's tooltip and description do.
void TForm1::describeSettings()
{
    const AccessFlag* flag = accessFlagOfLetter(settings_.accessFlag);
    QString text = QStringLiteral("Флаг доступа %1 (%2)")
                       .arg(QChar(settings_.accessFlag))
                       .arg(flag ? flag->constant : QStringView());
    text += settings_.chatCommand.isEmpty() ? QStringLiteral(", без команды чата")
                                            : QStringLiteral(", команда чата ") + settings_.chatCommand;
    if (SettingsButton->toolTip() != text)
        SettingsButton->setToolTip(text);
    describe(SettingsButton, text);
}

void TForm1::SettingsButtonClick()
{
    const std::optional<PluginSettings> chosen =
        dialogs_.settingsDialog.choose(this, settings_, entryLabels(menuDefinition()));
    if (!chosen || *chosen == settings_)
        return;
    settings_ = *chosen;
    showFieldsState();
}

void TForm1::openPluginFile(const QString& path)
{
    const MenuDefinition definition = readPluginSourceFile(path);
    const QString name = QFileInfo(path).fileName();
    if (menuDefinition() != createdMenu_ &&
        !dialogs_.questionBox.ask(this, QStringLiteral("Поля меню изменены, и эти изменения не попали в плагин. "
                                                       "Заменить их меню из файла «%1»?")
                                            .arg(name)))
        return;
    showMenu(definition);
    Q_ASSERT(menuDefinition() == definition);
    Button3Click();
    lastChosenName_ = QFileInfo(path).absoluteFilePath();
    openedFile_ = lastChosenName_;
    // Compile saves over the file the window shows; one this program would
    // write otherwise (the design's form, other line ends) is saved only
    // when the admin says where.
    savedPath_ = holdsPluginSource(openedFile_, Memo1) ? openedFile_ : QString();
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
