// What a generated plugin does on a server, played in AMX Mod X's own Pawn
// machine: the natives it calls, with their arguments and in order, and the
// menus it shows.

#include "amxrun.h"
#include "golden.h"
#include "plugin_source_generator.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <iterator>
#include <map>
#include <vector>

namespace {

struct Scenario {
    std::string name;
    std::function<void(MenuDefinition&)> change;
    // Played first and not checked: who the player is, and an open menu.
    QStringList setup;
    // Played next; their part of the log is the transcript.
    QStringList played;
    QStringList transcript;
    // Every menu shown while `played` runs, in order.
    QStringList menus;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

const QStringList kVip = {"flags 1 262144", "alive 1 1"};
const QStringList kVipWithTheMenu = kVip + QStringList{"cmd 1 adminmenu"};
// A Respawn entry is for him: dead, on the terrorists' team.
const QStringList kDeadVipWithTheMenu = {"flags 1 262144", "team 1 1", "cmd 1 adminmenu"};

// The plugin's own work, one line per public entered or left and per native
// called, with the arguments as amxrun logs them. Left out: what a native
// returned (stubs make it up), the calls that only build the menu's text,
// test whether an entry is closed (the clock's hour among them), walk the
// players or keep their cooldowns and uses by SteamID (the menus are compared
// whole, and what an entry does shows whether it was open and what was
// kept), and amxrun's notes.
QStringList transcript(const QString& log, qsizetype events)
{
    static const QRegularExpression textBuilders(QStringLiteral(
        R"(^(formatex|get_user_flags|is_user_alive|cs_get_user_team|get_maxplayers|is_user_connected|get_time|)"
        R"(str_to_num|get_user_authid|contain|TrieGetArray|TrieSetArray)\()"));
    static const QRegularExpression returned(QStringLiteral(R"(^(\w+\(.*\)) = [^=]*$)"));
    static const QRegularExpression menuText(QStringLiteral(R"(<menu text, \d+ bytes>)"));
    QStringList sections = log.split(QStringLiteral("\n>>> "));
    QStringList lines;
    for (const QString& section : sections.mid(sections.size() - events)) {
        const QStringList sectionLines = section.split(u'\n');
        lines.append(QStringLiteral(">>> ") + sectionLines.front());
        for (QString line : sectionLines.mid(1)) {
            if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u' ') || textBuilders.match(line).hasMatch())
                continue;
            if (!line.startsWith(QStringLiteral("<- ")))
                line.replace(returned, QStringLiteral("\\1"));
            lines.append(line.replace(menuText, QStringLiteral("<menu>")));
        }
    }
    return lines;
}

QString openLine(int n)
{
    return QStringLiteral("\\r%1.\\wПункт %1").arg(n);
}

QString lockedLine(int n, qint64 wait)
{
    return QStringLiteral("\\r%1.\\dПункт %1 \\rЖдите %2 %3").arg(n).arg(wait).arg(n == 1 ? "раунд" : "раунд(ов)");
}

// The menu of the untouched title and labels: every entry open but those
// given.
QString menu(const std::map<int, QString>& lines = {})
{
    QString text = QStringLiteral("Название випменю\n\n");
    for (int n = 1; n <= kEntryCount; ++n)
        text += (lines.count(n) ? lines.at(n) : openLine(n)) + u'\n';
    return text + QStringLiteral("\\r0.\\yВыход");
}

QString everyEntryLocked()
{
    std::map<int, QString> lines;
    for (int n = 1; n <= kEntryCount; ++n)
        lines[n] = lockedLine(n, 0);
    return menu(lines);
}

const QString kShowMenu = QStringLiteral(R"(show_menu(1, 0x3FF, <menu>, -1, "Menu"))");

QStringList choose(int key, const QStringList& calls)
{
    return QStringList{QStringLiteral(">>> menu 1 %1").arg(key), QStringLiteral("-> MenuFunc(1, %1, 0)").arg(key)} +
           calls + QStringList{QStringLiteral("<- MenuFunc = 0")};
}

const QStringList kOpenMenu = {">>> cmd 1 adminmenu", "-> AdminMenuCommand(1, -1, 0)", kShowMenu,
                               "<- AdminMenuCommand = 1"};
// The countdown, then the task that gives the speed back once the game has
// reset every player's speed at the end of the freeze.
const QStringList kRoundStart = {">>> round", "-> RoundStart()", R"(set_task(0.1, "SpeedAfterFreeze", 0, "", 0, "", 0))",
                                 "<- RoundStart = 0"};

// A chat line the plugin registered as its command `cid` (adminmenu is 0,
// then say and say_team): the menu, and the line handled.
QStringList chatOpensMenu(const QString& line, int cid)
{
    return {">>> cmd 1 " + line, QStringLiteral("-> AdminMenuCommand(1, -1, %1)").arg(cid), kShowMenu,
            "<- AdminMenuCommand = 1"};
}

const QStringList kMoney = {"cs_set_user_money(1, 16000, 1)"};

std::function<void(MenuDefinition&)> moneyInEntry2(const char* rounds)
{
    return [rounds](MenuDefinition& d) {
        d.entries[1].ability = Ability::Money;
        d.entries[1].rounds = QString::fromUtf8(rounds);
    };
}

QStringList weaponChange(bool speedMarked)
{
    return QStringList{">>> event CurWeapon 1", "-> WeaponChange(1)"} +
           (speedMarked ? QStringList{"set_user_maxspeed(1, 400.0)"} : QStringList{}) +
           QStringList{"<- WeaponChange = 0"};
}

// The new-round event, which starts the freeze; "round" ends it.
const QStringList kNewRound = {">>> event HLTV 0", "-> NewRound(0)", "<- NewRound = 0"};
// The task RoundStart sets, run as the server runs it a moment later.
QStringList speedAfterFreeze(bool speedMarked)
{
    return QStringList{">>> call SpeedAfterFreeze", "-> SpeedAfterFreeze()"} +
           (speedMarked ? QStringList{"set_user_maxspeed(1, 400.0)"} : QStringList{}) +
           QStringList{"<- SpeedAfterFreeze = 0"};
}

std::function<void(MenuDefinition&)> gravitySpeedInEntry4()
{
    return [](MenuDefinition& d) { d.entries[3].ability = Ability::GravitySpeed; };
}

const QStringList kGravitySpeed = {"set_user_gravity(1, 0.3)", "set_user_maxspeed(1, 400.0)",
                                   R"(client_cmd(1, "cl_forwardspeed 400"))", R"(client_cmd(1, "cl_backspeed 400"))",
                                   R"(client_cmd(1, "cl_sidespeed 400"))"};

const QStringList kRespawn = {"ExecuteHam(98, 1)"};

// Each ability in entry 5, locking it for 2 rounds, with a weapon, taken by
// the VIP it is for: the ability's calls, then the menu again (to a player
// who is alive, a Respawn entry being among the living's), then the weapon.
std::vector<Scenario> abilityScenarios()
{
    struct AbilityCalls {
        const char* name;
        Ability ability;
        QStringList calls;
        QStringList setup = kVipWithTheMenu;
    };
    const AbilityCalls table[] = {
        {"Respawn", Ability::Respawn, kRespawn, kDeadVipWithTheMenu},
        {"Money", Ability::Money, kMoney},
        {"Grenades",
         Ability::Grenades,
         {R"(give_item(1, "weapon_hegrenade"))", R"(give_item(1, "weapon_flashbang"))",
          R"(give_item(1, "weapon_smokegrenade"))"}},
        {"GravitySpeed", Ability::GravitySpeed, kGravitySpeed},
        {"HealthArmor", Ability::HealthArmor, {"set_user_health(1, 255)", "set_user_armor(1, 255)"}},
        {"Glow", Ability::Glow, {"set_user_rendering(1, 19, 0, 255, 0, 0, 25)"}},
        {"Noclip", Ability::Noclip, {"set_user_noclip(1, 1)"}},
        {"GodMode", Ability::GodMode, {"set_user_godmode(1, 1)"}},
        {"SilentSteps", Ability::SilentSteps, {"set_user_footsteps(1, 1)"}},
    };
    static_assert(std::size(table) == kAbilityCount);
    std::vector<Scenario> scenarios;
    for (const auto& [name, ability, abilityCalls, setup] : table) {
        scenarios.push_back(
            {std::string(name) + "CallsThenMenuThenWeapon",
             [ability = ability](MenuDefinition& d) {
                 d.entries[4].ability = ability;
                 d.entries[4].weapon = QStringLiteral("weapon_scout");
                 d.entries[4].rounds = QStringLiteral("2");
             },
             setup,
             {"menu 1 4"},
             choose(4, abilityCalls + QStringList{kShowMenu, R"(give_item(1, "weapon_scout"))"}),
             {menu({{5, lockedLine(5, 2)}})}});
    }
    return scenarios;
}

// Respawn in entry 5, for 2 rounds, and who can take it: a dead VIP on
// either team. The others get the menu again, as it stands for them.
std::vector<Scenario> respawnScenarios()
{
    const auto respawnInEntry5 = [](MenuDefinition& d) {
        d.entries[4].ability = Ability::Respawn;
        d.entries[4].rounds = QStringLiteral("2");
    };
    const QString respawnClosedFor0 = lockedLine(5, 0);
    std::map<int, QString> deadVip;
    for (int n = 1; n <= kEntryCount; ++n)
        deadVip[n] = lockedLine(n, 0);
    deadVip.erase(5);
    struct Row {
        const char* name;
        QStringList setup;
        bool takes;
        QString menuBefore;
    };
    const Row table[] = {
        {"DeadTerroristVipRespawns", {"flags 1 262144", "team 1 1"}, true, menu(deadVip)},
        {"DeadCounterTerroristVipRespawns", {"flags 1 262144", "team 1 2"}, true, menu(deadVip)},
        {"LivingVipCannotRespawn", {"flags 1 262144", "team 1 1", "alive 1 1"}, false, menu({{5, respawnClosedFor0}})},
        {"DeadSpectatorVipCannotRespawn", {"flags 1 262144", "team 1 3"}, false, everyEntryLocked()},
        {"DeadUnassignedVipCannotRespawn", {"flags 1 262144", "team 1 0"}, false, everyEntryLocked()},
        {"DeadPlayerWithoutTheFlagCannotRespawn", {"team 1 1"}, false, everyEntryLocked()},
    };
    std::vector<Scenario> scenarios;
    for (const Row& row : table) {
        // Open, then taken: alive and locked for 2 rounds. Closed: the same
        // menu again.
        const QString after = row.takes ? menu({{5, lockedLine(5, 2)}}) : row.menuBefore;
        scenarios.push_back({row.name, respawnInEntry5, row.setup, {"cmd 1 adminmenu", "menu 1 4"},
                             kOpenMenu + choose(4, (row.takes ? kRespawn : QStringList{}) + QStringList{kShowMenu}),
                             {row.menuBefore, after}});
    }
    // Killed again in the round he came back: the cooldown keeps it closed.
    std::map<int, QString> inCooldown = deadVip;
    inCooldown[5] = lockedLine(5, 2);
    scenarios.push_back({"DeadVipInCooldownCannotRespawn", respawnInEntry5,
                         kDeadVipWithTheMenu + QStringList{"menu 1 4"},
                         {"kill 0 1", "cmd 1 adminmenu", "menu 1 4"},
                         QStringList{">>> kill 0 1", "-> killnoob(1, 0, 0)", "<- killnoob = 0"} + kOpenMenu +
                             choose(4, {kShowMenu}),
                         {menu(inCooldown), menu(inCooldown)}});
    return scenarios;
}

std::vector<Scenario> scenarios()
{
    std::vector<Scenario> all = abilityScenarios();
    const std::vector<Scenario> respawn = respawnScenarios();
    all.insert(all.end(), respawn.begin(), respawn.end());
    const std::vector<Scenario> rows = {
        {"LockOfThreeRoundsCountsDownAndOpensAfterThree",
         moneyInEntry2("3"),
         kVipWithTheMenu,
         {"menu 1 1", "round", "cmd 1 adminmenu", "round", "cmd 1 adminmenu", "menu 1 1", "round", "cmd 1 adminmenu",
          "menu 1 1"},
         choose(1, kMoney + QStringList{kShowMenu}) + kRoundStart + kOpenMenu + kRoundStart + kOpenMenu +
             choose(1, {kShowMenu}) + kRoundStart + kOpenMenu + choose(1, kMoney + QStringList{kShowMenu}),
         {menu({{2, lockedLine(2, 3)}}), menu({{2, lockedLine(2, 2)}}), menu({{2, lockedLine(2, 1)}}),
          menu({{2, lockedLine(2, 1)}}), menu(), menu({{2, lockedLine(2, 3)}})}},
        {"ZeroRoundsNeverLock",
         moneyInEntry2("0"),
         kVipWithTheMenu,
         {"menu 1 1", "round", "menu 1 1"},
         choose(1, kMoney + QStringList{kShowMenu}) + kRoundStart + choose(1, kMoney + QStringList{kShowMenu}),
         {menu(), menu()}},
        {"EmptyRoundsNeverLock",
         moneyInEntry2(""),
         kVipWithTheMenu,
         {"menu 1 1", "menu 1 1"},
         choose(1, kMoney + QStringList{kShowMenu}) + choose(1, kMoney + QStringList{kShowMenu}),
         {menu(), menu()}},
        {"WeaponOnlyEntryGivesItEveryTimeAndLocksNothing",
         [](MenuDefinition& d) { d.entries[2].weapon = QStringLiteral("weapon_awp"); },
         kVipWithTheMenu,
         {"menu 1 2", "cmd 1 adminmenu", "menu 1 2"},
         choose(2, {R"(give_item(1, "weapon_awp"))"}) + kOpenMenu + choose(2, {R"(give_item(1, "weapon_awp"))"}),
         {menu()}},
        {"PlayerWithoutTheFlagSeesEveryEntryLockedAndOnlyGetsTheMenuAgain",
         [](MenuDefinition& d) {
             moneyInEntry2("3")(d);
             d.entries[2].weapon = QStringLiteral("weapon_awp");
         },
         {"alive 1 1"},
         {"cmd 1 adminmenu", "menu 1 1", "menu 1 2"},
         kOpenMenu + choose(1, {kShowMenu}) + choose(2, {kShowMenu}),
         {everyEntryLocked(), everyEntryLocked(), everyEntryLocked()}},
        {"DeadVipSeesEveryEntryLockedAndOnlyGetsTheMenuAgain",
         [](MenuDefinition& d) {
             moneyInEntry2("3")(d);
             d.entries[2].weapon = QStringLiteral("weapon_awp");
         },
         {"flags 1 262144"},
         {"cmd 1 adminmenu", "menu 1 1", "menu 1 2"},
         kOpenMenu + choose(1, {kShowMenu}) + choose(2, {kShowMenu}),
         {everyEntryLocked(), everyEntryLocked(), everyEntryLocked()}},
        {"ExitKeyDoesNothing",
         moneyInEntry2("3"),
         kVipWithTheMenu,
         {"menu 1 9"},
         choose(9, {}),
         {}},
        {"SpeedMarkSetsTheSpeedOnEveryWeaponChangeUntilDeath",
         [](MenuDefinition& d) { d.entries[3].ability = Ability::GravitySpeed; },
         kVipWithTheMenu,
         {"event CurWeapon 1", "menu 1 3", "event CurWeapon 1", "event CurWeapon 1", "call killnoob 1",
          "event CurWeapon 1"},
         weaponChange(false) + choose(3, kGravitySpeed + QStringList{kShowMenu}) + weaponChange(true) +
             weaponChange(true) + QStringList{">>> call killnoob 1", "-> killnoob(1)", "<- killnoob = 0"} +
             weaponChange(false),
         {menu()}},
        {"NewPlayerInTheSlotHasNoSpeedMark",
         [](MenuDefinition& d) { d.entries[3].ability = Ability::GravitySpeed; },
         kVipWithTheMenu + QStringList{"menu 1 3"},
         {"disconnect 1", "connect 1", "event CurWeapon 1"},
         QStringList{">>> disconnect 1", ">>> connect 1", "-> client_putinserver(1)",
                     "<- client_putinserver = 0"} +
             weaponChange(false),
         {}},
        {"SpeedMarkGivesNoSpeedDuringTheFreezeAndGivesItAfterRoundStart",
         gravitySpeedInEntry4(),
         kVipWithTheMenu + QStringList{"menu 1 3"},
         {"event HLTV 0", "event CurWeapon 1", "round", "call SpeedAfterFreeze", "event CurWeapon 1"},
         kNewRound + weaponChange(false) + kRoundStart + speedAfterFreeze(true) + weaponChange(true),
         {}},
        {"DeadSpeedMarkedVipGetsNoSpeedAfterRoundStart",
         gravitySpeedInEntry4(),
         kVipWithTheMenu + QStringList{"menu 1 3", "alive 1 0"},
         {"event HLTV 0", "round", "call SpeedAfterFreeze"},
         kNewRound + kRoundStart + speedAfterFreeze(false),
         {}},
        {"LeftSpeedMarkedVipGetsNoSpeedAfterRoundStart",
         gravitySpeedInEntry4(),
         kVipWithTheMenu + QStringList{"menu 1 3", "connected 1 0"},
         {"call SpeedAfterFreeze"},
         speedAfterFreeze(false),
         {}},
        {"UnmarkedVipGetsNoSpeedAcrossARound",
         gravitySpeedInEntry4(),
         kVip,
         {"event HLTV 0", "event CurWeapon 1", "round", "call SpeedAfterFreeze", "event CurWeapon 1"},
         kNewRound + weaponChange(false) + kRoundStart + speedAfterFreeze(false) + weaponChange(false),
         {}},
        // Until the first new-round event since the plugin loaded, nothing
        // counts as frozen.
        {"FirstRoundWithoutNewRoundEventSetsTheSpeedOnWeaponChange",
         gravitySpeedInEntry4(),
         kVipWithTheMenu + QStringList{"menu 1 3"},
         {"event CurWeapon 1", "round", "call SpeedAfterFreeze", "event CurWeapon 1"},
         weaponChange(true) + kRoundStart + speedAfterFreeze(true) + weaponChange(true),
         {}},
        {"CommandIsHandled", [](MenuDefinition&) {}, kVip, {"cmd 1 adminmenu"}, kOpenMenu, {menu()}},
        // The access flag: "t" is ADMIN_LEVEL_H, 1<<19.
        {"FlagTPlayerHoldingTGetsTheEntries",
         [](MenuDefinition& d) {
             moneyInEntry2("3")(d);
             d.settings.accessFlag = u't';
         },
         {"flags 1 524288", "alive 1 1", "cmd 1 adminmenu"},
         {"menu 1 1"},
         choose(1, kMoney + QStringList{kShowMenu}),
         {menu({{2, lockedLine(2, 3)}})}},
        {"FlagTPlayerHoldingOnlySSeesEveryEntryLocked",
         [](MenuDefinition& d) {
             moneyInEntry2("3")(d);
             d.settings.accessFlag = u't';
         },
         kVip,
         {"cmd 1 adminmenu", "menu 1 1"},
         kOpenMenu + choose(1, {kShowMenu}),
         {everyEntryLocked(), everyEntryLocked()}},
        // The chat command opens the menu from say and say_team, and the
        // handler's PLUGIN_HANDLED (1) keeps the line out of the chat.
        {"ChatCommandOpensTheMenuFromSayAndSayTeam",
         [](MenuDefinition& d) { d.settings.chatCommand = QStringLiteral("/vipmenu"); },
         kVip,
         {"cmd 1 say /vipmenu", "cmd 1 say_team /vipmenu", "cmd 1 adminmenu"},
         chatOpensMenu("say /vipmenu", 1) + chatOpensMenu("say_team /vipmenu", 2) + kOpenMenu,
         {menu(), menu(), menu()}},
        {"OtherChatLinesOpenNothing",
         [](MenuDefinition& d) { d.settings.chatCommand = QStringLiteral("/vipmenu"); },
         kVip,
         {"cmd 1 say /vipmenu2", "cmd 1 say vipmenu", "cmd 1 say hello /vipmenu", "cmd 1 say", "cmd 1 /vipmenu",
          "cmd 1 say_team /vip"},
         {">>> cmd 1 say /vipmenu2", ">>> cmd 1 say vipmenu", ">>> cmd 1 say hello /vipmenu", ">>> cmd 1 say",
          ">>> cmd 1 /vipmenu", ">>> cmd 1 say_team /vip"},
         {}},
        {"WithoutAChatCommandSayOpensNothing",
         [](MenuDefinition&) {},
         kVip,
         {"cmd 1 say /vipmenu"},
         {">>> cmd 1 say /vipmenu"},
         {}},
        // What the window's warnings announce.
        {"MinusOneLocksForGood",
         moneyInEntry2("-1"),
         kVipWithTheMenu,
         {"menu 1 1", "round", "round", "round", "cmd 1 adminmenu", "menu 1 1"},
         choose(1, kMoney + QStringList{kShowMenu}) + kRoundStart + kRoundStart + kRoundStart + kOpenMenu +
             choose(1, {kShowMenu}),
         {menu({{2, lockedLine(2, -1)}}), menu({{2, lockedLine(2, -4)}}), menu({{2, lockedLine(2, -4)}})}},
        // The compiler takes 1.5 for a float and stores its bits.
        {"PointFractionLocksForAboutABillionRounds",
         moneyInEntry2("1.5"),
         kVipWithTheMenu,
         {"menu 1 1", "round", "cmd 1 adminmenu", "menu 1 1"},
         choose(1, kMoney + QStringList{kShowMenu}) + kRoundStart + kOpenMenu + choose(1, {kShowMenu}),
         {menu({{2, lockedLine(2, 1069547520)}}), menu({{2, lockedLine(2, 1069547519)}}),
          menu({{2, lockedLine(2, 1069547519)}})}},
        // "1,5" is the comma operator: the cooldown takes the 1.
        {"CommaFractionLocksForTheFirstNumber",
         moneyInEntry2("1,5"),
         kVipWithTheMenu,
         {"menu 1 1", "round", "cmd 1 adminmenu"},
         choose(1, kMoney + QStringList{kShowMenu}) + kRoundStart + kOpenMenu,
         {menu({{2, lockedLine(2, 1)}}), menu()}},
    };
    all.insert(all.end(), rows.begin(), rows.end());
    return all;
}

class PluginInTheVm : public testing::TestWithParam<Scenario> {};

TEST_P(PluginInTheVm, CallsAndShowsWhatTheMenuPromises)
{
    const std::optional<AmxxToolchain> toolchain = amxxToolchainForTest();
    if (!toolchain)
        return;

    const Scenario& scenario = GetParam();
    MenuDefinition definition;
    scenario.change(definition);
    const AmxrunResult result = runPlugin(*toolchain, generatePluginSource(definition), scenario.setup + scenario.played);
    ASSERT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();

    expectSameLines(scenario.transcript, transcript(result.log, scenario.played.size()));
    // The transcript holds one show_menu for each menu expected; those shown
    // during setup are not the scenario's.
    ASSERT_GE(result.menuTexts.size(), scenario.menus.size()) << result.log.toStdString();
    QStringList shown;
    for (const QByteArray& text : result.menuTexts.mid(result.menuTexts.size() - scenario.menus.size()))
        shown.append(QString::fromUtf8(text));
    expectSameLines(scenario.menus, shown);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, PluginInTheVm, testing::ValuesIn(scenarios()),
                         [](const testing::TestParamInfo<Scenario>& info) { return info.param.name; });

} // namespace
