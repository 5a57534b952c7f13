#include "accessible_events.h"
#include "window_fixture.h"


#include "golden_definitions.h"
#include "plugin_settings_dialog.h"
#include "plugin_source_generator.h"
#include "qt_printers.h"
#include "source_file_writer.h"

#include "in_game_menu.h"

#include <QTest>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const PluginSettings kVipSettings{u't', QStringLiteral("/vipmenu")};

using PluginSettingsWindow = WindowTest;

// The button stands in the band below the group box, left of the preview's,
// as tall as it.
TEST_F(PluginSettingsWindow, ButtonStandsLeftOfThePreviewInTheBand)
{
    auto* settings = child<QPushButton>("SettingsButton");
    auto* preview = child<QPushButton>("PreviewButton");
    EXPECT_EQ(settings->text(), u"Настройки…");
    EXPECT_EQ(settings->y(), preview->y());
    EXPECT_EQ(settings->height(), preview->height());
    EXPECT_LT(settings->geometry().right(), preview->x());
    EXPECT_GT(settings->y(), child<QWidget>("GroupBox1")->geometry().bottom());
}

// No field shows the settings, so the button tells them, to the eye and to a
// screen reader, as they change.
TEST_F(PluginSettingsWindow, ButtonTellsTheSettings)
{
    auto* settings = child<QPushButton>("SettingsButton");
    EXPECT_EQ(settings->accessibleDescription(), u"Флаг доступа s (ADMIN_LEVEL_G), без команды чата");
    settingsDialog.answers.push_back(kVipSettings);
    click("SettingsButton");
    EXPECT_EQ(settings->accessibleDescription(), u"Флаг доступа t (ADMIN_LEVEL_H), команда чата /vipmenu");
    EXPECT_EQ(settings->toolTip(), settings->accessibleDescription());
}

// Beyond the flag and the chat word, the button names what else is on.
TEST_F(PluginSettingsWindow, ButtonNamesTheFreeHoursTheRulesAndTheBonuses)
{
    auto* settings = child<QPushButton>("SettingsButton");
    const struct {
        PluginSettings chosen;
        const char16_t* told;
    } cases[] = {
        {freeHoursDefinition().settings, u"Флаг доступа s (ADMIN_LEVEL_G), без команды чата, меню для всех с 22:00 до 9:00"},
        {fromRoundDefinition().settings, u"Флаг доступа s (ADMIN_LEVEL_G), без команды чата, правила у пункта 5"},
        {everyRuleDefinition().settings,
         u"Флаг доступа s (ADMIN_LEVEL_G), без команды чата, меню для всех с 22:00 до 9:00, правила у пунктов 1, 2, 5"},
        {spawnBonusesDefinition().settings, u"Флаг доступа s (ADMIN_LEVEL_G), без команды чата, бонусы при появлении"},
        {killBonusesDefinition().settings, u"Флаг доступа s (ADMIN_LEVEL_G), без команды чата, бонусы за убийство"},
        {scoreboardTagDefinition().settings, u"Флаг доступа s (ADMIN_LEVEL_G), без команды чата, метка VIP в таблице"},
        {PluginSettings(), u"Флаг доступа s (ADMIN_LEVEL_G), без команды чата"},
    };
    for (const auto& c : cases) {
        settingsDialog.answers.push_back(c.chosen);
        click("SettingsButton");
        EXPECT_EQ(settings->accessibleDescription(), QString::fromUtf16(c.told));
        EXPECT_EQ(settings->toolTip(), settings->accessibleDescription());
    }
}

// The chosen settings are the plugin's: Create writes them, and the
// untouched settings write the untouched plugin.
TEST_F(PluginSettingsWindow, ChosenSettingsGoIntoThePlugin)
{
    click("Button3");
    EXPECT_EQ(form.sourceBuffer(), generatePluginSource(MenuDefinition()));

    settingsDialog.answers.push_back(kVipSettings);
    click("SettingsButton");
    ASSERT_EQ(settingsDialog.started.size(), 1u);
    EXPECT_EQ(settingsDialog.started.front(), PluginSettings());
    click("Button3");
    MenuDefinition expected;
    expected.settings = kVipSettings;
    EXPECT_EQ(form.sourceBuffer(), generatePluginSource(expected));

    // Cancel keeps what was chosen; the next opening starts from it.
    settingsDialog.answers.push_back(std::nullopt);
    click("SettingsButton");
    EXPECT_EQ(settingsDialog.started.back(), kVipSettings);
    click("Button3");
    EXPECT_EQ(form.sourceBuffer(), generatePluginSource(expected));
}

// Changed settings are a change of the menu: opening a file asks before it
// replaces them.
TEST_F(PluginSettingsWindow, ChangedSettingsAreAskedAboutBeforeOpening)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vip.sma"));
    savePluginSource(generatePluginSource(MenuDefinition()), path);

    settingsDialog.answers.push_back(kVipSettings);
    click("SettingsButton");
    questionBox.answers.push_back(false);
    openDialog.answers.push_back(path);
    click("Button5");
    EXPECT_EQ(questionBox.questions.size(), 1u);
    settingsDialog.answers.push_back(std::nullopt);
    click("SettingsButton");
    EXPECT_EQ(settingsDialog.started.back(), kVipSettings);
}

// A plugin with settings opens with them, one without them with the
// defaults, and Create writes each back byte for byte.
TEST_F(PluginSettingsWindow, OpeningReadsTheSettingsBack)
{
    QTemporaryDir dir;
    for (const MenuDefinition& definition : {chatCommandDefinition(), flagTDefinition(), MenuDefinition()}) {
        const QString path = dir.filePath(QStringLiteral("vip.sma"));
        const SourceBuffer lines = generatePluginSource(definition);
        savePluginSource(lines, path);
        openDialog.answers.push_back(path);
        click("Button5");
        EXPECT_EQ(form.sourceBuffer(), lines);
        settingsDialog.answers.push_back(std::nullopt);
        click("SettingsButton");
        EXPECT_EQ(settingsDialog.started.back(), definition.settings);
    }
}

QPushButton* okButton(PluginSettingsDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

// The flag list names each letter with its constant and a hint; the chat
// command is off by default, and a word the plugin could not register is
// refused with its reason while OK waits.
TEST(PluginSettingsDialog, OffersTheFlagsAndRefusesABadChatWord)
{
    PluginSettingsDialog dialog{PluginSettings{}};
    auto* flags = dialog.findChild<QComboBox*>(QStringLiteral("AccessFlag"));
    auto* chat = dialog.findChild<QCheckBox*>(QStringLiteral("ChatCommandOn"));
    auto* command = dialog.findChild<QLineEdit*>(QStringLiteral("ChatCommand"));
    auto* refusal = dialog.findChild<QLabel*>(QStringLiteral("ChatCommandRefusal"));
    ASSERT_TRUE(flags && chat && command && refusal);

    EXPECT_EQ(flags->currentText(), u"s — ADMIN_LEVEL_G, свой уровень G, часто занят другими плагинами");
    EXPECT_GE(flags->findText(QStringLiteral("t — ADMIN_LEVEL_H, обычный флаг VIP")), 0);
    EXPECT_FALSE(chat->isChecked());
    EXPECT_FALSE(command->isEnabled());
    EXPECT_EQ(dialog.settings(), PluginSettings());

    flags->setCurrentIndex(flags->findText(QStringLiteral("t — ADMIN_LEVEL_H, обычный флаг VIP")));
    chat->setChecked(true);
    EXPECT_TRUE(command->isEnabled());
    EXPECT_EQ(command->text(), u"/vipmenu");
    EXPECT_TRUE(okButton(dialog)->isEnabled());
    EXPECT_EQ(dialog.settings(), kVipSettings);

    command->setText(QStringLiteral("/vip menu"));
    EXPECT_FALSE(okButton(dialog)->isEnabled());
    EXPECT_EQ(refusal->text(), chatCommandRefusal(u"/vip menu"));
    EXPECT_FALSE(refusal->isHidden());
    EXPECT_EQ(command->accessibleDescription(), refusal->text());

    // Off, the word does not matter.
    chat->setChecked(false);
    EXPECT_TRUE(okButton(dialog)->isEnabled());
    EXPECT_TRUE(refusal->isHidden());
    EXPECT_EQ(dialog.settings(), (PluginSettings{u't', QString()}));
}

// A screen reader hears which flag the list shows, the one an arrow key
// picks, and a refusal as it appears or changes, not again while it stands.
TEST(PluginSettingsDialog, TellsAScreenReaderTheFlagAndTheRefusal)
{
    PluginSettingsDialog dialog{PluginSettings{}};
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* flags = dialog.findChild<QComboBox*>(QStringLiteral("AccessFlag"));
    auto* chat = dialog.findChild<QCheckBox*>(QStringLiteral("ChatCommandOn"));
    auto* command = dialog.findChild<QLineEdit*>(QStringLiteral("ChatCommand"));
    EXPECT_EQ(flags->accessibleDescription(), flags->currentText());

    flags->setFocus(Qt::TabFocusReason);
    {
        const int before = flags->currentIndex();
        AccessibleEvents events;
        QTest::keyClick(flags, Qt::Key_Down);
        ASSERT_EQ(flags->currentIndex(), before + 1);
        EXPECT_EQ(events.announcements(), QStringList{flags->currentText() + u'.'});
        EXPECT_EQ(flags->accessibleDescription(), flags->currentText());
    }

    chat->setChecked(true);
    command->setFocus(Qt::TabFocusReason);
    command->end(false);
    AccessibleEvents events;
    QTest::keyClicks(command, QStringLiteral("\"x"));
    QTest::keyClick(command, Qt::Key_Backspace);
    QTest::keyClick(command, Qt::Key_Backspace);
    QTest::keyClick(command, Qt::Key_Space);
    EXPECT_EQ(events.announcements(), (QStringList{chatCommandRefusal(u"/vipmenu\"") + u'.',
                                                   chatCommandRefusal(u"/vipmenu ") + u'.'}));
}

// It starts from the settings it is given, and gives them back as they
// were: rules, free hours in either order and empty entries left out too.
TEST(PluginSettingsDialog, StartsFromTheCurrentSettings)
{
    PluginSettingsDialog dialog{PluginSettings{u'z', QStringLiteral("!vip")}};
    EXPECT_EQ(dialog.settings(), (PluginSettings{u'z', QStringLiteral("!vip")}));
    EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("ChatCommandOn"))->isChecked());

    for (const MenuDefinition& definition : {everyRuleDefinition(), freeHoursDefinition()}) {
        PluginSettings settings = definition.settings;
        settings.entries[8] = {kMostRuleNumber, kMostRuleNumber};
        std::swap(settings.freeHoursFrom, settings.freeHoursTo);
        PluginSettingsDialog withRules{settings, entryLabels(definition)};
        EXPECT_EQ(withRules.settings(), settings);
    }
}

QSpinBox* spin(QWidget& dialog, const QString& name)
{
    auto* field = dialog.findChild<QSpinBox*>(name);
    EXPECT_NE(field, nullptr) << name.toStdString();
    return field;
}

// "Доступ" holds who may open the menu and when, "Пункты" each entry's
// label and rules; the rules are off, 0, until set.
TEST(PluginSettingsDialog, TabsHoldTheAccessAndEachEntrysRules)
{
    MenuDefinition definition = everyRuleDefinition();
    definition.entries[2].label = QStringLiteral("Очень длинное название пункта меню для VIP");
    PluginSettingsDialog dialog{PluginSettings{}, entryLabels(definition)};
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("SettingsTabs"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), u"Доступ");
    EXPECT_EQ(tabs->tabText(1), u"Пункты");
    EXPECT_EQ(tabs->tabText(2), u"Бонусы");
    for (const char* name : {"AccessFlag", "ChatCommandOn", "FreeHoursOn", "FreeHoursFrom", "LeaveOutEmptyEntries"})
        EXPECT_TRUE(tabs->widget(0)->isAncestorOf(dialog.findChild<QWidget*>(name))) << name;

    const QString rows[] = {"1. Возродиться", "2. 16000$", "3. Очень длинное название пункта м…", "4. Пункт 4",
                            "5. AWP", "6. (без названия)", "7. (без названия)", "8. (без названия)",
                            "9. (без названия)"};
    for (int n = 1; n <= kEntryCount; ++n) {
        auto* row = dialog.findChild<QLabel*>(QStringLiteral("EntryRow%1").arg(n));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text(), rows[n - 1]);
        EXPECT_TRUE(tabs->widget(1)->isAncestorOf(row));
        for (QSpinBox* field : {spin(dialog, QStringLiteral("FromRound%1").arg(n)),
                                spin(dialog, QStringLiteral("UsesPerMap%1").arg(n))}) {
            EXPECT_EQ(field->value(), 0);
            EXPECT_EQ(field->accessibleDescription(), rows[n - 1]);
        }
    }
    EXPECT_EQ(spin(dialog, "FromRound1")->text(), u"с первого");
    EXPECT_EQ(spin(dialog, "UsesPerMap1")->text(), u"сколько угодно");

    spin(dialog, "FromRound5")->setValue(3);
    spin(dialog, "UsesPerMap1")->setValue(1);
    dialog.findChild<QCheckBox*>(QStringLiteral("LeaveOutEmptyEntries"))->setChecked(true);
    PluginSettings expected;
    expected.entries[4].fromRound = 3;
    expected.entries[0].usesPerMap = 1;
    expected.leaveOutEmptyEntries = true;
    EXPECT_EQ(dialog.settings(), expected);
}

// A screen reader reaches every rule by Tab, row by row, and hears which
// entry each is for.
TEST(PluginSettingsDialog, TabReachesEveryRuleByItsEntrysName)
{
    PluginSettingsDialog dialog{PluginSettings{}, entryLabels(MenuDefinition())};
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.findChild<QTabWidget*>(QStringLiteral("SettingsTabs"))->setCurrentIndex(1);
    spin(dialog, "FromRound1")->setFocus(Qt::TabFocusReason);
    QStringList heard;
    for (int i = 0; i < 2 * kEntryCount; ++i) {
        QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr);
        heard.append(focused->text(QAccessible::Name));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList expected;
    for (int n = 1; n <= kEntryCount; ++n)
        expected << QStringLiteral("С раунда, пункт %1").arg(n) << QStringLiteral("Раз за карту, пункт %1").arg(n);
    EXPECT_EQ(heard, expected);
}

// "Бонусы": every bonus off until ticked, each then with the usual amounts,
// each field named for its bonus; what the fields show is what the plugin
// gets, and the dialog opens with what it was given.
TEST(PluginSettingsDialog, BonusesAreOffUntilTickedAndGiveWhatTheyShow)
{
    PluginSettingsDialog dialog{PluginSettings{}};
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("SettingsTabs"));
    const auto box = [&dialog](const char* name) {
        auto* field = dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
        EXPECT_NE(field, nullptr) << name;
        return field;
    };
    const char* boxes[] = {"SpawnArmorOn", "SpawnHealthOn", "SpawnGrenadesOn", "SpawnMoneyOn",
                           "KillMoneyOn",  "KillHealthOn",  "ScoreboardTag"};
    for (const char* name : boxes) {
        EXPECT_FALSE(box(name)->isChecked()) << name;
        EXPECT_TRUE(tabs->widget(2)->isAncestorOf(box(name))) << name;
    }
    EXPECT_FALSE(spin(dialog, "KillMoney")->isEnabled());
    EXPECT_EQ(dialog.settings(), PluginSettings());

    struct Field {
        const char* name;
        const char* accessibleName;
        int least, most;
    };
    const Field fields[] = {
        {"SpawnArmor", "броня при появлении", 1, 255},
        {"SpawnArmorRound", "броня при появлении, с раунда", 1, kMostRuleNumber},
        {"SpawnHealth", "здоровье при появлении", 1, 255},
        {"SpawnGrenadesRound", "гранаты при появлении, с раунда", 1, kMostRuleNumber},
        {"SpawnMoney", "деньги при появлении", 1, 999999},
        {"KillMoney", "Деньги за убийство", 0, 999999},
        {"HeadshotMoney", "Деньги за убийство в голову", 0, 999999},
        {"KillHealth", "Здоровье за убийство", 0, 255},
        {"HeadshotHealth", "Здоровье за убийство в голову", 0, 255},
        {"KillHealthCap", "Здоровье за убийство, не больше", 1, 255},
    };
    for (const Field& field : fields) {
        QSpinBox* shown = spin(dialog, field.name);
        EXPECT_EQ(shown->accessibleName(), QString::fromUtf8(field.accessibleName)) << field.name;
        EXPECT_EQ(shown->minimum(), field.least) << field.name;
        EXPECT_EQ(shown->maximum(), field.most) << field.name;
    }

    for (const char* name : boxes)
        box(name)->setChecked(true);
    EXPECT_TRUE(spin(dialog, "KillMoney")->isEnabled());
    PluginSettings usual;
    usual.spawnArmor = {100, 2};
    usual.spawnHealth = {150, 2};
    usual.spawnGrenades = {1, 2};
    usual.spawnMoney = {1000, 2};
    usual.kill = {300, 500, 10, 15, 100};
    usual.scoreboardTag = true;
    EXPECT_EQ(dialog.settings(), usual);

    box("SpawnHelmet")->setChecked(false);
    spin(dialog, "SpawnMoneyRound")->setValue(3);
    spin(dialog, "KillHealth")->setValue(0);
    spin(dialog, "HeadshotHealth")->setValue(0);
    PluginSettings changed = usual;
    changed.spawnHelmet = false;
    changed.spawnMoney.fromRound = 3;
    changed.kill.health = changed.kill.headshotHealth = 0;
    changed.kill.healthCap = 100;
    EXPECT_EQ(dialog.settings(), changed) << "HP of 0 for either kill is no HP bonus";

    for (const MenuDefinition& definition : {everyBonusDefinition(), spawnBonusesDefinition(), killBonusesDefinition()}) {
        PluginSettingsDialog given{definition.settings};
        EXPECT_EQ(given.settings(), definition.settings);
    }
}

// Free hours are off by default and offer 22 to 9 when ticked; a span that
// begins when it ends is refused, and told, while OK waits.
TEST(PluginSettingsDialog, OffersTheNightAndRefusesEqualHours)
{
    PluginSettingsDialog dialog{PluginSettings{}};
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* free = dialog.findChild<QCheckBox*>(QStringLiteral("FreeHoursOn"));
    auto* refusal = dialog.findChild<QLabel*>(QStringLiteral("FreeHoursRefusal"));
    ASSERT_TRUE(free && refusal);
    QSpinBox* from = spin(dialog, "FreeHoursFrom");
    QSpinBox* to = spin(dialog, "FreeHoursTo");
    EXPECT_FALSE(free->isChecked());
    EXPECT_FALSE(from->isEnabled());
    EXPECT_EQ(dialog.settings(), PluginSettings());

    free->setChecked(true);
    EXPECT_TRUE(from->isEnabled() && to->isEnabled());
    EXPECT_EQ(from->text(), u"22:00");
    EXPECT_EQ(dialog.settings().freeHoursFrom, 22);
    EXPECT_EQ(dialog.settings().freeHoursTo, 9);
    EXPECT_TRUE(refusal->isHidden());

    AccessibleEvents events;
    to->setValue(22);
    EXPECT_FALSE(okButton(dialog)->isEnabled());
    EXPECT_FALSE(refusal->isHidden());
    EXPECT_EQ(events.announcements(), QStringList{refusal->text() + u'.'});
    EXPECT_EQ(from->accessibleDescription(), refusal->text());
    to->setValue(23);
    EXPECT_TRUE(okButton(dialog)->isEnabled());
    EXPECT_EQ(dialog.settings().freeHoursTo, 23);

    // Off, the hours do not matter.
    to->setValue(22);
    free->setChecked(false);
    EXPECT_TRUE(okButton(dialog)->isEnabled());
    EXPECT_EQ(dialog.settings(), PluginSettings());
}

// The window hands the dialog its labels as they stand, and the rules
// chosen are the plugin's: Create writes them, the size line and the
// warnings follow them, and a plugin with rules opens with them again.
TEST_F(PluginSettingsWindow, RulesGoIntoThePluginAndComeBackWithIt)
{
    MenuDefinition expected;
    typeInto("pn5", "AWP");
    expected.entries[4].label = QStringLiteral("AWP");
    // Five entries, the others left out.
    for (int n = 6; n <= kEntryCount; ++n) {
        typeInto(QStringLiteral("pn%1").arg(n), QString());
        expected.entries[n - 1].label.clear();
    }
    settingsDialog.answers.push_back(std::nullopt);
    click("SettingsButton");
    ASSERT_EQ(settingsDialog.labelsGiven.size(), 1u);
    EXPECT_EQ(settingsDialog.labelsGiven.back(), entryLabels(expected));

    expected.settings = everyRuleDefinition().settings;
    // Entry 1's round far off makes the longest form longer, and warns.
    expected.settings.entries[0].fromRound = 10'000'000;
    settingsDialog.answers.push_back(expected.settings);
    click("SettingsButton");
    EXPECT_EQ(child<QLabel>("Label6")->text(),
              QStringLiteral("Меню в игре: %1 из 511 байт").arg(inGameMenuBytes(expected)));
    EXPECT_EQ(child<QLabel>("Label7")->text(),
              u"Пункт 1 не откроется: раунд 10000000 наступит не раньше, чем через год на одной карте");
    click("Button3");
    EXPECT_EQ(form.sourceBuffer(), generatePluginSource(expected));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vip.sma"));
    saveDialog.answers.push_back(SaveChoice{path, 1});
    click("Button4");
    settingsDialog.answers.push_back(PluginSettings());
    click("SettingsButton");
    click("Button3");
    // The settings cleared since the save are in no file: Open asks first.
    questionBox.answers.push_back(true);
    openDialog.answers.push_back(path);
    click("Button5");
    EXPECT_EQ(questionBox.questions.size(), 1u);
    EXPECT_EQ(form.sourceBuffer(), generatePluginSource(expected));
    settingsDialog.answers.push_back(std::nullopt);
    click("SettingsButton");
    EXPECT_EQ(settingsDialog.started.back(), expected.settings);
}

// The bonuses and the tag go into the plugin Create writes, and the window
// opens the saved plugin with every one of them, a warning of one that will
// not work as set in the warnings line.
TEST_F(PluginSettingsWindow, BonusesGoIntoThePluginAndComeBackWithIt)
{
    MenuDefinition expected;
    expected.settings = everyBonusDefinition().settings;
    expected.settings.spawnHealth = {300, 1};
    settingsDialog.answers.push_back(expected.settings);
    click("SettingsButton");
    EXPECT_EQ(child<QLabel>("Label7")->text(), u"Бонус при появлении «здоровье»: 300 больше 255, плагин даст 255");
    // The plugin writes 255, and opens with it.
    MenuDefinition written = expected;
    written.settings.spawnHealth.amount = 255;
    click("Button3");
    EXPECT_EQ(form.sourceBuffer(), generatePluginSource(written));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vip.sma"));
    saveDialog.answers.push_back(SaveChoice{path, 1});
    click("Button4");
    settingsDialog.answers.push_back(PluginSettings());
    click("SettingsButton");
    questionBox.answers.push_back(true);
    openDialog.answers.push_back(path);
    click("Button5");
    settingsDialog.answers.push_back(std::nullopt);
    click("SettingsButton");
    EXPECT_EQ(settingsDialog.started.back(), written.settings);
}

} // namespace

namespace {

// A plugin of changed amounts opens with them: the window hands the dialog
// the settings and the abilities that choose which amounts it shows, the
// button names the entries with amounts of their own, a health the game
// shows wrapped warns, and Create writes the plugin again byte for byte.
TEST_F(PluginSettingsWindow, AmountsComeBackWithTheirPlugin)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vip.sma"));
    const MenuDefinition amounts = changedAmountsDefinition();
    const SourceBuffer lines = generatePluginSource(amounts);
    savePluginSource(lines, path);
    openDialog.answers.push_back(path);
    click("Button5");
    click("Button3");
    EXPECT_EQ(form.sourceBuffer(), lines);
    EXPECT_EQ(child<QPushButton>("SettingsButton")->accessibleDescription(),
              u"Флаг доступа s (ADMIN_LEVEL_G), без команды чата, свои количества в пунктах 1, 3, 4, 6");

    MenuDefinition expected = amounts;
    expected.settings.entries[2].health = 300;
    settingsDialog.answers.push_back(expected.settings);
    click("SettingsButton");
    ASSERT_EQ(settingsDialog.started.size(), 1u);
    EXPECT_EQ(settingsDialog.started.back(), amounts.settings);
    EXPECT_EQ(settingsDialog.abilitiesGiven.back(), entryAbilities(amounts));
    EXPECT_EQ(child<QLabel>("Label7")->text(), u"Пункт 3: здоровье 300 больше 255, игра покажет 44");
    click("Button3");
    EXPECT_EQ(form.sourceBuffer(), generatePluginSource(expected));

    // The design's amounts name no entry.
    settingsDialog.answers.push_back(PluginSettings());
    click("SettingsButton");
    EXPECT_EQ(child<QPushButton>("SettingsButton")->accessibleDescription(),
              u"Флаг доступа s (ADMIN_LEVEL_G), без команды чата");
}

struct AmountFieldCase {
    const char* name;
    Ability ability;
    // The fields of entry 4's row, by object name and accessible name.
    std::vector<std::pair<const char*, const char*>> fields;
};

void PrintTo(const AmountFieldCase& c, std::ostream* os) { *os << c.name; }

class AmountFields : public testing::TestWithParam<AmountFieldCase> {};

// Each row shows the amounts its entry's ability gives, and only those, each
// named for its entry and kind, from the design's amounts, within the
// ranges the plugin takes.
TEST_P(AmountFields, FollowTheEntrysAbility)
{
    const AmountFieldCase& c = GetParam();
    EntryAbilities abilities = noEntryAbilities();
    abilities[3] = c.ability;
    PluginSettingsDialog dialog{PluginSettings{}, entryLabels(MenuDefinition()), abilities};
    const QString kinds[] = {"Money4", "Health4", "Armor4", "Gravity4", "Speed4"};
    for (const QString& kind : kinds) {
        const auto field = std::find_if(c.fields.begin(), c.fields.end(),
                                        [&kind](const auto& f) { return kind == QLatin1String(f.first); });
        auto* shown = dialog.findChild<QAbstractSpinBox*>(kind);
        ASSERT_EQ(shown != nullptr, field != c.fields.end()) << kind.toStdString();
        if (shown) {
            EXPECT_EQ(shown->accessibleName(), QString::fromUtf8(field->second));
            EXPECT_EQ(shown->accessibleDescription(), u"4. Пункт 4");
        }
    }
    EXPECT_EQ(dialog.settings(), PluginSettings());
}

INSTANTIATE_TEST_SUITE_P(
    Abilities, AmountFields,
    testing::Values(AmountFieldCase{"Money", Ability::Money, {{"Money4", "Пункт 4: деньги"}}},
                    AmountFieldCase{"HealthArmor",
                                    Ability::HealthArmor,
                                    {{"Health4", "Пункт 4: здоровье"}, {"Armor4", "Пункт 4: броня"}}},
                    AmountFieldCase{"GravitySpeed",
                                    Ability::GravitySpeed,
                                    {{"Gravity4", "Пункт 4: гравитация"}, {"Speed4", "Пункт 4: скорость"}}},
                    AmountFieldCase{"Grenades", Ability::Grenades, {}},
                    AmountFieldCase{"None", Ability::AbilityNone, {}}),
    [](const testing::TestParamInfo<AmountFieldCase>& info) { return std::string(info.param.name); });

// The fields give what they show; a gravity typed with a Russian comma is
// hundredths all the same, and the amounts of the kinds no row shows come
// back as they were given.
TEST(PluginSettingsDialog, GivesTheAmountsItShowsAndKeepsTheOthers)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    PluginSettings given;
    given.entries[0].speed = 250;
    given.entries[4].money = 5000;
    const MenuDefinition every = everyAbilityDefinition();
    PluginSettingsDialog dialog{given, entryLabels(every), entryAbilities(every)};
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.findChild<QTabWidget*>(QStringLiteral("SettingsTabs"))->setCurrentIndex(1);

    EXPECT_EQ(spin(dialog, "Money2")->value(), 16000);
    EXPECT_EQ(spin(dialog, "Money2")->maximum(), 16000);
    spin(dialog, "Money2")->setValue(5000);
    spin(dialog, "Health5")->setValue(150);
    spin(dialog, "Armor5")->setValue(0);
    auto* gravity = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("Gravity4"));
    ASSERT_NE(gravity, nullptr);
    EXPECT_EQ(gravity->text(), u"0,30");
    gravity->setFocus();
    gravity->selectAll();
    QTest::keyClicks(gravity, QStringLiteral("0,45"));
    gravity->interpretText();
    spin(dialog, "Speed4")->setValue(320);
    QLocale::setDefault(before);

    PluginSettings expected = given;
    expected.entries[1].money = 5000;
    expected.entries[4].health = 150;
    expected.entries[4].armor = 0;
    expected.entries[3].gravityHundredths = 45;
    expected.entries[3].speed = 320;
    EXPECT_EQ(dialog.settings(), expected);
}

// Tab goes row by row through the rules and then the entry's amounts, each
// named for its entry.
TEST(PluginSettingsDialog, TabReachesTheAmountsInTheirRows)
{
    MenuDefinition definition;
    definition.entries[0].ability = Ability::HealthArmor;
    definition.entries[1].ability = Ability::Money;
    PluginSettingsDialog dialog{PluginSettings{}, entryLabels(definition), entryAbilities(definition)};
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.findChild<QTabWidget*>(QStringLiteral("SettingsTabs"))->setCurrentIndex(1);
    spin(dialog, "FromRound1")->setFocus(Qt::TabFocusReason);
    QStringList heard;
    for (int i = 0; i < 8; ++i) {
        QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr);
        heard.append(focused->text(QAccessible::Name));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(heard, (QStringList{"С раунда, пункт 1", "Раз за карту, пункт 1", "Пункт 1: здоровье", "Пункт 1: броня",
                                  "С раунда, пункт 2", "Раз за карту, пункт 2", "Пункт 2: деньги",
                                  "С раунда, пункт 3"}));
}

} // namespace
