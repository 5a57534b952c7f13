#include "in_game_menu.h"

#include "amxrun.h"
#include "golden_definitions.h"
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

// Both forms of the menu, as a VIP meets them: alive on a team with the
// access flag, open the menu (every entry available), use every entry with
// an ability (each Respawn entry dead, which brings him back), then die,
// move to the spectators and open the menu (the longest form, every entry
// closed, Respawn entries whose cooldown is 0 too).
QStringList bothFormsEvents(const MenuDefinition& definition)
{
    QStringList events{flagsEvent(1, definition.settings.accessFlag), "team 1 1", "alive 1 1", "cmd 1 adminmenu"};
    for (int i = 0; i < kEntryCount; ++i) {
        const Ability ability = definition.entries[i].ability;
        if (ability == Ability::Respawn)
            events << "alive 1 0";
        if (ability != Ability::AbilityNone)
            events << "cmd 1 adminmenu" << QStringLiteral("menu 1 %1").arg(i);
    }
    events << "alive 1 0" << "team 1 3" << "cmd 1 adminmenu";
    return events;
}

class InGameMenuInTheVm : public testing::TestWithParam<VmCase> {};

// The first menu shown is the available form, the last the longest; the
// count is the length of the longest, and each text is what show_menu got.
TEST_P(InGameMenuInTheVm, TextOfEachStateIsWhatShowMenuGets)
{
    const std::optional<AmxxToolchain> toolchain = amxxToolchainForTest();
    if (!toolchain)
        return;

    MenuDefinition definition;
    GetParam().change(definition);
    const AmxrunResult result = runPlugin(*toolchain, generatePluginSource(definition), bothFormsEvents(definition));
    ASSERT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
    ASSERT_GE(result.menuTexts.size(), 2) << result.log.toStdString();
    EXPECT_EQ(inGameMenuBytes(definition), result.menuLengths.last()) << result.log.toStdString();
    EXPECT_EQ(inGameMenuText(definition, InGameMenuState::EveryEntryAvailable), result.menuTexts.first())
        << result.log.toStdString();
    EXPECT_EQ(inGameMenuText(definition, InGameMenuState::EveryEntryClosed), result.menuTexts.last())
        << result.log.toStdString();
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
               }}})),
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
            runPlugin(*toolchain, generatePluginSource(definition), bothFormsEvents(definition));
        ASSERT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
        ASSERT_FALSE(result.menuTexts.isEmpty()) << result.log.toStdString();
        EXPECT_EQ(inGameMenuText(definition, InGameMenuState::EveryEntryClosed), result.menuTexts.last())
            << result.log.toStdString();
        EXPECT_LT(inGameMenuBytes(definition), result.menuLengths.last()) << result.log.toStdString();
    }
}

} // namespace
