#include "plugin_settings_dialog.h"

#include "announcer.h"
#include "select_on_entry.h"
#include "text_colours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The word a player most often types, offered when the box is first ticked.
const QString kUsualChatCommand = QStringLiteral("/vipmenu");

// The night most servers give the menu to everyone, offered when the box is
// first ticked.
constexpr int kUsualFreeFrom = 22;
constexpr int kUsualFreeTo = 9;

// A row heading shows this many characters of a label.
constexpr qsizetype kMostShownLabel = 32;

const QString kHoursRefusal = QStringLiteral("Свободные часы начинаются, когда кончаются");

QSpinBox* hourField(QWidget* parent, const QString& objectName, const QString& accessibleName, int hour)
{
    auto* field = new QSpinBox(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(accessibleName);
    field->setRange(0, 23);
    field->setSuffix(QStringLiteral(":00"));
    field->setValue(hour);
    return field;
}

// A rule's number, 0 shown as `none`.
QSpinBox* ruleField(QWidget* parent, const QString& objectName, const QString& accessibleName,
                    const QString& label, const QString& none, int value)
{
    auto* field = new QSpinBox(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(accessibleName);
    field->setAccessibleDescription(label);
    field->setRange(0, kMostRuleNumber);
    field->setSpecialValueText(none);
    field->setValue(std::max(0, value));
    return field;
}

// The bonuses offered when a box is first ticked: what servers commonly
// give.
constexpr SpawnBonus kUsualSpawnArmor{100, 2};
constexpr SpawnBonus kUsualSpawnHealth{150, 2};
constexpr SpawnBonus kUsualSpawnGrenades{1, 2};
constexpr SpawnBonus kUsualSpawnMoney{1000, 2};
constexpr KillBonus kUsualKill{300, 500, 10, 15, 100};

// A bonus's number within `bounds`; `name` tells a reader which bonus it
// belongs to.
QSpinBox* bonusField(QWidget* parent, const QString& objectName, const QString& name, BonusBounds bounds, int value)
{
    auto* field = new QSpinBox(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(name);
    field->setRange(bounds.least, bounds.most);
    field->setValue(bounds.bounded(value));
    return field;
}

// Each kind's word in a field's name ("Пункт 3: деньги"), and the field's
// object name's start.
struct AmountField {
    QString word;
    QString name;
    QString suffix;
};

AmountField amountField(Amount amount)
{
    switch (amount) {
    case Amount::Money:
        return {QStringLiteral("деньги"), QStringLiteral("Money"), QStringLiteral("$")};
    case Amount::Health:
        return {QStringLiteral("здоровье"), QStringLiteral("Health"), QStringLiteral(" HP")};
    case Amount::Armor:
        return {QStringLiteral("броня"), QStringLiteral("Armor"), QStringLiteral(" AP")};
    case Amount::Gravity:
        return {QStringLiteral("гравитация"), QStringLiteral("Gravity"), QString()};
    case Amount::Speed:
        return {QStringLiteral("скорость"), QStringLiteral("Speed"), QString()};
    }
    return {};
}

constexpr int kGravityDecimals = 2;

} // namespace

QString accessFlagItemText(const AccessFlag& flag)
{
    return QStringLiteral("%1 — %2, %3").arg(QChar(flag.letter)).arg(flag.constant).arg(flag.hint);
}

QString entryRowText(int n, const QString& label)
{
    if (isEmptyLabel(label))
        return QStringLiteral("%1. (без названия)").arg(n);
    QString shown = label;
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    if (shown.size() > kMostShownLabel)
        shown = shown.left(kMostShownLabel - 1) + u'…';
    return QStringLiteral("%1. %2").arg(n).arg(shown);
}

PluginSettingsDialog::PluginSettingsDialog(const PluginSettings& settings, const EntryLabels& labels,
                                           const EntryAbilities& abilities, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PluginSettingsDialog"));
    setWindowTitle(QStringLiteral("Настройки плагина"));

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SettingsTabs"));
    tabs_->addTab(createAccessTab(settings), QStringLiteral("Доступ"));
    tabs_->addTab(createEntriesTab(settings, labels, abilities), QStringLiteral("Пункты"));
    tabs_->addTab(createBonusesTab(settings), QStringLiteral("Бонусы"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons_);
    showRefusals();
    // Made after the first refusals are shown: those stand as the dialog
    // opens, and a reader hears them with their fields.
    announcer_ = new Announcer(this);
}

QWidget* PluginSettingsDialog::createAccessTab(const PluginSettings& settings)
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("AccessTab"));

    flag_ = new QComboBox(page);
    flag_->setObjectName(QStringLiteral("AccessFlag"));
    for (const AccessFlag& flag : accessFlags()) {
        flag_->addItem(accessFlagItemText(flag), QChar(flag.letter));
        if (flag.letter == settings.accessFlag)
            flag_->setCurrentIndex(flag_->count() - 1);
    }
    flag_->setMaxVisibleItems(12);

    chat_ = new QCheckBox(QStringLiteral("Открывать и из чата командой:"), page);
    chat_->setObjectName(QStringLiteral("ChatCommandOn"));
    chat_->setChecked(!settings.chatCommand.isEmpty());
    command_ = new QLineEdit(settings.chatCommand.isEmpty() ? kUsualChatCommand : settings.chatCommand, page);
    command_->setObjectName(QStringLiteral("ChatCommand"));
    command_->setAccessibleName(QStringLiteral("Команда чата"));
    command_->setEnabled(chat_->isChecked());
    refusal_ = new QLabel(page);
    refusal_->setObjectName(QStringLiteral("ChatCommandRefusal"));
    setTextColour(refusal_, kBadColour);

    const bool free = hasFreeHours(settings);
    freeHours_ = new QCheckBox(QStringLiteral("Меню для всех игроков с"), page);
    freeHours_->setObjectName(QStringLiteral("FreeHoursOn"));
    freeHours_->setAccessibleName(QStringLiteral("Меню для всех игроков в свободные часы"));
    freeHours_->setChecked(free);
    freeFrom_ = hourField(page, QStringLiteral("FreeHoursFrom"), QStringLiteral("Свободные часы с"),
                          free ? settings.freeHoursFrom : kUsualFreeFrom);
    freeTo_ = hourField(page, QStringLiteral("FreeHoursTo"), QStringLiteral("Свободные часы до"),
                        free ? settings.freeHoursTo : kUsualFreeTo);
    for (QSpinBox* hour : {freeFrom_, freeTo_})
        hour->setEnabled(free);
    auto* to = new QLabel(QStringLiteral("до"), page);
    to->setBuddy(freeTo_);
    auto* hours = new QHBoxLayout;
    hours->addWidget(freeFrom_);
    hours->addWidget(to);
    hours->addWidget(freeTo_);
    hours->addStretch();
    hoursRefusal_ = new QLabel(page);
    hoursRefusal_->setObjectName(QStringLiteral("FreeHoursRefusal"));
    setTextColour(hoursRefusal_, kBadColour);
    auto* hoursHint = new QLabel(QStringLiteral("По часам сервера. В эти часы игрок без флага берёт пункты, "
                                                "как VIP; откаты и правила пунктов остаются."),
                                 page);
    hoursHint->setWordWrap(true);

    leaveOut_ = new QCheckBox(QStringLiteral("Не показывать пункты без названия"), page);
    leaveOut_->setObjectName(QStringLiteral("LeaveOutEmptyEntries"));
    leaveOut_->setChecked(settings.leaveOutEmptyEntries);

    auto* hint = new QLabel(QStringLiteral("Консольная команда adminmenu открывает меню всегда."), page);
    hint->setWordWrap(true);

    auto* form = new QFormLayout;
    auto* flagLabel = new QLabel(QStringLiteral("Флаг доступа (users.ini):"), page);
    flagLabel->setBuddy(flag_);
    form->addRow(flagLabel, flag_);
    form->addRow(chat_, command_);
    form->addRow(QString(), refusal_);
    form->addRow(freeHours_, hours);
    form->addRow(QString(), hoursRefusal_);
    form->addRow(QString(), hoursHint);
    form->addRow(leaveOut_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addStretch();

    connect(chat_, &QCheckBox::toggled, command_, &QWidget::setEnabled);
    connect(chat_, &QCheckBox::toggled, this, &PluginSettingsDialog::showRefusals);
    connect(command_, &QLineEdit::textChanged, this, &PluginSettingsDialog::showRefusals);
    for (QSpinBox* hour : {freeFrom_, freeTo_}) {
        connect(freeHours_, &QCheckBox::toggled, hour, &QWidget::setEnabled);
        connect(hour, &QSpinBox::valueChanged, this, &PluginSettingsDialog::showRefusals);
    }
    connect(freeHours_, &QCheckBox::toggled, this, &PluginSettingsDialog::showRefusals);

    // The list is named by its label, so a reader would not say which flag
    // it shows: its description does, and a change is told.
    flag_->setAccessibleDescription(flag_->currentText());
    connect(flag_, &QComboBox::currentIndexChanged, this, [this] {
        flag_->setAccessibleDescription(flag_->currentText());
        if (flag_->hasFocus())
            announcer_->announce(flag_->currentText() + u'.');
    });
    selectAllAfterEntry(command_, command_);
    return page;
}

QWidget* PluginSettingsDialog::createAmounts(QWidget* page, int entry, Ability ability,
                                             const EntrySettings& amounts, const QString& label)
{
    const int n = entry + 1;
    auto* cell = new QWidget(page);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    if (abilityAmounts(ability).empty()) {
        auto* none = new QLabel(QStringLiteral("—"), cell);
        none->setAccessibleName(QStringLiteral("Пункт %1: без количества").arg(n));
        layout->addWidget(none);
    }
    for (Amount amount : abilityAmounts(ability)) {
        const AmountField kind = amountField(amount);
        const AmountRange range = amountRange(amount);
        const int value = amountInRange(amount, amountOf(amounts, amount));
        QAbstractSpinBox* field = nullptr;
        if (amount == Amount::Gravity) {
            auto* gravity = new QDoubleSpinBox(cell);
            gravity->setDecimals(kGravityDecimals);
            gravity->setRange(range.least / 100.0, range.most / 100.0);
            gravity->setSingleStep(0.05);
            gravity->setValue(value / 100.0);
            field = gravity;
        } else {
            auto* whole = new QSpinBox(cell);
            whole->setRange(range.least, range.most);
            whole->setSuffix(kind.suffix);
            whole->setValue(value);
            field = whole;
        }
        field->setObjectName(kind.name + QString::number(n));
        field->setAccessibleName(QStringLiteral("Пункт %1: %2").arg(n).arg(kind.word));
        field->setAccessibleDescription(label);
        field->setToolTip(kind.word);
        amounts_[entry][int(amount)] = field;
        layout->addWidget(field);
    }
    layout->addStretch();
    return cell;
}

QWidget* PluginSettingsDialog::createEntriesTab(const PluginSettings& settings, const EntryLabels& labels,
                                                const EntryAbilities& abilities)
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("EntriesTab"));
    auto* grid = new QGridLayout;
    const QStringList headings = {QStringLiteral("Пункт"), QStringLiteral("С раунда"),
                                  QStringLiteral("Раз за карту"), QStringLiteral("Количество")};
    for (int column = 0; column < headings.size(); ++column)
        grid->addWidget(new QLabel(headings[column], page), 0, column);
    // Made row by row, so that Tab goes through them as the grid reads.
    for (int i = 0; i < kEntryCount; ++i) {
        const int n = i + 1;
        auto* row = new QLabel(entryRowText(n, labels[i]), page);
        row->setObjectName(QStringLiteral("EntryRow%1").arg(n));
        row->setTextFormat(Qt::PlainText);
        const QString label = row->text();
        fromRound_[i] = ruleField(page, QStringLiteral("FromRound%1").arg(n),
                                  QStringLiteral("С раунда, пункт %1").arg(n), label,
                                  QStringLiteral("с первого"), settings.entries[i].fromRound);
        usesPerMap_[i] = ruleField(page, QStringLiteral("UsesPerMap%1").arg(n),
                                   QStringLiteral("Раз за карту, пункт %1").arg(n), label,
                                   QStringLiteral("сколько угодно"), settings.entries[i].usesPerMap);
        grid->addWidget(row, n, 0);
        grid->addWidget(fromRound_[i], n, 1);
        grid->addWidget(usesPerMap_[i], n, 2);
        givenAmounts_[i] = settings.entries[i];
        grid->addWidget(createAmounts(page, i, abilities[i], settings.entries[i], label), n, 3);
    }
    grid->setColumnStretch(0, 1);
    auto* hint = new QLabel(QStringLiteral("Раунды карты считаются с 1 и заново после начала или рестарта "
                                           "игры. Закрытый пункт в игре пишет, почему: «с 3 раунда», "
                                           "«уже взято». Количество — что даёт возможность пункта: деньги, "
                                           "кроме 16000, прибавляются к деньгам игрока, но не больше 16000 "
                                           "(или mp_maxmoney сервера); здоровье и броня ставятся такими; "
                                           "скорость остаётся у игрока до смерти."),
                            page);
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(hint);
    layout->addStretch();
    return page;
}

QWidget* PluginSettingsDialog::createBonusesTab(const PluginSettings& settings)
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("BonusesTab"));

    auto* spawnGrid = new QGridLayout;
    int row = 0;
    // Made row by row, so that Tab goes through them as the grid reads. A
    // bonus that is off shows the usual amounts, taken when it is ticked.
    const auto spawnRow = [&](SpawnRow& fields, const QString& key, const QString& text, const QString& name,
                              const SpawnBonus& bonus, const SpawnBonus& usual, std::optional<BonusBounds> bounds) {
        const bool on = bonus.amount > 0;
        const SpawnBonus& shown = on ? bonus : usual;
        fields.on = new QCheckBox(text, page);
        fields.on->setObjectName(QStringLiteral("Spawn%1On").arg(key));
        fields.on->setAccessibleName(QStringLiteral("При появлении: ") + name);
        fields.on->setChecked(on);
        spawnGrid->addWidget(fields.on, row, 0);
        if (bounds) {
            fields.amount = bonusField(page, QStringLiteral("Spawn%1").arg(key),
                                       name + QStringLiteral(" при появлении"), *bounds, shown.amount);
            spawnGrid->addWidget(fields.amount, row, 1);
        }
        auto* from = new QLabel(QStringLiteral("с раунда"), page);
        fields.fromRound = bonusField(page, QStringLiteral("Spawn%1Round").arg(key),
                                      name + QStringLiteral(" при появлении, с раунда"), kBonusRoundBounds,
                                      shown.fromRound);
        from->setBuddy(fields.fromRound);
        spawnGrid->addWidget(from, row, 3);
        spawnGrid->addWidget(fields.fromRound, row, 4);
        for (QSpinBox* field : {fields.amount, fields.fromRound}) {
            if (!field)
                continue;
            field->setEnabled(on);
            connect(fields.on, &QCheckBox::toggled, field, &QWidget::setEnabled);
        }
        ++row;
    };
    spawnRow(spawnArmor_, QStringLiteral("Armor"), QStringLiteral("Броня до"), QStringLiteral("броня"),
             settings.spawnArmor, kUsualSpawnArmor, kArmorBounds);
    helmet_ = new QCheckBox(QStringLiteral("со шлемом"), page);
    helmet_->setObjectName(QStringLiteral("SpawnHelmet"));
    helmet_->setAccessibleName(QStringLiteral("Броня при появлении со шлемом"));
    helmet_->setChecked(settings.spawnHelmet);
    helmet_->setEnabled(spawnArmor_.on->isChecked());
    connect(spawnArmor_.on, &QCheckBox::toggled, helmet_, &QWidget::setEnabled);
    spawnGrid->addWidget(helmet_, row - 1, 2);
    spawnRow(spawnHealth_, QStringLiteral("Health"), QStringLiteral("Здоровье до"), QStringLiteral("здоровье"),
             settings.spawnHealth, kUsualSpawnHealth, kHealthBounds);
    spawnRow(spawnGrenades_, QStringLiteral("Grenades"), QStringLiteral("Гранаты: HE, 2 флешки, дым"),
             QStringLiteral("гранаты"), settings.spawnGrenades, kUsualSpawnGrenades, std::nullopt);
    spawnRow(spawnMoney_, QStringLiteral("Money"), QStringLiteral("Деньги, $"), QStringLiteral("деньги"),
             settings.spawnMoney, kUsualSpawnMoney, kMoneyBounds);
    spawnGrid->setColumnStretch(5, 1);
    auto* spawnBox = new QGroupBox(QStringLiteral("При каждом появлении, раз за раунд"), page);
    spawnBox->setLayout(spawnGrid);

    const KillBonus& kill = settings.kill;
    const bool pays = paysForKills(settings);
    const bool heals = healsForKills(settings);
    killMoneyOn_ = new QCheckBox(QStringLiteral("Деньги, $: за убийство"), page);
    killMoneyOn_->setObjectName(QStringLiteral("KillMoneyOn"));
    killMoneyOn_->setAccessibleName(QStringLiteral("Деньги за убийство"));
    killMoneyOn_->setChecked(pays);
    killMoney_ = bonusField(page, QStringLiteral("KillMoney"), QStringLiteral("Деньги за убийство"),
                            kKillMoneyBounds, pays ? kill.money : kUsualKill.money);
    headshotMoney_ = bonusField(page, QStringLiteral("HeadshotMoney"), QStringLiteral("Деньги за убийство в голову"),
                                kKillMoneyBounds, pays ? kill.headshotMoney : kUsualKill.headshotMoney);
    killHealthOn_ = new QCheckBox(QStringLiteral("Здоровье: за убийство"), page);
    killHealthOn_->setObjectName(QStringLiteral("KillHealthOn"));
    killHealthOn_->setAccessibleName(QStringLiteral("Здоровье за убийство"));
    killHealthOn_->setChecked(heals);
    killHealth_ = bonusField(page, QStringLiteral("KillHealth"), QStringLiteral("Здоровье за убийство"),
                             kKillHealthBounds, heals ? kill.health : kUsualKill.health);
    headshotHealth_ = bonusField(page, QStringLiteral("HeadshotHealth"),
                                 QStringLiteral("Здоровье за убийство в голову"), kKillHealthBounds,
                                 heals ? kill.headshotHealth : kUsualKill.headshotHealth);
    healthCap_ = bonusField(page, QStringLiteral("KillHealthCap"), QStringLiteral("Здоровье за убийство, не больше"),
                            kHealthBounds, heals ? kill.healthCap : kUsualKill.healthCap);
    auto* killGrid = new QGridLayout;
    const auto buddied = [page](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, page);
        label->setBuddy(buddy);
        return label;
    };
    killGrid->addWidget(killMoneyOn_, 0, 0);
    killGrid->addWidget(killMoney_, 0, 1);
    killGrid->addWidget(buddied(QStringLiteral("в голову"), headshotMoney_), 0, 2);
    killGrid->addWidget(headshotMoney_, 0, 3);
    killGrid->addWidget(killHealthOn_, 1, 0);
    killGrid->addWidget(killHealth_, 1, 1);
    killGrid->addWidget(buddied(QStringLiteral("в голову"), headshotHealth_), 1, 2);
    killGrid->addWidget(headshotHealth_, 1, 3);
    killGrid->addWidget(buddied(QStringLiteral("не больше"), healthCap_), 1, 4);
    killGrid->addWidget(healthCap_, 1, 5);
    killGrid->setColumnStretch(6, 1);
    for (auto [on, fields] : {std::pair{killMoneyOn_, QList<QSpinBox*>{killMoney_, headshotMoney_}},
                              std::pair{killHealthOn_, QList<QSpinBox*>{killHealth_, headshotHealth_, healthCap_}}}) {
        for (QSpinBox* field : fields) {
            field->setEnabled(on->isChecked());
            connect(on, &QCheckBox::toggled, field, &QWidget::setEnabled);
        }
    }
    auto* killHint = new QLabel(QStringLiteral("За игрока другой команды; за своего, себя и смерть от мира — "
                                               "ничего. Здоровье — только живому. Деньги — до 16000 или "
                                               "mp_maxmoney, сверх награды игры."),
                                page);
    killHint->setWordWrap(true);
    auto* killLayout = new QVBoxLayout;
    killLayout->addLayout(killGrid);
    killLayout->addWidget(killHint);
    auto* killBox = new QGroupBox(QStringLiteral("За убийство"), page);
    killBox->setLayout(killLayout);

    scoreboardTag_ = new QCheckBox(QStringLiteral("Метка VIP в таблице счёта у владельцев флага"), page);
    scoreboardTag_->setObjectName(QStringLiteral("ScoreboardTag"));
    scoreboardTag_->setChecked(settings.scoreboardTag);

    auto* hint = new QLabel(QStringLiteral("Бонусы получают владельцы флага, а в свободные часы — все "
                                           "игроки. Раунды считаются, как для правил пунктов."),
                            page);
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(spawnBox);
    layout->addWidget(killBox);
    layout->addWidget(scoreboardTag_);
    layout->addWidget(hint);
    layout->addStretch();
    return page;
}

PluginSettings PluginSettingsDialog::settings() const
{
    PluginSettings settings;
    settings.accessFlag = flag_->currentData().toChar().unicode();
    if (chat_->isChecked())
        settings.chatCommand = command_->text();
    if (freeHours_->isChecked()) {
        settings.freeHoursFrom = freeFrom_->value();
        settings.freeHoursTo = freeTo_->value();
    }
    settings.leaveOutEmptyEntries = leaveOut_->isChecked();
    const auto spawn = [](const SpawnRow& fields) {
        if (!fields.on->isChecked())
            return SpawnBonus();
        return SpawnBonus{fields.amount ? fields.amount->value() : 1, fields.fromRound->value()};
    };
    settings.spawnArmor = spawn(spawnArmor_);
    if (spawnArmor_.on->isChecked())
        settings.spawnHelmet = helmet_->isChecked();
    settings.spawnHealth = spawn(spawnHealth_);
    settings.spawnGrenades = spawn(spawnGrenades_);
    settings.spawnMoney = spawn(spawnMoney_);
    // A pair of amounts that are both 0 gives nothing, as a box that is off.
    if (killMoneyOn_->isChecked() && (killMoney_->value() > 0 || headshotMoney_->value() > 0)) {
        settings.kill.money = killMoney_->value();
        settings.kill.headshotMoney = headshotMoney_->value();
    }
    if (killHealthOn_->isChecked() && (killHealth_->value() > 0 || headshotHealth_->value() > 0)) {
        settings.kill.health = killHealth_->value();
        settings.kill.headshotHealth = headshotHealth_->value();
        settings.kill.healthCap = healthCap_->value();
    }
    settings.scoreboardTag = scoreboardTag_->isChecked();
    for (int i = 0; i < kEntryCount; ++i) {
        EntrySettings& entry = settings.entries[i];
        entry = givenAmounts_[i];
        entry.fromRound = fromRound_[i]->value();
        entry.usesPerMap = usesPerMap_[i]->value();
        for (int a = 0; a < kAmountCount; ++a) {
            if (auto* whole = qobject_cast<QSpinBox*>(amounts_[i][a]))
                setAmount(entry, Amount(a), whole->value());
            else if (auto* gravity = qobject_cast<QDoubleSpinBox*>(amounts_[i][a]))
                setAmount(entry, Amount(a), qRound(gravity->value() * 100));
        }
    }
    return settings;
}

void PluginSettingsDialog::showRefusals()
{
    const QString reason = chat_->isChecked() ? chatCommandRefusal(command_->text()) : QString();
    refusal_->setText(reason);
    refusal_->setVisible(!reason.isEmpty());
    command_->setAccessibleDescription(reason);

    const bool noHours = freeHours_->isChecked() && freeFrom_->value() == freeTo_->value();
    const QString hoursReason = noHours ? kHoursRefusal : QString();
    hoursRefusal_->setText(hoursReason);
    hoursRefusal_->setVisible(noHours);
    freeFrom_->setAccessibleDescription(hoursReason);
    freeTo_->setAccessibleDescription(hoursReason);

    for (const auto& [told, now] : {std::pair{&refusalTold_, reason}, std::pair{&hoursRefusalTold_, hoursReason}}) {
        if (announcer_ && !now.isEmpty() && now != *told)
            announcer_->announce(now + u'.');
        *told = now;
    }
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(reason.isEmpty() && hoursReason.isEmpty());
}
