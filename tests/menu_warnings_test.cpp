#include "menu_warnings.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct RoundsCase {
    const char* name;
    QString rounds;
    // Empty: the count works as shown.
    QString sentence;
};

void PrintTo(const RoundsCase& c, std::ostream* os) { *os << c.name; }

class RoundsWarning : public testing::TestWithParam<RoundsCase> {};

// What the compilers and the game make of each count, as seen with the three
// compilers and in the Pawn machine.
TEST_P(RoundsWarning, SaysWhatTheGameWillDo)
{
    EXPECT_EQ(roundsWarning(2, GetParam().rounds), GetParam().sentence);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, RoundsWarning,
    testing::Values(
        RoundsCase{"Zero", "0", ""},
        RoundsCase{"Number", "12", ""},
        RoundsCase{"BlanksAround", " \t7 ", ""},
        RoundsCase{"LeadingZeros", "007", ""},
        RoundsCase{"LargestCell", "2147483647", ""},
        RoundsCase{"MinusZero", "-0", ""},
        RoundsCase{"Empty", "", "Пункт 2 никогда не закроется"},
        RoundsCase{"OnlyBlanks", "  ", "Пункт 2 никогда не закроется"},
        RoundsCase{"MinusOne", "-1", "Пункт 2 после первого выбора закроется навсегда"},
        RoundsCase{"MinusBlankNumber", "- 3", "Пункт 2 после первого выбора закроется навсегда"},
        // The cell keeps the low 32 bits.
        RoundsCase{"PastTheCellWrapsNegative", "2147483648", "Пункт 2 после первого выбора закроется навсегда"},
        RoundsCase{"PastTheCellWrapsToTen", "4294967306", "Пункт 2 закроется на 10 раундов"},
        RoundsCase{"PastTheCellWrapsToZero", "4294967296", "Пункт 2 никогда не закроется"},
        RoundsCase{"PointFraction", "1.5", "Пункт 2 закроется примерно на миллиард раундов, компилятор предупредит"},
        RoundsCase{"PointZero", "0.0", "Пункт 2 никогда не закроется, компилятор предупредит"},
        RoundsCase{"PointFractionOfALargeNumber", "100000000000000000000.0",
                   "Пункт 2 закроется на 1621981420 раундов, компилятор предупредит"},
        RoundsCase{"NegativePointFraction", "-1.5",
                   "Пункт 2 после первого выбора закроется навсегда, компилятор предупредит"},
        RoundsCase{"CommaFraction", "1,5", "Пункт 2 закроется на 1 раунд, компилятор предупредит"},
        RoundsCase{"CommaFractionOfThree", "3 , 5", "Пункт 2 закроется на 3 раунда, компилятор предупредит"},
        RoundsCase{"CommaFractionBelowOne", "0,5", "Пункт 2 никогда не закроется, компилятор предупредит"},
        RoundsCase{"LeadingPlus", "+2", "Плагин не скомпилируется: в раундах пункта 2 не число"},
        RoundsCase{"Cyrillic", "пять", "Плагин не скомпилируется: в раундах пункта 2 не число"},
        RoundsCase{"NonBreakingSpace", QStringLiteral("5\u00a0"), "Плагин не скомпилируется: в раундах пункта 2 не число"},
        RoundsCase{"Latin", "abc", "Плагин, скорее всего, не скомпилируется: в раундах пункта 2 не число"},
        RoundsCase{"DoubleMinus", "--1", "Раунды пункта 2 не целое число: плагин может не скомпилироваться"},
        RoundsCase{"PointWithoutFraction", "1.", "Раунды пункта 2 не целое число: плагин может не скомпилироваться"},
        RoundsCase{"TwoNumbers", "1 2", "Раунды пункта 2 не целое число: плагин может не скомпилироваться"},
        // Numbers the compilers read that the game shows as other figures.
        RoundsCase{"Hex", "0x10", "Пункт 2 закроется на 16 раундов"},
        RoundsCase{"NegativeHex", "-0x10", "Пункт 2 после первого выбора закроется навсегда"},
        RoundsCase{"Separated", "1_000", "Пункт 2 закроется на 1000 раундов"},
        RoundsCase{"Binary", "0b11", "Пункт 2 закроется на 3 раунда"},
        RoundsCase{"HexZero", "0x0", "Пункт 2 никогда не закроется"},
        RoundsCase{"HexLetterPastTheDigits", "0x1g", "Плагин, скорее всего, не скомпилируется: в раундах пункта 2 не число"},
        RoundsCase{"FloatWithExponent", "1.0e20", "Пункт 2 закроется на 1621981420 раундов, компилятор предупредит"}),
    [](const testing::TestParamInfo<RoundsCase>& info) { return std::string(info.param.name); });

TEST(RoundsWarning, CountsInRussian)
{
    const std::pair<const char*, const char*> counts[] = {
        {"4294967297", "1 раунд"},    {"4294967298", "2 раунда"},   {"4294967301", "5 раундов"},
        {"4294967307", "11 раундов"}, {"4294967317", "21 раунд"},   {"4294967318", "22 раунда"},
        {"4294967408", "112 раундов"},
    };
    for (const auto& [rounds, said] : counts)
        EXPECT_EQ(roundsWarning(1, QString::fromLatin1(rounds)), QStringLiteral("Пункт 1 закроется на ") + said);
}

std::array<QString, kEntryCount> prompts()
{
    std::array<QString, kEntryCount> texts;
    texts.fill(kPickerPrompt.toString());
    return texts;
}

// Only an entry with an ability sets a cooldown; only a weapon picker with
// no entry selected loses what it shows.
TEST(MenuWarnings, RoundsOfAnEntryWithAnAbilityAndAWeaponOutsideTheList)
{
    MenuDefinition definition;
    std::array<QString, kEntryCount> weapons = prompts();
    definition.entries[0].rounds = QStringLiteral("-1"); // no ability: nothing locks
    definition.entries[2].ability = Ability::Money;
    definition.entries[2].rounds = QStringLiteral("1.5");
    weapons[2] = QStringLiteral("weapon_c4");
    weapons[4] = QStringLiteral("weapon_awp");
    definition.entries[4].weapon = weapons[4];
    weapons[5] = QString(); // cleared: shows no weapon and gives none
    weapons[6] = QStringLiteral("weapon_awp"); // as an entry, but none selected
    definition.entries[8].ability = Ability::Noclip;
    definition.entries[8].rounds = QString();

    const QList<MenuWarning> warnings = menuWarnings(definition, {prompts(), weapons});
    ASSERT_EQ(warnings.size(), 4);
    EXPECT_EQ(warnings[0].entry, 3);
    EXPECT_EQ(warnings[0].field, MenuWarning::Field::Rounds);
    EXPECT_EQ(warnings[0].sentence, roundsWarning(3, u"1.5"));
    EXPECT_EQ(warnings[1].entry, 3);
    EXPECT_EQ(warnings[1].field, MenuWarning::Field::Weapon);
    EXPECT_EQ(warnings[1].sentence, u"Оружие пункта 3 не из списка и не попадёт в плагин");
    EXPECT_EQ(warnings[2].entry, 7);
    EXPECT_EQ(warnings[2].field, MenuWarning::Field::Weapon);
    EXPECT_EQ(warnings[3].entry, 9);
    EXPECT_EQ(warnings[3].sentence, u"Пункт 9 никогда не закроется");
}

struct PickerCase {
    const char* name;
    // Entry 4's ability as chosen, and what its picker shows.
    Ability ability;
    QString abilityText;
    // Entry 4's weapon as chosen, and what its picker shows.
    std::optional<QString> weapon;
    QString weaponText;
    QString rounds;
    // The warnings of entry 4, by field.
    std::vector<std::pair<MenuWarning::Field, QString>> expected;
};

void PrintTo(const PickerCase& c, std::ostream* os) { *os << c.name; }

class PickerWarnings : public testing::TestWithParam<PickerCase> {};

// A picker that shows a text of no entry of its list gives the plugin
// nothing, and says so; one with an entry chosen, the prompt or nothing
// shown is fine.
TEST_P(PickerWarnings, TellATextOutsideTheList)
{
    const PickerCase& c = GetParam();
    MenuDefinition definition;
    MenuEntry& entry = definition.entries[3];
    entry.ability = c.ability;
    entry.weapon = c.weapon;
    entry.rounds = c.rounds;
    PickerTexts shown{prompts(), prompts()};
    shown.abilities[3] = c.abilityText;
    shown.weapons[3] = c.weaponText;

    std::vector<std::pair<MenuWarning::Field, QString>> told;
    for (const MenuWarning& warning : menuWarnings(definition, shown)) {
        EXPECT_EQ(warning.entry, 4);
        told.emplace_back(warning.field, warning.sentence);
    }
    EXPECT_EQ(told, c.expected);
}

const QString kAbilityOutside = QStringLiteral("Возможность пункта 4 не из списка и не попадёт в плагин");
const QString kWeaponOutside = QStringLiteral("Оружие пункта 4 не из списка и не попадёт в плагин");
using F = MenuWarning::Field;

INSTANTIATE_TEST_SUITE_P(
    Texts, PickerWarnings,
    testing::Values(
        PickerCase{"AbilityPrompt", Ability::AbilityNone, "Выберите", std::nullopt, "Выберите", "0", {}},
        PickerCase{"AbilityChosen", Ability::Money, "Взять 16000$", std::nullopt, "Выберите", "0", {}},
        PickerCase{"AbilityCleared", Ability::AbilityNone, "", std::nullopt, "Выберите", "0", {}},
        PickerCase{"AbilityBlanks", Ability::AbilityNone, " \t", std::nullopt, "Выберите", "0", {}},
        PickerCase{"AbilityTyped", Ability::AbilityNone, "Гв", std::nullopt, "Выберите", "0",
                   {{F::Ability, kAbilityOutside}}},
        // What is chosen decides, not the text: one of an entry's with none
        // chosen is told too.
        PickerCase{"AbilityTextOfAnEntryNotSelected", Ability::AbilityNone, "Взять 16000$", std::nullopt,
                   "Выберите", "0", {{F::Ability, kAbilityOutside}}},
        // Without an ability no cooldown is set, so the count is no matter.
        PickerCase{"AbilityOutsideTheListAndACountThatCloses", Ability::AbilityNone, "Гв", std::nullopt, "Выберите",
                   "-1", {{F::Ability, kAbilityOutside}}},
        PickerCase{"BothOutsideTheirLists", Ability::AbilityNone, "Гв", std::nullopt, "my_gun", "0",
                   {{F::Ability, kAbilityOutside}, {F::Weapon, kWeaponOutside}}},
        PickerCase{"AbilityOutsideTheListBeforeAWeaponChosen", Ability::AbilityNone, "Гв", "weapon_awp",
                   "weapon_awp", "0", {{F::Ability, kAbilityOutside}}},
        PickerCase{"AChosenAbilitysRoundsThenTheWeapon", Ability::Noclip, "Noclip", std::nullopt, "my_gun", "-1",
                   {{F::Rounds, "Пункт 4 после первого выбора закроется навсегда"}, {F::Weapon, kWeaponOutside}}}),
    [](const testing::TestParamInfo<PickerCase>& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    // Entry 3's label, or the title where `title` is set.
    QString text;
    QStringList sentences;
    bool title = false;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextWarnings : public testing::TestWithParam<TextCase> {};

TEST_P(TextWarnings, NameWhatTheClientLoses)
{
    MenuDefinition definition;
    (GetParam().title ? definition.title : definition.entries[2].label) = GetParam().text;
    EXPECT_EQ(textWarnings(definition, GetParam().title ? 0 : 3), GetParam().sentences);
}

QString times(const QString& text, int count)
{
    return text.repeated(count);
}

const QString kZh = QStringLiteral("Ж");
const QString kSmile = QStringLiteral("😀");

INSTANTIATE_TEST_SUITE_P(
    Texts, TextWarnings,
    testing::Values(
        // 78 bytes, and the closed form's blank after them makes 79.
        TextCase{"ThirtyNineCyrillicLettersFit", times(kZh, 39), {}},
        TextCase{"FortyCyrillicLetters", times(kZh, 40), {"Пункт 3: в игре видны первые 39 букв"}},
        TextCase{"FortyCyrillicLettersInTheTitle", times(kZh, 40),
                 {"Название меню: в игре видны первые 39 букв"}, true},
        // Only the closed form's blank is past the limit: every letter shows.
        TextCase{"SeventyNineLatinLetters", QString(79, u'a'), {}},
        TextCase{"EightyLatinLetters", QString(80, u'a'), {"Пункт 3: в игре видны первые 79 букв"}},
        // formatex makes each typed '%' one byte of the menu: 79 in all.
        TextCase{"PercentsAreOneByteEach", QString(50, u'%') + QString(29, u'a'), {}},
        // A code starts a run of its own; the letters before it count.
        TextCase{"LettersBeforeACodeCount", "ab\\y" + QString(100, u'c'), {"Пункт 3: в игре видна первая 81 буква"}},
        TextCase{"LettersOfALineBeforeCount", "a^n" + times(kZh, 40), {"Пункт 3: в игре видны первые 40 букв"}},
        // 76 bytes of four-byte letters and three more letters: 22.
        TextCase{"CountOfTwentyTwo", times(kSmile, 19) + "abcd", {"Пункт 3: в игре видны первые 22 буквы"}},
        TextCase{"FourByteLettersLoseTheOneTheLimitSplits", times(kSmile, 20), {"Пункт 3: в игре видны первые 19 букв"}},
        TextCase{"ByteFF", "a^255b", {"Пункт 3: знак с кодом 255 скроет в игре часть меню"}},
        TextCase{"HexFF", "a^xFF;b", {"Пункт 3: знак с кодом 255 скроет в игре часть меню"}},
        // The server sends each cell's low byte.
        TextCase{"CellOf511", "a^511", {"Пункт 3: знак с кодом 255 скроет в игре часть меню"}},
        TextCase{"FFInTheTitle", "^255", {"Название меню: знак с кодом 255 скроет в игре часть меню"}, true},
        // A cell 0 ends the line's format, and a cell 256 the menu: nothing
        // after either is sent.
        TextCase{"FFAfterACellZero", "a^0^255" + times(kZh, 50), {}},
        TextCase{"FFAfterACell256", "a^256^255", {}},
        // Cut to what a line of 1.8.2 holds, at a whole character or
        // escape: the count is of the characters the plugin holds.
        TextCase{"CutLatin", QString(464, u'a'),
                 {"Пункт 3: подпись длиннее, чем принимает компилятор AMX Mod X 1.8.2; в плагин попадут первые 463 "
                  "знака",
                  "Пункт 3: в игре видны первые 79 букв"}},
        TextCase{"LongestLatinKept", QString(463, u'a'), {"Пункт 3: в игре видны первые 79 букв"}},
        TextCase{"CutCyrillicInTheTitle", times(kZh, 300),
                 {"Название меню: название длиннее, чем принимает компилятор AMX Mod X 1.8.2; в плагин попадёт "
                  "первый 231 знак",
                  "Название меню: в игре видны первые 39 букв"},
                 true},
        TextCase{"CutFourByteLetters", times(kSmile, 117),
                 {"Пункт 3: подпись длиннее, чем принимает компилятор AMX Mod X 1.8.2; в плагин попадут первые 115 "
                  "знаков",
                  "Пункт 3: в игре видны первые 19 букв"}},
        // The count is of the field's characters: "^x41;" is five, and
        // what follows it is cut whole.
        TextCase{"CutAtAnEscape", "a" + times("^x41;", 93) + "b",
                 {"Пункт 3: подпись длиннее, чем принимает компилятор AMX Mod X 1.8.2; в плагин попадёт первый 461 "
                  "знак",
                  "Пункт 3: в игре видны первые 79 букв"}},
        TextCase{"CutAtADoubledPercent", QString(234, u'%'),
                 {"Пункт 3: подпись длиннее, чем принимает компилятор AMX Mod X 1.8.2; в плагин попадёт первый 231 "
                  "знак",
                  "Пункт 3: в игре видны первые 79 букв"}},
        TextCase{"BothAtOnce", QString(80, u'a') + "^255",
                 {"Пункт 3: в игре видны первые 79 букв", "Пункт 3: знак с кодом 255 скроет в игре часть меню"}}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// The title's warnings come first, then each entry's label before its round
// count.
TEST(MenuWarnings, TitleThenLabelBeforeRounds)
{
    MenuDefinition definition;
    definition.title = QStringLiteral("^255");
    definition.entries[1].label = QString(80, u'a');
    definition.entries[1].ability = Ability::Money;
    definition.entries[1].rounds = QStringLiteral("-1");
    const QList<MenuWarning> warnings = menuWarnings(definition, {prompts(), prompts()});
    ASSERT_EQ(warnings.size(), 3);
    EXPECT_EQ(warnings[0].entry, 0);
    EXPECT_EQ(warnings[0].field, MenuWarning::Field::Title);
    EXPECT_EQ(warnings[1].entry, 2);
    EXPECT_EQ(warnings[1].field, MenuWarning::Field::Label);
    EXPECT_EQ(warnings[1].sentence, u"Пункт 2: в игре видны первые 79 букв");
    EXPECT_EQ(warnings[2].field, MenuWarning::Field::Rounds);
}

struct RuleCase {
    const char* name;
    std::function<void(MenuDefinition&)> change;
    // Entry 4's warning; empty: none.
    QString sentence;
    MenuWarning::Field field = MenuWarning::Field::Settings;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class RuleWarnings : public testing::TestWithParam<RuleCase> {};

// A rule that never lets the entry be taken is named with its entry.
TEST_P(RuleWarnings, NameARuleThatNeverLetsTheEntryBeTaken)
{
    MenuDefinition definition;
    GetParam().change(definition);
    const QList<MenuWarning> warnings = menuWarnings(definition, {prompts(), prompts()});
    if (GetParam().sentence.isEmpty()) {
        EXPECT_TRUE(warnings.isEmpty()) << warnings.front().sentence.toStdString();
        return;
    }
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0].entry, 4);
    EXPECT_EQ(warnings[0].field, GetParam().field);
    EXPECT_EQ(warnings[0].sentence, GetParam().sentence);
}

std::function<void(MenuDefinition&)> entry4(std::function<void(MenuEntry&, EntrySettings&, PluginSettings&)> change)
{
    return [change](MenuDefinition& d) { change(d.entries[3], d.settings.entries[3], d.settings); };
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RuleWarnings,
    testing::Values(
        // A year of rounds of 5 seconds is 6307200.
        RuleCase{"RoundBeyondAYear", entry4([](MenuEntry&, EntrySettings& r, PluginSettings&) { r.fromRound = 6307201; }),
                 "Пункт 4 не откроется: раунд 6307201 наступит не раньше, чем через год на одной карте"},
        RuleCase{"LargestRound",
                 entry4([](MenuEntry&, EntrySettings& r, PluginSettings&) { r.fromRound = kMostRuleNumber; }),
                 "Пункт 4 не откроется: раунд 2147483647 наступит не раньше, чем через год на одной карте"},
        // The game shows health in a byte; armour it sends in a short, and
        // an amount of another ability is written nowhere.
        RuleCase{"HealthOverAByte",
                 entry4([](MenuEntry& e, EntrySettings& r, PluginSettings&) {
                     e.ability = Ability::HealthArmor;
                     r.health = 300;
                 }),
                 "Пункт 4: здоровье 300 больше 255, игра покажет 44"},
        RuleCase{"HealthOfAByte",
                 entry4([](MenuEntry& e, EntrySettings& r, PluginSettings&) {
                     e.ability = Ability::HealthArmor;
                     r.health = 255;
                     r.armor = 1000;
                 }),
                 ""},
        RuleCase{"HealthOverAByteInAnotherAbility",
                 entry4([](MenuEntry& e, EntrySettings& r, PluginSettings&) {
                     e.ability = Ability::Money;
                     r.health = 300;
                 }),
                 ""},
        RuleCase{"HealthBeyondItsRange",
                 entry4([](MenuEntry& e, EntrySettings& r, PluginSettings&) {
                     e.ability = Ability::HealthArmor;
                     r.health = 5000;
                 }),
                 "Пункт 4: здоровье 1000 больше 255, игра покажет 232"},
        RuleCase{"RoundWithinAYear",
                 entry4([](MenuEntry&, EntrySettings& r, PluginSettings&) { r.fromRound = 6307200; }), ""},
        RuleCase{"UsesAMap", entry4([](MenuEntry&, EntrySettings& r, PluginSettings&) { r.usesPerMap = kMostRuleNumber; }),
                 ""},
        RuleCase{"EmptyEntryWithAnAbilityLeftOut",
                 entry4([](MenuEntry& e, EntrySettings&, PluginSettings& s) {
                     e.label.clear();
                     e.ability = Ability::Money;
                     s.leaveOutEmptyEntries = true;
                 }),
                 "Пункта 4 без названия нет в меню: его не взять", MenuWarning::Field::Label},
        RuleCase{"EmptyEntryWithAWeaponLeftOut",
                 entry4([](MenuEntry& e, EntrySettings&, PluginSettings& s) {
                     e.label.clear();
                     e.weapon = QStringLiteral("weapon_awp");
                     s.leaveOutEmptyEntries = true;
                 }),
                 "Пункта 4 без названия нет в меню: его не взять", MenuWarning::Field::Label},
        // Nothing to take, nothing lost.
        RuleCase{"EmptyEntryOfNothingLeftOut",
                 entry4([](MenuEntry& e, EntrySettings&, PluginSettings& s) {
                     e.label.clear();
                     s.leaveOutEmptyEntries = true;
                 }),
                 ""},
        RuleCase{"EmptyEntryWithAnAbilityShown",
                 entry4([](MenuEntry& e, EntrySettings&, PluginSettings&) {
                     e.label.clear();
                     e.ability = Ability::Money;
                 }),
                 ""}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// A round count is code, never cut: one too long for a line of 1.8.2 in any
// form is told, in an entry without an ability too, whose count still
// stands in its directive.
TEST(MenuWarnings, RoundCountTooLongForALineOf182)
{
    MenuDefinition definition;
    definition.entries[3].rounds = QString(400, u'0');
    EXPECT_TRUE(menuWarnings(definition, {prompts(), prompts()}).isEmpty());
    definition.entries[3].rounds = QString(600, u'0');
    const QList<MenuWarning> warnings = menuWarnings(definition, {prompts(), prompts()});
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0].entry, 4);
    EXPECT_EQ(warnings[0].field, MenuWarning::Field::Rounds);
    EXPECT_EQ(warnings[0].sentence,
              u"Раунды пункта 4 длиннее, чем принимает компилятор AMX Mod X 1.8.2: он не скомпилирует плагин");
}

TEST(MenuWarnings, NoneForAFreshMenu)
{
    EXPECT_TRUE(menuWarnings(MenuDefinition(), {prompts(), prompts()}).isEmpty());
}

} // namespace

struct BonusCase {
    const char* name;
    std::function<void(PluginSettings&)> change;
    // The warnings line's sentences of the bonuses, in order.
    QStringList sentences;
};

void PrintTo(const BonusCase& c, std::ostream* os) { *os << c.name; }

class BonusWarnings : public testing::TestWithParam<BonusCase> {};

// A bonus that will not work as set is named, as a Settings warning of no
// entry, after the entries' warnings.
TEST_P(BonusWarnings, NameTheBonusAndWhatThePluginDoes)
{
    MenuDefinition definition;
    GetParam().change(definition.settings);
    QStringList told;
    for (const MenuWarning& warning : menuWarnings(definition, {prompts(), prompts()})) {
        EXPECT_EQ(warning.entry, 0);
        EXPECT_EQ(warning.field, MenuWarning::Field::Settings);
        told.append(warning.sentence);
    }
    EXPECT_EQ(told, GetParam().sentences);
}

INSTANTIATE_TEST_SUITE_P(
    Bonuses, BonusWarnings,
    testing::Values(
        BonusCase{"UsualBonusesWarnNothing",
                  [](PluginSettings& s) {
                      s.spawnArmor = s.spawnHealth = s.spawnGrenades = {100, 2};
                      s.spawnMoney = {16000, 3};
                      s.kill = {300, 500, 10, 15, 100};
                  },
                  {}},
        BonusCase{"HealthOver255",
                  [](PluginSettings& s) { s.spawnHealth = {300, 1}; },
                  {"Бонус при появлении «здоровье»: 300 больше 255, плагин даст 255"}},
        BonusCase{"ArmourOver255",
                  [](PluginSettings& s) { s.spawnArmor = {256, 1}; },
                  {"Бонус при появлении «броня»: 256 больше 255, плагин даст 255"}},
        BonusCase{"GrenadesFromARoundNoMapReaches",
                  [](PluginSettings& s) { s.spawnGrenades = {1, 0x7FFFFFFF}; },
                  {"Бонус при появлении «гранаты» не будет дан: раунд 2147483647 наступит не раньше, чем через год "
                   "на одной карте"}},
        BonusCase{"RoundWithinAYear", [](PluginSettings& s) { s.spawnMoney = {1000, 6307200}; }, {}},
        // Off: its numbers are not in the plugin.
        BonusCase{"OffBonusWarnsNothing",
                  [](PluginSettings& s) {
                      s.spawnHealth = {0, 0x7FFFFFFF};
                      s.kill.healthCap = 1000;
                  },
                  {}},
        BonusCase{"KillHealthCapOver255",
                  [](PluginSettings& s) { s.kill = {0, 0, 10, 15, 300}; },
                  {"Бонус «здоровье за убийство, не больше»: 300 больше 255, плагин даст 255"}},
        BonusCase{"HeadshotPaysLess",
                  [](PluginSettings& s) { s.kill = {300, 0, 10, 5, 100}; },
                  {"За убийство в голову денег меньше, чем за обычное: 0$ вместо 300$",
                   "За убийство в голову здоровья меньше, чем за обычное: 5 вместо 10"}}),
    [](const testing::TestParamInfo<BonusCase>& info) { return std::string(info.param.name); });
