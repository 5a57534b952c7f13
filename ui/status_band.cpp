#include "status_band.h"

#include "announcer.h"
#include "form_accessible.h"
#include "in_game_menu.h"
#include "menu_warnings.h"
#include "text_colours.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace {

QAccessibleInterface* bandFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String(StatusBand::staticMetaObject.className()) && object && object->isWidgetType())
        // The warnings line is hidden while there is none.
        return new ShownChildrenAccessible(static_cast<QWidget*>(object), QAccessible::StatusBar);
    return nullptr;
}

// Qt tells screen readers of every description it is given, changed or
// not; a reader speaks the focused control's, so only a change is given.
void describe(QWidget* widget, const QString& description)
{
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

} // namespace

StatusBand::StatusBand(const std::array<WarnedEntry, kEntryCount>& fields, Announcer* announcer, int gap,
                       QWidget* parent)
    : QWidget(parent), fields_(fields), announcer_(announcer), gap_(gap)
{
    static const bool accessible = (QAccessible::installFactory(bandFactory), true);
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("StatusBand"));
    setAccessibleName(QStringLiteral("Состояние меню"));

    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label7 = new QLabel(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setWordWrap(true);
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColour(Label7, kBadColour);
    Label7->hide();
    describeTimer_ = new QTimer(this);
    describeTimer_->setSingleShot(true);
    describeTimer_->setInterval(0);
    connect(describeTimer_, &QTimer::timeout, this, &StatusBand::describeFields);
}

StatusBand::~StatusBand() = default;

void StatusBand::showMenu(const MenuDefinition& definition)
{
    showMenuBytes(definition);
    showWarnings(definition);
    placeLines();
    describeTimer_->start();
}

QString StatusBand::warnings() const
{
    return Label7->isHidden() ? QString() : Label7->text();
}

int StatusBand::linesHeight() const
{
    // As a wrapped label measures its lines.
    const QString lines = QStringList(kWarningLines, QStringLiteral("x")).join(u'\n');
    return Label6->fontMetrics().height() + Label7->fontMetrics().boundingRect(QRect(), Qt::AlignLeft, lines).height();
}

// Counted afresh on every change: the count reads each text once and
// generates nothing.
void StatusBand::showMenuBytes(const MenuDefinition& definition)
{
    const int bytes = inGameMenuBytes(definition);
    if (bytes <= kInGameMenuLimit) {
        Label6->setText(QStringLiteral("Меню в игре: %1 из %2 байт").arg(bytes).arg(kInGameMenuLimit));
        setTextColour(Label6, palette().color(QPalette::WindowText));
    } else {
        Label6->setText(QStringLiteral("Меню в игре: %1 из %2 байт — конец меню не покажется")
                            .arg(bytes)
                            .arg(kInGameMenuLimit));
        setTextColour(Label6, kBadColour);
    }
    Label6->adjustSize();
}

void StatusBand::showWarnings(const MenuDefinition& definition)
{
    PickerTexts shown;
    for (int i = 0; i < kEntryCount; ++i) {
        shown.abilities[i] = fields_[i].ability.edit->text();
        shown.weapons[i] = fields_[i].weapon.edit->text();
    }
    const QList<MenuWarning> warnings = menuWarnings(definition, shown);

    abilitySentences_ = {};
    roundsSentences_ = {};
    weaponSentences_ = {};
    // The title's, the labels' and the settings' warnings show in the
    // warnings line only.
    for (const MenuWarning& warning : warnings) {
        const int i = warning.entry - 1;
        switch (warning.field) {
        case MenuWarning::Field::Ability:
            abilitySentences_[i] = warning.sentence + u'.';
            break;
        case MenuWarning::Field::Rounds:
            roundsSentences_[i] = warning.sentence + u'.';
            break;
        case MenuWarning::Field::Weapon:
            weaponSentences_[i] = warning.sentence + u'.';
            break;
        case MenuWarning::Field::Title:
        case MenuWarning::Field::Label:
        case MenuWarning::Field::Settings:
            break;
        }
    }
    // Red text while the problem stands; otherwise the palette the edit
    // inherits.
    const auto mark = [](QLineEdit* edit, const QString& sentence) {
        const bool marked = !sentence.isEmpty();
        if ((edit->palette().color(QPalette::Text) == kBadColour) == marked)
            return;
        QPalette palette;
        if (marked)
            palette.setColor(QPalette::Text, kBadColour);
        edit->setPalette(palette);
    };
    for (int i = 0; i < kEntryCount; ++i) {
        mark(fields_[i].ability.edit, abilitySentences_[i]);
        mark(fields_[i].rounds.edit, roundsSentences_[i]);
        mark(fields_[i].weapon.edit, weaponSentences_[i]);
    }

    if (warnings.isEmpty()) {
        Label7->hide();
    } else {
        QString line = warnings.front().sentence;
        if (warnings.size() > 1)
            line += QStringLiteral(" (и ещё %1)").arg(warnings.size() - 1);
        if (Label7->text() != line)
            Label7->setText(line);
        Label7->show();
    }
}

void StatusBand::describeFields()
{
    // A sentence is told as it appears or changes, not again while it stands.
    QStringList appeared;
    for (int i = 0; i < kEntryCount; ++i) {
        const std::pair<const WarnedField&, const QString&> described[] = {
            {fields_[i].ability, abilitySentences_[i]},
            {fields_[i].rounds, roundsSentences_[i]},
            {fields_[i].weapon, weaponSentences_[i]},
        };
        for (const auto& [field, sentence] : described) {
            if (!sentence.isEmpty() && sentence != field.control->accessibleDescription())
                appeared.append(sentence);
            describe(field.control, sentence);
            describe(field.edit, sentence);
        }
    }
    emit described();
    if (!appeared.isEmpty())
        announcer_->announce(appeared.join(u' '));
}

void StatusBand::placeLines()
{
    if (Label7->isHidden()) {
        Label6->move(0, (height() - Label6->height()) / 2);
        return;
    }
    // A wrapped label's size hint is no measure of its one line.
    const int beside = width() - Label6->width() - gap_;
    if (beside > 0 && Label7->heightForWidth(beside) <= Label6->height()) {
        const int top = (height() - Label6->height()) / 2;
        Label6->move(0, top);
        Label7->setGeometry(Label6->width() + gap_, top, beside, Label6->height());
        return;
    }
    const int below = Label7->heightForWidth(width());
    const int top = std::max(0, (height() - Label6->height() - below) / 2);
    Label6->move(0, top);
    Label7->setGeometry(0, top + Label6->height(), width(), below);
}
