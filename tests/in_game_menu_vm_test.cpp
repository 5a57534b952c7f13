#include "in_game_menu.h"

#include "amxrun.h"
#include "golden_definitions.h"
#include "pawn_text.h"
#include "plugin_source_generator.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

struct VmCase {
    std::string name;
    std::function<void(MenuDefinition&)> change;
    // Whether the player can reach EveryEntryTaken: not where an entry opens
    // from a round the plugin is not played to.
    bool everyEntryTakenReached = true;
};

// The definitions of the golden plugins, then `others`.
std::vector<VmCase> withTheGoldenDefinitions(std::initializer_list<VmCase> others)
{
    std::vector<VmCase> cases;
    for (const GoldenCase& golden : goldenCasesOfThisProgram())
        cases.push_back({goldenTestName(golden), [definition = golden.definition](MenuDefinition& d) { d = definition; }});
    cases.insert(cases.end(), others);
    return cases;
}

void PrintTo(const VmCase& c, std::ostream* os) { *os << c.name; }

void setLabels(MenuDefinition& definition, const QString& label)
{
    for (MenuEntry& entry : definition.entries)
        entry.label = label;
}

// The rounds the VM plays the plugin to: the first, and then up to the
// latest an entry opens from, if it is not far.
constexpr int kRoundsPlayed = 20;

int openingRound(const MenuDefinition& definition)
{
    int round = 1;
    for (const EntrySettings& rules : definition.settings.entries)
        if (rules.fromRound <= kRoundsPlayed)
            round = std::max(round, rules.fromRound);
    return round;
}

// Player 1 on the terrorists' team, alive, with the menu's access flag, and
// the game's new rounds up to `rounds`.
QStringList vipInRound(const MenuDefinition& definition, int rounds)
{
    QStringList events{flagsEvent(1, definition.settings.accessFlag), "team 1 1", "alive 1 1"};
    for (int round = 1; round <= rounds; ++round)
        events << "event HLTV 0 0 0";
    return events;
}

// Player 1 takes entry i from the menu, dead for a Respawn entry, which
// brings him back.
QStringList take(const MenuDefinition& definition, int i)
{
    QStringList events;
    if (definition.entries[i].ability == Ability::Respawn)
        events << "alive 1 0";
    return events << "cmd 1 adminmenu" << QStringLiteral("menu 1 %1").arg(i);
}

bool takes(const MenuDefinition& definition, int i)
{
    const MenuEntry& entry = definition.entries[i];
    return entry.ability != Ability::AbilityNone || entry.weapon || definition.settings.entries[i].usesPerMap > 0;
}

// The available form and then the one after everything is taken, as a VIP
// meets them: he opens the menu in the first round (every entry available,
// but those that open later); the rounds go on to the latest an entry opens
// from; he takes each entry with a limit a map all but once, the rounds of
// its cooldown passing after each; then, in one round, every entry, Respawn
// entries first, and opens the menu.
QStringList availableThenTakenEvents(const MenuDefinition& definition)
{
    QStringList events = vipInRound(definition, 1) << "cmd 1 adminmenu";
    for (int round = 2; round <= openingRound(definition); ++round)
        events << "event HLTV 0 0 0";
    for (int i = 0; i < kEntryCount; ++i) {
        const qint32 cooldown = definition.entries[i].ability == Ability::AbilityNone
                                    ? 0
                                    : std::clamp(readPawnRoundCount(definition.entries[i].rounds).cell, 0, 20);
        for (int use = 1; use < definition.settings.entries[i].usesPerMap; ++use) {
            events << take(definition, i);
            for (int round = 0; round < cooldown; ++round)
                events << "round";
        }
    }
    for (const bool respawns : {true, false})
        for (int i = 0; i < kEntryCount; ++i)
            if (takes(definition, i) && (definition.entries[i].ability == Ability::Respawn) == respawns)
                events << take(definition, i);
    return events << "cmd 1 adminmenu";
}

// The longest form, as a VIP meets it: in the latest round an entry opens
// from, he uses each entry with an ability that a use leaves open for later
// (each Respawn entry dead, which brings him back), then dies, moves to the
// spectators and opens the menu: every entry closed, Respawn entries whose
// cooldown is 0 too, those taken with their cooldown and the others with 0.
QStringList longestFormEvents(const MenuDefinition& definition)
{
    QStringList events = vipInRound(definition, openingRound(definition));
    for (int i = 0; i < kEntryCount; ++i)
        if (definition.entries[i].ability != Ability::AbilityNone && definition.settings.entries[i].usesPerMap != 1)
            events << take(definition, i);
    return events << "alive 1 0" << "team 1 3" << "cmd 1 adminmenu";
}

class InGameMenuInTheVm : public testing::TestWithParam<VmCase> {};

// The first menu shown is the available form, the last the longest, and
// the one after everything is taken between them; the count is the length
// of the longest, and each text is what show_menu got.
TEST_P(InGameMenuInTheVm, TextOfEachStateIsWhatShowMenuGets)
{
    const std::optional<AmxxToolchain> toolchain = amxxToolchainForTest();
    if (!toolchain)
        return;

    MenuDefinition definition;
    GetParam().change(definition);
    const SourceBuffer source = generatePluginSource(definition);
    const AmxrunResult available = runPlugin(*toolchain, source, availableThenTakenEvents(definition));
    ASSERT_TRUE(available.failure.isEmpty()) << available.failure.toStdString();
    ASSERT_GE(available.menuTexts.size(), 2) << available.log.toStdString();
    EXPECT_EQ(inGameMenuText(definition, InGameMenuState::EveryEntryAvailable), available.menuTexts.first())
        << available.log.toStdString();
    if (GetParam().everyEntryTakenReached) {
        EXPECT_EQ(inGameMenuText(definition, InGameMenuState::EveryEntryTaken), available.menuTexts.last())
            << available.log.toStdString();
    }

    const AmxrunResult longest = runPlugin(*toolchain, source, longestFormEvents(definition));
    ASSERT_TRUE(longest.failure.isEmpty()) << longest.failure.toStdString();
    ASSERT_GE(longest.menuTexts.size(), 1) << longest.log.toStdString();
    EXPECT_EQ(inGameMenuBytes(definition), longest.menuLengths.last()) << longest.log.toStdString();
    EXPECT_EQ(inGameMenuText(definition, InGameMenuState::EveryEntryClosed), longest.menuTexts.last())
        << longest.log.toStdString();
}

const QString kCyrillicTen = QStringLiteral("Бронежилет");

INSTANTIATE_TEST_SUITE_P(
    Definitions, InGameMenuInTheVm,
    testing::ValuesIn(withTheGoldenDefinitions({
        VmCase{"CyrillicPastTheLimit",
               [](MenuDefinition& d) {
                   d.title = QStringLiteral("Меню сервера");
                   setLabels(d, kCyrillicTen);
               }},
        VmCase{"Escapes",
               [](MenuDefinition& d) {
                   const QString labels[] = {"a^nb",      "^\"VIP^\"", "^^ и ^'", "^x41;^x42",  "^65;6^t",
                                             "до^0;после", "^x410;",   "a\ab",    "\\r\\y\\w\\d"};
                   for (int i = 0; i < kEntryCount; ++i)
                       d.entries[i].label = labels[i];
                   d.title = QStringLiteral("Say \"hi\"\nnext");
               }},
        // Each cut at the last whole character or escape within what a
        // line of 1.8.2 holds: what the model shows is what the plugin
        // holds.
        VmCase{"TextsCutToALine",
               [](MenuDefinition& d) {
                   const QString labels[] = {QString(1000, u'x'),       QString(500, u'Ж'),
                                             QStringLiteral("^x41;").repeated(200), QString(500, u'%'),
                                             QStringLiteral("😀").repeated(200), QStringLiteral("a^n").repeated(300),
                                             QStringLiteral("\\y").repeated(300), QStringLiteral("x😀").repeated(200),
                                             QStringLiteral("\"").repeated(300)};
                   for (int i = 0; i < kEntryCount; ++i)
                       d.entries[i].label = labels[i];
                   d.title = QStringLiteral("Ж%").repeated(300);
               }},
        VmCase{"Percent",
               [](MenuDefinition& d) {
                   d.title = QStringLiteral("100%");
                   d.entries[0].label = QStringLiteral("%d %s %");
                   d.entries[1].label = QStringLiteral("50%%");
                   d.entries[2].ability = Ability::Money;
                   d.entries[2].label = QStringLiteral("%");
                   d.entries[2].rounds = QStringLiteral(" 12 ");
               }},
        VmCase{"RoundCounts",
               [](MenuDefinition& d) {
                   const char* rounds[] = {"0", "9", "10", "99", "77", "-1", "007", "4294967306", "2147483648"};
                   for (int i = 0; i < kEntryCount; ++i) {
                       d.entries[i].ability = abilityFromPosition(i);
                       d.entries[i].rounds = QString::fromLatin1(rounds[i]);
                   }
                   d.entries[4].ability = Ability::AbilityNone;
               }},
        // Closed to the living VIP with 0, and in the longest form with
        // their cooldown, 0 among them.
        VmCase{"RespawnEntries",
               [](MenuDefinition& d) {
                   d.entries[0] = {QStringLiteral("Ещё раз"), Ability::Respawn, std::nullopt, QStringLiteral("0")};
                   d.entries[3] = {QStringLiteral("Назад"), Ability::Respawn, std::nullopt, QStringLiteral("3")};
                   d.entries[5].ability = Ability::Money;
                   d.entries[5].rounds = QStringLiteral("2");
                   d.entries[8] = {QStringLiteral("В бой"), Ability::Respawn, std::nullopt, QStringLiteral("-2")};
               }},
        // Numbers the compilers read beyond plain decimal digits.
        VmCase{"RoundCountsInOtherNotations",
               [](MenuDefinition& d) {
                   const char* rounds[] = {"0x10", "- 0x10", "1_000", "0b1_01", "0xFFFFFFFF",
                                           "0x1_0000_0010", "0x", "7_", "0b"};
                   for (int i = 0; i < kEntryCount; ++i) {
                       d.entries[i].ability = Ability::Money;
                       d.entries[i].rounds = QString::fromLatin1(rounds[i]);
                   }
               }},
        // The buffer fills inside the title: at 1023 bytes a two-byte letter
        // is cut in half, and formatex takes its first byte back.
        VmCase{"TitleFillsTheBufferMidLetter",
               [](MenuDefinition& d) { d.title = QStringLiteral("Ж").repeated(600); }},
        VmCase{"TitleFillsTheBufferOnALetterEnd",
               [](MenuDefinition& d) { d.title = QStringLiteral("x") + QStringLiteral("Ж").repeated(600); }},
        // 1016 bytes before "\r0.\yВыход": the buffer ends after the first
        // byte of its "В", which formatex takes back.
        VmCase{"ExitFillsTheBufferMidLetter",
               [](MenuDefinition& d) { d.title = QStringLiteral("x").repeated(561); }},
        VmCase{"LabelsFillTheBuffer",
               [](MenuDefinition& d) {
                   setLabels(d, QStringLiteral("Ж").repeated(60));
                   d.entries[4].label = QStringLiteral("€😀").repeated(40);
               }},
        VmCase{"FourByteCharacterAtTheCut",
               [](MenuDefinition& d) {
                   d.title = QStringLiteral("ab") + QStringLiteral("😀").repeated(300);
               }},
        VmCase{"RoundsFigureAtTheCut",
               [](MenuDefinition& d) {
                   d.title = QStringLiteral("t").repeated(990);
                   d.entries[0].ability = Ability::Money;
                   d.entries[0].rounds = QStringLiteral("123456789");
                   d.entries[0].label = QString();
               }},
        // Every notice of the rules in each form: entries that open later,
        // that a map gives once or more, with and without an ability, a
        // cooldown or a weapon, Respawn among them, and entries left out.
        VmCase{"EveryNotice",
               [](MenuDefinition& d) {
                   d.entries[0] = {QStringLiteral("Ещё раз"), Ability::Respawn, std::nullopt, QStringLiteral("2")};
                   d.settings.entries[0].usesPerMap = 2;
                   d.entries[1] = {QStringLiteral("Деньги"), Ability::Money, std::nullopt, QStringLiteral("3")};
                   d.settings.entries[1].fromRound = 2;
                   d.entries[2] = {QStringLiteral("Гранаты"), Ability::Grenades, std::nullopt, QStringLiteral("10")};
                   d.settings.entries[2] = {4, 1};
                   d.entries[3].weapon = QStringLiteral("weapon_awp");
                   d.settings.entries[3].usesPerMap = 3;
                   d.settings.entries[4].fromRound = 5;
                   d.entries[5] = {QStringLiteral("Бог"), Ability::GodMode, std::nullopt, QStringLiteral("-1")};
                   d.settings.entries[5].usesPerMap = 2;
                   d.entries[6].label.clear();
                   d.entries[6].ability = Ability::Glow;
                   d.entries[7].label.clear();
                   d.settings.entries[8] = {1, 1};
                   d.settings.leaveOutEmptyEntries = true;
               }},
        // The notices' formats hold the label escaped as the others do.
        VmCase{"NoticesOfEscapedLabels",
               [](MenuDefinition& d) {
                   const QString labels[] = {"100%", "%d %s", "^x41;^65", "a^nb", "^\"VIP^\"",
                                             "до^0;после", "^^ и ^'", "\\y\\r", "%%"};
                   for (int i = 0; i < kEntryCount; ++i) {
                       d.entries[i] = {labels[i], Ability::Money, std::nullopt, QStringLiteral("1")};
                       d.settings.entries[i] = {i % 2 == 0 ? 2 : 0, i % 2 == 0 ? 0 : 1};
                   }
               }},
        // In the longest form the first entry's notice of a round far away
        // is longer than its "Ждите 1 раунд", which has no "(ов)"; the
        // others' is shorter, once they are open, than "Ждите 0 раунд(ов)".
        VmCase{"RoundNoticeLongerThanTheCooldown",
               [](MenuDefinition& d) {
                   d.entries[0] = {QStringLiteral("AWP"), Ability::Money, QStringLiteral("weapon_awp"),
                                   QStringLiteral("1")};
                   d.settings.entries[0].fromRound = 123456789;
                   d.entries[1].ability = Ability::Money;
                   d.settings.entries[1].fromRound = 15;
               },
               false}})),
    [](const testing::TestParamInfo<VmCase>& info) { return info.param.name; });

// The server keeps the cell 256 in the buffer and cuts it to a zero byte when
// it reads the text, so the menu the player gets ends there.
TEST(InGameMenuInTheVm, CellOfAMultipleOf256EndsTheMenu)
{
    const std::optional<AmxxToolchain> toolchain = amxxToolchainForTest();
    if (!toolchain)
        return;

    for (const QString& label : {QStringLiteral("до^256после"), QStringLiteral("^x100;")}) {
        MenuDefinition definition;
        definition.entries[2].label = label;
        const AmxrunResult result =
            runPlugin(*toolchain, generatePluginSource(definition), longestFormEvents(definition));
        ASSERT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
        ASSERT_FALSE(result.menuTexts.isEmpty()) << result.log.toStdString();
        EXPECT_EQ(inGameMenuText(definition, InGameMenuState::EveryEntryClosed), result.menuTexts.last())
            << result.log.toStdString();
        EXPECT_LT(inGameMenuBytes(definition), result.menuLengths.last()) << result.log.toStdString();
    }
}

} // namespace
