#include "plugin_source_generator.h"

#include "design_plugin_source.h"
#include "files.h"
#include "golden.h"
#include "golden_definitions.h"
#include "pawn_literals.h"
#include "pawn_text.h"
#include "qt_printers.h"
#include "source_file_writer.h"
#include "source_lines.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include <functional>

namespace {

// Line counts are told against the untouched plugin's.
qsizetype plainLineCount()
{
    return generatePluginSource(MenuDefinition()).size();
}

QByteArray savedBytes(const SourceBuffer& lines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plugin.sma"));
    savePluginSource(lines, path);
    return fileContents(path);
}

// Lines between "else" + "{" and the closing "}" "}" of entry n's case block.
QStringList branchBody(const SourceBuffer& lines, int n)
{
    qsizetype at = lines.indexOf(QStringLiteral("case %1:").arg(n - 1));
    EXPECT_GE(at, 0);
    at = lines.indexOf(QStringLiteral("else"), at);
    EXPECT_GE(at, 0);
    at += 2; // else, {
    QStringList body;
    while (at < lines.size() && !(lines[at] == u"}" && lines.value(at + 1) == u"}"))
        body.append(lines[at++]);
    return body;
}

TEST(GeneratePluginSource, UntouchedDefinitionHasNoLinesInItsBranches)
{
    const SourceBuffer lines = generatePluginSource(MenuDefinition());
    for (int n = 1; n <= kEntryCount; ++n)
        EXPECT_TRUE(branchBody(lines, n).isEmpty()) << "entry " << n;
}

class GoldenPlugin : public testing::TestWithParam<GoldenCase> {};

// This program's form as a save writes it; the design's as its writer wrote
// it, which no part of the program does.
TEST_P(GoldenPlugin, IsWhatItsFormsWriterMakesOfItsDefinition)
{
    const GoldenCase& golden = GetParam();
    const QByteArray bytes = golden.form == PluginSourceForm::ThisProgram
                                 ? savedBytes(generatePluginSource(golden.definition))
                                 : designFileBytes(designPluginSource(golden.definition));
    expectMatchesGolden(bytes, golden.fileName());
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenPlugin, testing::ValuesIn(goldenCases()),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return goldenTestName(info.param); });

// A golden file added to tests/golden/ and not to the list, or to the list
// and not to the folder, is one no test reads and no fuzzer starts from.
TEST(GoldenFolder, HoldsTheFilesOfTheListAndNoOthers)
{
    QStringList listed;
    for (const GoldenCase& golden : goldenCases())
        listed.append(golden.fileName());
    listed.sort();
    EXPECT_EQ(goldenFolderFiles(), listed);
}

// A word the window refuses never reaches the plugin, whatever a
// definition holds.
TEST(GeneratePluginSource, LeavesOutAChatCommandItCannotRegister)
{
    for (const char* word : {"", "/vip menu", "/vip\"menu", "/vip^n", "/vip;kill"}) {
        MenuDefinition definition;
        definition.settings.chatCommand = QString::fromUtf8(word);
        EXPECT_EQ(generatePluginSource(definition), generatePluginSource(MenuDefinition())) << word;
    }
}

// A bonus's number beyond its bounds is written as the nearest bound, so the
// game's byte of HP or armour never wraps and no sum of money overflows: the
// plugin of the bounded settings, line for line.
TEST(GeneratePluginSource, WritesBonusesWithinTheirBounds)
{
    MenuDefinition beyond;
    PluginSettings& settings = beyond.settings;
    settings.spawnArmor = {1000, -4};
    settings.spawnHealth = {300, 0};
    settings.spawnGrenades = {7, 2};
    settings.spawnMoney = {kMostRuleNumber, 3};
    settings.kill = {-300, 2000000, -1, 300, 0};
    MenuDefinition bounded = beyond;
    bounded.settings.spawnArmor = {255, 1};
    bounded.settings.spawnHealth = {255, 1};
    bounded.settings.spawnGrenades = {1, 2};
    bounded.settings.spawnMoney = {999999, 3};
    bounded.settings.kill = {0, 999999, 0, 255, 1};
    EXPECT_EQ(generatePluginSource(beyond), generatePluginSource(bounded));
    const SourceBuffer lines = generatePluginSource(beyond);
    EXPECT_TRUE(lines.contains(QStringLiteral("set_user_health(id, max(get_user_health(id), 255))")));
    EXPECT_TRUE(lines.contains(QStringLiteral("if (is_user_alive(id)) vip_give_health(id, health, 1)")));
}

class AbilityLineCount : public testing::TestWithParam<int> {};

// Every ability adds its action lines, the cooldown and the reopened menu to
// its own branch and nowhere else; the lines above the handler never move,
// and only a Respawn entry's line of the menu changes (its closed test,
// RespawnEntryIsForTheDeadOnATeam).
TEST_P(AbilityLineCount, AbilityFillsOnlyItsOwnBranch)
{
    const Ability ability = abilityFromPosition(GetParam());
    MenuDefinition definition;
    definition.entries[4].ability = ability;
    const SourceBuffer lines = generatePluginSource(definition);
    const SourceBuffer plain = generatePluginSource(MenuDefinition());
    const QStringList actions = abilityActionLines(ability);

    EXPECT_EQ(lines.size(), plain.size() + actions.size() + 2);
    const QStringList cooldown = {"blockset[id][5]=ITEM5", "adminmenu(id)"};
    EXPECT_EQ(branchBody(lines, 5), actions + cooldown);
    for (int n : {1, 2, 3, 4, 6, 7, 8, 9})
        EXPECT_TRUE(branchBody(lines, n).isEmpty()) << "entry " << n;
    const qsizetype firstCase = plain.indexOf(QStringLiteral("case 0:"));
    ASSERT_GT(firstCase, 0);
    SourceBuffer above = lines.mid(0, firstCase);
    SourceBuffer plainAbove = plain.mid(0, firstCase);
    if (ability == Ability::Respawn) {
        const qsizetype entryLine = plainAbove.indexOf(menuEntryLine(plain, 5));
        ASSERT_GE(entryLine, 0);
        EXPECT_NE(above[entryLine], plainAbove[entryLine]);
        above.removeAt(entryLine);
        plainAbove.removeAt(entryLine);
    }
    EXPECT_EQ(above, plainAbove);
}

INSTANTIATE_TEST_SUITE_P(AllAbilities, AbilityLineCount, testing::Range(0, kAbilityCount));

// A Respawn entry is closed to the living and to a dead player on no team,
// in the menu and in the handler alike; every other entry is closed to the
// dead, and in the design's form a Respawn entry is too.
// The rules' lines hold each text once, and the free hours' test is no
// longer than the one without: a label that fits the entry's line without
// rules, within what 1.8.2 reads, fits with every rule too.
TEST(GeneratePluginSource, RulesMakeNoLineLongerThanTheLongestWithout)
{
    const auto longest = [](const SourceBuffer& lines) {
        qsizetype bytes = 0;
        for (const QString& line : lines)
            bytes = std::max(bytes, pluginSourceLineBytes(line).size());
        return bytes;
    };
    for (const QString& label : {QStringLiteral("AWP"), QString(150, u'w'), QStringLiteral("Ж").repeated(75)}) {
        for (const MenuDefinition& base : {MenuDefinition(), everyAbilityDefinition()}) {
            MenuDefinition definition = base;
            for (MenuEntry& entry : definition.entries)
                entry.label = label;
            const qsizetype without = longest(generatePluginSource(definition));
            definition.settings.freeHoursFrom = 22;
            definition.settings.freeHoursTo = 9;
            for (EntrySettings& rules : definition.settings.entries)
                rules = {kMostRuleNumber, kMostRuleNumber};
            EXPECT_LE(longest(generatePluginSource(definition)), without) << label.toStdString();
        }
    }
}

TEST(GeneratePluginSource, RespawnEntryIsForTheDeadOnATeam)
{
    MenuDefinition definition;
    definition.entries[4].ability = Ability::Respawn;
    definition.entries[6].ability = Ability::Money;
    const QString closedToTheDead = QStringLiteral("blockset[id][%1] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)");
    const QString closedToTheLiving = QStringLiteral("blockset[id][5] || !(get_user_flags(id) & ADMIN_LEVEL_G) || is_user_alive(id) || "
                                                     "!(CS_TEAM_T <= cs_get_user_team(id) <= CS_TEAM_CT)");
    const SourceBuffer lines = generatePluginSource(definition);
    const SourceBuffer design = designPluginSource(definition);
    for (int n = 1; n <= kEntryCount; ++n) {
        const QString test = n == 5 ? closedToTheLiving : closedToTheDead.arg(n);
        EXPECT_TRUE(menuEntryLine(lines, n).contains(u'(' + test + QStringLiteral(") ? \""))) << menuEntryLine(lines, n).toStdString();
        EXPECT_EQ(lineStartingWith(lines, QStringLiteral("if(blockset[id][%1]").arg(n)), "if(" + test + ")");
        EXPECT_EQ(lineStartingWith(design, QStringLiteral("if(blockset[id][%1]").arg(n)), "if(" + closedToTheDead.arg(n) + ")");
    }
}

TEST(GeneratePluginSource, WeaponWithoutAbilitySetsNoCooldown)
{
    MenuDefinition definition;
    definition.entries[0].weapon = QStringLiteral("weapon_scout");
    const SourceBuffer lines = generatePluginSource(definition);
    EXPECT_EQ(lines.size(), plainLineCount() + 1);
    EXPECT_EQ(branchBody(lines, 1), QStringList{R"(give_item( id, "weapon_scout"))"});
}

TEST(GeneratePluginSource, WeaponIsHandedOutAfterTheMenuReopens)
{
    MenuDefinition definition;
    definition.entries[8].ability = Ability::GravitySpeed;
    definition.entries[8].weapon = QStringLiteral("weapon_elite");
    const QStringList body = branchBody(generatePluginSource(definition), 9);
    const QStringList afterActions = {"blockset[id][9]=ITEM9", "adminmenu(id)",
                                      R"(give_item( id, "weapon_elite"))"};
    EXPECT_EQ(body, abilityActionLines(Ability::GravitySpeed) + afterActions);
}

TEST(GeneratePluginSource, RoundsTextIsTakenVerbatim)
{
    MenuDefinition definition;
    definition.entries[2].rounds = QString();
    definition.entries[3].rounds = QStringLiteral("-1.5");
    const SourceBuffer lines = generatePluginSource(definition);
    EXPECT_EQ(cooldownLine(lines, 3), QStringLiteral("#define ITEM3\t\t\t//3 пункт будет доступен через  раунд"));
    EXPECT_EQ(cooldownLine(lines, 4), QStringLiteral("#define ITEM4\t\t-1.5\t//4 пункт будет доступен через -1.5 раунд"));
}

TEST(GeneratePluginSource, NoticeWordsRoundsForEntriesTwoToNine)
{
    const SourceBuffer lines = generatePluginSource(MenuDefinition());
    const QString first = menuEntryLine(lines, 1);
    EXPECT_TRUE(first.contains(u" \\rЖдите %d раунд^n\" : \"\\r1.\\w")) << first.toStdString();
    for (int n = 2; n <= kEntryCount; ++n) {
        const QString line = menuEntryLine(lines, n);
        EXPECT_TRUE(line.contains(QStringLiteral(" \\rЖдите %d раунд(ов)^n\" : \"\\r%1.\\w").arg(n)))
            << line.toStdString();
    }
}

// Typed text stays inside its string literal in every place it is used.
TEST(GeneratePluginSource, TypedTextIsEscapedEverywhereItStands)
{
    MenuDefinition definition;
    definition.title = QStringLiteral("VIP 100%\n\"best\"");
    definition.entries[0].label = QStringLiteral("Say \"hi\"^");
    definition.entries[0].weapon = QStringLiteral("weapon_\"x\"%");
    const SourceBuffer lines = generatePluginSource(definition);

    EXPECT_EQ(lines.size(), plainLineCount() + 1);
    EXPECT_EQ(menuTitleLine(lines), QStringLiteral("len = formatex(menu[len], charsmax(menu) - len,  \"VIP 100%%^n^\"best^\"^n^n\");"));
    const QString entry = menuEntryLine(lines, 1);
    EXPECT_EQ(entry.count(QStringLiteral("Say ^\"hi^\"^^")), 2) << entry.toStdString();
    EXPECT_EQ(branchBody(lines, 1), QStringList{R"(give_item( id, "weapon_^"x^"%"))"});
}

TEST(GeneratePluginSource, LineBreaksInRoundsNeverSplitALine)
{
    MenuDefinition definition;
    definition.entries[0].rounds = QStringLiteral("1\r\n2");
    const SourceBuffer lines = generatePluginSource(definition);
    EXPECT_EQ(lines.size(), plainLineCount());
    EXPECT_EQ(cooldownLine(lines, 1), QStringLiteral("#define ITEM1\t\t1  2\t//1 пункт будет доступен через 1  2 раунд"));
}

struct RoundsCase {
    const char* name;
    QString typed;
    QString written;
};

void PrintTo(const RoundsCase& c, std::ostream* os) { *os << c.name; }

class RoundsInCode : public testing::TestWithParam<RoundsCase> {};

// The rounds text stands in code, where no escape exists: what would open a
// string literal or a comment there becomes a space, everything else stays.
TEST_P(RoundsInCode, NeverOpensAStringOrAComment)
{
    MenuDefinition definition;
    definition.entries[0].rounds = GetParam().typed;
    const SourceBuffer lines = generatePluginSource(definition);
    const QString written = GetParam().written;
    const QString cooldown = cooldownLine(lines, 1);
    EXPECT_EQ(cooldown, QStringLiteral("#define ITEM1\t\t%1\t//1 пункт будет доступен через %1 раунд").arg(written));
    EXPECT_EQ(pawnLineEnd(cooldown), PawnLineEnd::Code);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RoundsInCode,
    testing::Values(RoundsCase{"Quote", "5\"", "5 "},
                    RoundsCase{"EscapedQuote", "^\"x", "^ x"},
                    RoundsCase{"CommentOpener", "1/*2", "1/ 2"},
                    RoundsCase{"Nul", QStringLiteral("1\0 2"), "1  2"},
                    RoundsCase{"CommentOpenerAfterSlashes", "//*", "// "},
                    RoundsCase{"CommentCloserKept", "2*/", "2*/"},
                    RoundsCase{"LineCommentKept", "3//x", "3//x"}),
    [](const testing::TestParamInfo<RoundsCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct AmountCase {
    const char* name;
    Ability ability;
    std::function<void(EntrySettings&)> change;
    // Entry 3's action lines, before its cooldown.
    QStringList actions;
    // Lines the hooks hold instead of the design's speed.
    bool speedKept = false;
    bool moneyCapped = false;
};

void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.name; }

class AmountLines : public testing::TestWithParam<AmountCase> {};

QStringList speedLines(const char* gravity, const char* speed)
{
    const QString s = QString::fromLatin1(speed);
    return {QStringLiteral("set_user_gravity(id, %1)").arg(QLatin1String(gravity)),
            QStringLiteral("set_user_maxspeed(id, %1.0)").arg(s),
            QStringLiteral("client_cmd(id,\"cl_forwardspeed %1\") //снятия ограничения у игрока").arg(s),
            QStringLiteral("client_cmd(id,\"cl_backspeed %1\")    //снятия ограничения у игрока").arg(s),
            QStringLiteral("client_cmd(id,\"cl_sidespeed %1\")    //снятия ограничения у игрока").arg(s),
            QStringLiteral("adminpeed[id] = true;")};
}

// An amount stands in its ability's lines as the game takes it: money other
// than the design's is added and capped, a float is written with a point and
// a digit after it whatever the locale, and a number past its range is its
// range's end. The speed a player keeps is his entry's, in both hooks.
TEST_P(AmountLines, StandInTheActionsOfTheirAbility)
{
    const AmountCase& c = GetParam();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    MenuDefinition definition;
    definition.entries[2].ability = c.ability;
    c.change(definition.settings.entries[2]);
    const SourceBuffer lines = generatePluginSource(definition);
    QLocale::setDefault(before);

    const QStringList cooldown = {"blockset[id][3]=ITEM3", "adminmenu(id)"};
    EXPECT_EQ(branchBody(lines, 3), c.actions + cooldown);
    const QString kept = QStringLiteral("set_user_maxspeed(id, vipspeed[id])");
    EXPECT_EQ(lines.count(kept), c.speedKept ? 2 : 0);
    const QString design = QStringLiteral("set_user_maxspeed(id, 400.0)");
    EXPECT_EQ(lines.count(design), (c.speedKept ? 0 : 2) + c.actions.count(design));
    EXPECT_EQ(lines.contains(QStringLiteral("new Float:vipspeed[33]")), c.speedKept);
    EXPECT_EQ(lines.contains(QStringLiteral("stock vip_money_cap()")), c.moneyCapped);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, AmountLines,
    testing::Values(
        AmountCase{"DesignMoneySets", Ability::Money, [](EntrySettings&) {}, {"cs_set_user_money(id, 16000)"}},
        AmountCase{"OtherMoneyAdds", Ability::Money, [](EntrySettings& e) { e.money = 5000; },
                   {"cs_set_user_money(id, min(cs_get_user_money(id) + 5000, vip_money_cap()))"}, false, true},
        AmountCase{"MoneyPastTheCapIsTheDesigns", Ability::Money, [](EntrySettings& e) { e.money = 16001; },
                   {"cs_set_user_money(id, 16000)"}},
        AmountCase{"NoMoneyIsTheLeast", Ability::Money, [](EntrySettings& e) { e.money = -5; },
                   {"cs_set_user_money(id, min(cs_get_user_money(id) + 1, vip_money_cap()))"}, false, true},
        AmountCase{"HealthAndArmour", Ability::HealthArmor,
                   [](EntrySettings& e) {
                       e.health = 100;
                       e.armor = 0;
                   },
                   {"set_user_health(id, 100)", "set_user_armor( id, 0)"}},
        AmountCase{"HealthPastItsRange", Ability::HealthArmor,
                   [](EntrySettings& e) {
                       e.health = 0;
                       e.armor = 100000;
                   },
                   {"set_user_health(id, 1)", "set_user_armor( id, 1000)"}},
        AmountCase{"GravityWithAPoint", Ability::GravitySpeed, [](EntrySettings& e) { e.gravityHundredths = 50; },
                   speedLines("0.5", "400")},
        AmountCase{"GravityOfHundredths", Ability::GravitySpeed, [](EntrySettings& e) { e.gravityHundredths = 5; },
                   speedLines("0.05", "400")},
        AmountCase{"WholeGravity", Ability::GravitySpeed, [](EntrySettings& e) { e.gravityHundredths = 100; },
                   speedLines("1.0", "400")},
        AmountCase{"GravityPastItsRange", Ability::GravitySpeed,
                   [](EntrySettings& e) { e.gravityHundredths = 250; }, speedLines("1.0", "400")},
        AmountCase{"SpeedKept", Ability::GravitySpeed, [](EntrySettings& e) { e.speed = 320; },
                   speedLines("0.3", "320") + QStringList{"vipspeed[id] = 320.0"}, true},
        AmountCase{"OtherAbilitysAmountsWrittenNowhere", Ability::Grenades,
                   [](EntrySettings& e) {
                       e.money = 5;
                       e.speed = 5;
                       e.health = 500;
                   },
                   abilityActionLines(Ability::Grenades)}),
    [](const testing::TestParamInfo<AmountCase>& info) { return std::string(info.param.name); });

// One entry's own speed makes every entry of "Гравитация и Скорость" keep
// its speed for the player, the design's 400 too.
TEST(GeneratePluginSource, EveryEntryOfSpeedKeepsItsOwnOnceOneDiffers)
{
    MenuDefinition definition;
    definition.entries[0].ability = Ability::GravitySpeed;
    definition.entries[5].ability = Ability::GravitySpeed;
    definition.settings.entries[5].speed = 250;
    const SourceBuffer lines = generatePluginSource(definition);
    EXPECT_EQ(branchBody(lines, 1).value(6), u"vipspeed[id] = 400.0");
    EXPECT_EQ(branchBody(lines, 6).value(6), u"vipspeed[id] = 250.0");
}

} // namespace
