// What a generated plugin does on a server, played in AMX Mod X's own Pawn
// machine: the natives it calls, with their arguments and in order, and the
// menus it shows.

#include "amxrun.h"
#include "golden.h"
#include "golden_definitions.h"
#include "plugin_source_generator.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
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
// kept), the pointer of mp_maxmoney asked for (the Pawn machine has no
// cvars, so the money's cap is 16000, which min's arguments show), and
// amxrun's notes.
QStringList transcript(const QString& log, qsizetype events)
{
    static const QRegularExpression textBuilders(QStringLiteral(
        R"(^(formatex|get_user_flags|is_user_alive|cs_get_user_team|get_maxplayers|is_user_connected|get_time|)"
        R"(str_to_num|get_user_authid|contain|TrieGetArray|TrieSetArray|get_cvar_pointer)\()"));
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

// A player in slot `id`: his menu shown, opened, and an entry chosen.
QString shownTo(int id, const char* keys = "0x3FF")
{
    return QStringLiteral(R"(show_menu(%1, %2, <menu>, -1, "Menu"))").arg(id).arg(QLatin1String(keys));
}

QStringList opensTheMenu(int id)
{
    return {QStringLiteral(">>> cmd %1 adminmenu").arg(id), QStringLiteral("-> AdminMenuCommand(%1, -1, 0)").arg(id),
            shownTo(id), QStringLiteral("<- AdminMenuCommand = 1")};
}

QStringList chooses(int id, int key, const QStringList& calls)
{
    return QStringList{QStringLiteral(">>> menu %1 %2").arg(id).arg(key),
                       QStringLiteral("-> MenuFunc(%1, %2, 0)").arg(id).arg(key)} +
           calls + QStringList{QStringLiteral("<- MenuFunc = 0")};
}

// The game's new round: the HLTV message as the game sends it to all.
const QStringList kGameNewRound = {">>> event HLTV 0 0 0", "-> NewRound(0)", "<- NewRound = 0"};

QString beforeRoundLine(int n, int round)
{
    return QStringLiteral("\\r%1.\\dПункт %1 \\rс %2 раунда").arg(n).arg(round);
}

QString usedUpLine(int n)
{
    return QStringLiteral("\\r%1.\\dПункт %1 \\rуже взято").arg(n);
}

// The player leaves slot `from`, and one with the SteamID `steamId` comes
// into slot `into`, with the access flag, alive.
QStringList reconnects(int from, int into, const QString& steamId)
{
    return {QStringLiteral("disconnect %1").arg(from), QStringLiteral("auth %1 %2").arg(into).arg(steamId),
            QStringLiteral("connect %1").arg(into), QStringLiteral("flags %1 262144").arg(into),
            QStringLiteral("alive %1 1").arg(into)};
}

QStringList reconnectTranscript(int from, int into, const QString& steamId)
{
    return {QStringLiteral(">>> disconnect %1").arg(from), QStringLiteral(">>> auth %1 %2").arg(into).arg(steamId),
            QStringLiteral(">>> connect %1").arg(into), QStringLiteral("-> client_putinserver(%1)").arg(into),
            QStringLiteral("<- client_putinserver = 0"), QStringLiteral(">>> flags %1 262144").arg(into),
            QStringLiteral(">>> alive %1 1").arg(into)};
}

std::function<void(MenuDefinition&)> moneyInEntry2From(int round)
{
    return [round](MenuDefinition& d) {
        moneyInEntry2("0")(d);
        d.settings.entries[1].fromRound = round;
    };
}

// "с раунда 3": closed in the first two rounds of the map, open from the
// third; the round in which the game says it restarts keeps its number, and
// the next new round is the first again. Other messages restart nothing.
std::vector<Scenario> fromRoundScenarios()
{
    const QString closed = menu({{2, beforeRoundLine(2, 3)}});
    std::vector<Scenario> scenarios = {
        {"FromRoundThreeClosedInRoundsOneAndTwoOpenInRoundThree",
         moneyInEntry2From(3),
         kVip,
         {"cmd 1 adminmenu", "menu 1 1", "event HLTV 0 0 0", "cmd 1 adminmenu", "menu 1 1", "event HLTV 0 0 0",
          "menu 1 1", "event HLTV 0 0 0", "menu 1 1", "round", "cmd 1 adminmenu"},
         kOpenMenu + choose(1, {kShowMenu}) + kGameNewRound + kOpenMenu + choose(1, {kShowMenu}) + kGameNewRound +
             choose(1, {kShowMenu}) + kGameNewRound + choose(1, kMoney + QStringList{kShowMenu}) + kRoundStart +
             kOpenMenu,
         {closed, closed, closed, closed, closed, menu(), menu()}},
    };
    struct Restart {
        const char* name;
        const char* message;
    };
    for (const Restart& restart : {Restart{"GameCommencing", "#Game_Commencing"},
                                   Restart{"GameWillRestartIn", "#Game_will_restart_in 3 SECONDS"}}) {
        const QString textmsg = QStringLiteral("textmsg %1").arg(QLatin1String(restart.message));
        scenarios.push_back(
            {std::string("CountStartsAgainAfter") + restart.name,
             moneyInEntry2From(3),
             kVip + QStringList{"event HLTV 0 0 0", "event HLTV 0 0 0", "event HLTV 0 0 0", "cmd 1 adminmenu"},
             {textmsg, "menu 1 1", "event HLTV 0 0 0", "menu 1 1", "event HLTV 0 0 0", "event HLTV 0 0 0",
              "menu 1 1"},
             QStringList{">>> " + textmsg, "-> GameRestart(0)", "<- GameRestart = 0"} +
                 choose(1, kMoney + QStringList{kShowMenu}) + kGameNewRound + choose(1, {kShowMenu}) +
                 kGameNewRound + kGameNewRound + choose(1, kMoney + QStringList{kShowMenu}),
             {menu(), closed, menu()}});
    }
    scenarios.push_back({"OtherTextMessagesRestartNothing",
                         moneyInEntry2From(3),
                         kVip + QStringList{"event HLTV 0 0 0", "event HLTV 0 0 0", "event HLTV 0 0 0"},
                         {"textmsg #Terrorists_Win", "event HLTV 0 0 0", "cmd 1 adminmenu"},
                         QStringList{">>> textmsg #Terrorists_Win"} + kGameNewRound + kOpenMenu,
                         {menu()}});
    return scenarios;
}

// "раз за карту": taken as often as that, then closed for the rest of the
// map, across rounds and reconnects, into another slot too.
std::vector<Scenario> usesPerMapScenarios()
{
    const auto moneyOnce = [](int uses) {
        return [uses](MenuDefinition& d) {
            moneyInEntry2("0")(d);
            d.settings.entries[1].usesPerMap = uses;
        };
    };
    const QString usedUp = menu({{2, usedUpLine(2)}});
    return {
        {"OnceAMapTakenOnceThenClosedForTheMap",
         moneyOnce(1),
         kVipWithTheMenu,
         {"menu 1 1", "menu 1 1", "round", "round", "event HLTV 0 0 0", "cmd 1 adminmenu", "menu 1 1"},
         choose(1, kMoney + QStringList{kShowMenu}) + choose(1, {kShowMenu}) + kRoundStart + kRoundStart +
             kGameNewRound + kOpenMenu + choose(1, {kShowMenu}),
         {usedUp, usedUp, usedUp, usedUp}},
        {"TwiceAMapTakenTwice",
         moneyOnce(2),
         kVipWithTheMenu,
         {"menu 1 1", "menu 1 1", "menu 1 1"},
         choose(1, kMoney + QStringList{kShowMenu}) + choose(1, kMoney + QStringList{kShowMenu}) +
             choose(1, {kShowMenu}),
         {menu(), usedUp, usedUp}},
        {"OnceAMapStaysTakenAfterAReconnect",
         moneyOnce(1),
         kVipWithTheMenu + QStringList{"menu 1 1"},
         reconnects(1, 1, "STEAM_0:0:1") + QStringList{"cmd 1 adminmenu", "menu 1 1"},
         reconnectTranscript(1, 1, "STEAM_0:0:1") + kOpenMenu + choose(1, {kShowMenu}),
         {usedUp, usedUp}},
        {"OnceAMapStaysTakenInAnotherSlot",
         moneyOnce(1),
         kVipWithTheMenu + QStringList{"menu 1 1"},
         reconnects(1, 6, "STEAM_0:0:1") + QStringList{"cmd 6 adminmenu", "menu 6 1"},
         reconnectTranscript(1, 6, "STEAM_0:0:1") + opensTheMenu(6) + chooses(6, 1, {shownTo(6)}),
         {usedUp, usedUp}},
    };
}

// Cooldowns and uses go with the player's SteamID: a newcomer in a slot has
// none of the last occupant's, a returning player gets his own back, in any
// slot, once the server knows his ID; an ID that names no one keeps nothing.
std::vector<Scenario> steamIdScenarios()
{
    const QString waits3 = menu({{2, lockedLine(2, 3)}});
    const QString waits2 = menu({{2, lockedLine(2, 2)}});
    const QString waits1 = menu({{2, lockedLine(2, 1)}});
    std::vector<Scenario> scenarios = {
        {"NewcomerInTheSlotHasNoneOfTheLastOccupantsCooldowns",
         moneyInEntry2("3"),
         kVipWithTheMenu + QStringList{"menu 1 1"},
         reconnects(1, 1, "STEAM_0:1:77") + QStringList{"cmd 1 adminmenu", "menu 1 1"},
         reconnectTranscript(1, 1, "STEAM_0:1:77") + kOpenMenu + choose(1, kMoney + QStringList{kShowMenu}),
         {menu(), waits3}},
        {"ReturningPlayerGetsHisOwnCooldownsInAnotherSlot",
         moneyInEntry2("3"),
         kVipWithTheMenu + QStringList{"menu 1 1", "round"},
         reconnects(1, 4, "STEAM_0:0:1") + QStringList{"cmd 4 adminmenu", "round", "cmd 4 adminmenu"},
         reconnectTranscript(1, 4, "STEAM_0:0:1") + opensTheMenu(4) + kRoundStart + opensTheMenu(4),
         {waits2, waits1}},
        // A cooldown counts the rounds its player is there for.
        {"RoundsWhileAwayDoNotCountDown",
         moneyInEntry2("3"),
         kVipWithTheMenu + QStringList{"menu 1 1", "disconnect 1", "round", "round"},
         {"connect 1", "flags 1 262144", "alive 1 1", "cmd 1 adminmenu"},
         QStringList{">>> connect 1", "-> client_putinserver(1)", "<- client_putinserver = 0", ">>> flags 1 262144",
                     ">>> alive 1 1"} +
             kOpenMenu,
         {waits3}},
        // The ID the server learns after the player is in: clean until then,
        // his own once it is known; what he took meanwhile counts too, its
        // cooldown running and its use added to his.
        {"IdKnownOnlyOnceInGetsHisOwnBackThen",
         [](MenuDefinition& d) {
             moneyInEntry2("3")(d);
             d.entries[2].ability = Ability::GodMode;
             d.settings.entries[2].usesPerMap = 2;
         },
         kVipWithTheMenu + QStringList{"menu 1 1", "menu 1 2", "round"} + reconnects(1, 1, "STEAM_ID_PENDING"),
         {"cmd 1 adminmenu", "menu 1 1", "menu 1 2", "auth 1 STEAM_0:0:1", "cmd 1 adminmenu"},
         kOpenMenu + choose(1, kMoney + QStringList{kShowMenu}) +
             choose(2, {"set_user_godmode(1, 1)", kShowMenu}) + QStringList{">>> auth 1 STEAM_0:0:1"} + kOpenMenu,
         {menu(), waits3, waits3, menu({{2, lockedLine(2, 3)}, {3, usedUpLine(3)}})}},
    };
    // Each of these many players may share: one's cooldown is not another's,
    // nor his own after a reconnect.
    for (const char* id : {"STEAM_ID_LAN", "STEAM_ID_PENDING", "VALVE_ID_LAN", "VALVE_ID_PENDING", "BOT", "HLTV"}) {
        const QString steamId = QString::fromLatin1(id);
        QString name = steamId.toLower();
        name[0] = name[0].toUpper();
        for (qsizetype i = name.indexOf(u'_'); i >= 0; i = name.indexOf(u'_')) {
            name.remove(i, 1);
            name[i] = name[i].toUpper();
        }
        scenarios.push_back(
            {"IdThatNamesNoOne" + name.toStdString() + "KeepsNothing",
             moneyInEntry2("3"),
             reconnects(1, 1, steamId) + QStringList{"cmd 1 adminmenu", "menu 1 1"},
             reconnects(1, 2, steamId) + QStringList{"cmd 2 adminmenu"} + reconnects(2, 1, steamId) +
                 QStringList{"cmd 1 adminmenu"},
             reconnectTranscript(1, 2, steamId) + opensTheMenu(2) + reconnectTranscript(2, 1, steamId) + kOpenMenu,
             {menu(), menu()}});
    }
    return scenarios;
}

// Free hours for a player without the flag: from 22 to 9 across midnight,
// from 12 to 13 within a day; the hour is read when the menu opens and again
// when an entry is chosen, and the cooldowns still hold.
std::vector<Scenario> freeHoursScenarios()
{
    const auto freeHoursFor = [](int from, int to) {
        return [from, to](MenuDefinition& d) {
            moneyInEntry2("3")(d);
            d.settings.freeHoursFrom = from;
            d.settings.freeHoursTo = to;
        };
    };
    struct Row {
        int from, to;
        const char* time;
        bool free;
    };
    const Row table[] = {
        {22, 9, "21:59", false}, {22, 9, "22:00", true}, {22, 9, "03:00", true}, {22, 9, "08:59", true},
        {22, 9, "09:00", false}, {12, 13, "11:59", false}, {12, 13, "12:00", true}, {12, 13, "12:59", true},
        {12, 13, "13:00", false}, {12, 13, "03:00", false},
    };
    std::vector<Scenario> scenarios;
    for (const Row& row : table) {
        const QString time = QString::fromLatin1(row.time);
        scenarios.push_back(
            {QStringLiteral("FreeHours%1To%2At%3%4")
                 .arg(row.from)
                 .arg(row.to)
                 .arg(QString(time).remove(u':'))
                 .arg(row.free ? "IsFree" : "IsNot")
                 .toStdString(),
             freeHoursFor(row.from, row.to),
             {"alive 1 1"},
             {"time " + time, "cmd 1 adminmenu", "menu 1 1"},
             QStringList{">>> time " + time} + kOpenMenu +
                 choose(1, (row.free ? kMoney : QStringList{}) + QStringList{kShowMenu}),
             {row.free ? menu() : everyEntryLocked(), row.free ? menu({{2, lockedLine(2, 3)}}) : everyEntryLocked()}});
    }
    scenarios.push_back({"FreeHourEndingWhileTheMenuIsOpenClosesIt",
                         freeHoursFor(22, 9),
                         {"alive 1 1", "time 08:59", "cmd 1 adminmenu"},
                         {"time 09:00", "menu 1 1"},
                         QStringList{">>> time 09:00"} + choose(1, {kShowMenu}),
                         {everyEntryLocked()}});
    scenarios.push_back({"FreeHoursKeepTheCooldowns",
                         freeHoursFor(22, 9),
                         {"alive 1 1", "time 23:00", "cmd 1 adminmenu", "menu 1 1"},
                         {"menu 1 1", "round", "round", "round", "cmd 1 adminmenu", "menu 1 1"},
                         choose(1, {kShowMenu}) + kRoundStart + kRoundStart + kRoundStart + kOpenMenu +
                             choose(1, kMoney + QStringList{kShowMenu}),
                         {menu({{2, lockedLine(2, 3)}}), menu(), menu({{2, lockedLine(2, 3)}})}});
    return scenarios;
}

// Five entries, the others' labels empty: left out, they have no line and
// their keys do nothing; without the setting they show as "6." and so on.
std::vector<Scenario> emptyEntriesScenarios()
{
    const auto fiveEntries = [](bool leftOut) {
        return [leftOut](MenuDefinition& d) {
            for (int i = 5; i < kEntryCount; ++i) {
                d.entries[i].label.clear();
                d.entries[i].weapon = QStringLiteral("weapon_awp");
            }
            d.settings.leaveOutEmptyEntries = leftOut;
        };
    };
    QString five = QStringLiteral("Название випменю\n\n");
    QString nine = five;
    for (int n = 1; n <= kEntryCount; ++n) {
        if (n <= 5)
            five += openLine(n) + u'\n';
        nine += (n <= 5 ? openLine(n) : QStringLiteral("\\r%1.\\w").arg(n)) + u'\n';
    }
    five += QStringLiteral("\\r0.\\yВыход");
    nine += QStringLiteral("\\r0.\\yВыход");
    return {
        {"EmptyEntriesLeftOutHaveNoLineAndTheirKeysDoNothing",
         fiveEntries(true),
         kVip,
         {"cmd 1 adminmenu", "menu 1 5", "menu 1 8", "menu 1 4"},
         QStringList{">>> cmd 1 adminmenu", "-> AdminMenuCommand(1, -1, 0)", shownTo(1, "0x21F"),
                     "<- AdminMenuCommand = 1", ">>> menu 1 5", ">>> menu 1 8"} +
             chooses(1, 4, {}),
         {five}},
        {"EmptyEntriesShowWithoutTheSetting",
         fiveEntries(false),
         kVip,
         {"cmd 1 adminmenu", "menu 1 5"},
         kOpenMenu + choose(5, {R"(give_item(1, "weapon_awp"))"}),
         {nine}},
    };
}

// Money of the entry's own is added to what the player has, `sum`, capped
// at mp_maxmoney, which the Pawn machine has not, so at 16000.
QStringList moneyAdded(int id, int sum)
{
    return {QStringLiteral("cs_get_user_money(%1)").arg(id), QStringLiteral("min(%1, 16000)").arg(sum),
            QStringLiteral("cs_set_user_money(%1, %2, 1)").arg(id).arg(std::min(sum, 16000))};
}

QStringList speedSet(int id, const char* gravity, int speed)
{
    return {QStringLiteral("set_user_gravity(%1, %2)").arg(id).arg(QLatin1String(gravity)),
            QStringLiteral("set_user_maxspeed(%1, %2.0)").arg(id).arg(speed),
            QStringLiteral(R"(client_cmd(%1, "cl_forwardspeed %2"))").arg(id).arg(speed),
            QStringLiteral(R"(client_cmd(%1, "cl_backspeed %2"))").arg(id).arg(speed),
            QStringLiteral(R"(client_cmd(%1, "cl_sidespeed %2"))").arg(id).arg(speed)};
}

QString maxspeed(int id, int speed)
{
    return QStringLiteral("set_user_maxspeed(%1, %2.0)").arg(id).arg(speed);
}

// Entry 1 money of its own, entry 3 health and armour, entry 4 gravity and
// a speed of its own, entry 6 the design's gravity and speed.
void ownAmounts(MenuDefinition& d)
{
    d.entries[0].ability = Ability::Money;
    d.settings.entries[0].money = 5000;
    d.entries[2].ability = Ability::HealthArmor;
    d.settings.entries[2].health = 150;
    d.settings.entries[2].armor = 50;
    d.entries[3].ability = Ability::GravitySpeed;
    d.settings.entries[3].gravityHundredths = 50;
    d.settings.entries[3].speed = 300;
    d.entries[5].ability = Ability::GravitySpeed;
}

// What the entries give when their amounts are their own: money added and
// capped, health and armour set, gravity and speed set, and the speed kept
// by the hooks for the player who took it, each his own entry's.
std::vector<Scenario> amountScenarios()
{
    const QStringList vip2 = {"connect 2", "flags 2 262144", "alive 2 1"};
    return {
        {"OwnMoneyIsAddedToWhatThePlayerHas",
         ownAmounts,
         kVip + QStringList{"money 1 800", "cmd 1 adminmenu"},
         {"menu 1 0", "menu 1 0"},
         choose(0, moneyAdded(1, 5800) + QStringList{kShowMenu}) +
             choose(0, moneyAdded(1, 10800) + QStringList{kShowMenu}),
         {menu(), menu()}},
        {"OwnMoneyIsCappedAt16000",
         ownAmounts,
         kVip + QStringList{"money 1 14000", "cmd 1 adminmenu"},
         {"menu 1 0", "menu 1 0"},
         choose(0, moneyAdded(1, 19000) + QStringList{kShowMenu}) +
             choose(0, moneyAdded(1, 21000) + QStringList{kShowMenu}),
         {menu(), menu()}},
        {"OwnHealthAndArmourAreSet",
         ownAmounts,
         kVip + QStringList{"health 1 30", "cmd 1 adminmenu"},
         {"menu 1 2"},
         choose(2, {"set_user_health(1, 150)", "set_user_armor(1, 50)", kShowMenu}),
         {menu()}},
        {"OwnGravityAndSpeedAreSetAndKeptAcrossWeaponsAndTheFreeze",
         ownAmounts,
         kVipWithTheMenu,
         {"menu 1 3", "event CurWeapon 1", "event HLTV 0", "event CurWeapon 1", "round", "call SpeedAfterFreeze",
          "call killnoob 1", "event CurWeapon 1"},
         choose(3, speedSet(1, "0.5", 300) + QStringList{kShowMenu}) +
             QStringList{">>> event CurWeapon 1", "-> WeaponChange(1)", maxspeed(1, 300), "<- WeaponChange = 0"} +
             kNewRound + weaponChange(false) + kRoundStart +
             QStringList{">>> call SpeedAfterFreeze", "-> SpeedAfterFreeze()", maxspeed(1, 300),
                         "<- SpeedAfterFreeze = 0", ">>> call killnoob 1", "-> killnoob(1)", "<- killnoob = 0"} +
             weaponChange(false),
         {menu()}},
        {"EachPlayerKeepsTheSpeedOfTheEntryHeTook",
         ownAmounts,
         kVip + vip2 + QStringList{"cmd 1 adminmenu", "cmd 2 adminmenu"},
         {"menu 1 3", "menu 2 5", "event CurWeapon 1", "event CurWeapon 2", "call SpeedAfterFreeze"},
         choose(3, speedSet(1, "0.5", 300) + QStringList{kShowMenu}) +
             chooses(2, 5, speedSet(2, "0.3", 400) + QStringList{shownTo(2)}) +
             QStringList{">>> event CurWeapon 1", "-> WeaponChange(1)", maxspeed(1, 300), "<- WeaponChange = 0",
                         ">>> event CurWeapon 2", "-> WeaponChange(2)", maxspeed(2, 400), "<- WeaponChange = 0",
                         ">>> call SpeedAfterFreeze", "-> SpeedAfterFreeze()", maxspeed(1, 300), maxspeed(2, 400),
                         "<- SpeedAfterFreeze = 0"},
         {menu(), menu()}},
    };
}

std::vector<Scenario> scenarios()
{
    std::vector<Scenario> all = abilityScenarios();
    for (const std::vector<Scenario>& more : {respawnScenarios(), fromRoundScenarios(), usesPerMapScenarios(),
                                              steamIdScenarios(), freeHoursScenarios(), emptyEntriesScenarios(),
                                              amountScenarios()})
        all.insert(all.end(), more.begin(), more.end());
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

// What a VIP gets beyond the menu, played: each event, and the calls by
// which the plugin changes a player (money, HP, armour, items) or the
// scoreboard attribute it passes on, with the values they set, which are the
// player's money and HP after the event.
struct BonusScenario {
    std::string name;
    std::function<MenuDefinition()> definition;
    QStringList played;
    QStringList effects;
};

void PrintTo(const BonusScenario& s, std::ostream* os) { *os << s.name; }

QStringList effects(const QString& log, qsizetype events)
{
    static const QRegularExpression change(QStringLiteral(
        R"(^((cs_set_user_money|set_user_health|cs_set_user_armor|give_item|set_msg_arg_int)\(.*\)) = [^=]*$)"));
    QStringList sections = log.split(QStringLiteral("\n>>> "));
    QStringList lines;
    for (const QString& section : sections.mid(sections.size() - events)) {
        const QStringList sectionLines = section.split(u'\n');
        lines.append(QStringLiteral(">>> ") + sectionLines.front());
        for (const QString& line : sectionLines.mid(1)) {
            if (const QRegularExpressionMatch match = change.match(line); match.hasMatch())
                lines.append(match.captured(1));
            else if (line.startsWith(QStringLiteral("# message ScoreAttrib")))
                lines.append(line);
        }
    }
    return lines;
}

// Player 1 a VIP terrorist with 50 HP and $800, player 2 a living CT.
const QStringList kVipAndEnemy = {"flags 1 262144", "team 1 1", "alive 1 1", "health 1 50",
                                  "connect 2",      "team 2 2", "alive 2 1"};

QStringList withHeaders(const QStringList& events, const std::map<QString, QStringList>& effectsOf)
{
    QStringList lines;
    for (const QString& event : events) {
        lines.append(QStringLiteral(">>> ") + event);
        if (effectsOf.count(event))
            lines.append(effectsOf.at(event));
    }
    return lines;
}

// $300 a kill and $500 a headshot, +10 HP and +15 up to 100.
std::vector<BonusScenario> killBonusScenarios()
{
    const auto kill = [](const char* name, QStringList more, const char* killEvent, QStringList after) {
        const QStringList played = kVipAndEnemy + more + QStringList{killEvent};
        return BonusScenario{name, killBonusesDefinition, played, withHeaders(played, {{killEvent, after}})};
    };
    return {
        kill("KillPaysAndHeals", {}, "kill 1 2", {"cs_set_user_money(1, 1100, 1)", "set_user_health(1, 60)"}),
        kill("HeadshotPaysAndHealsMoreInItsPlace", {}, "kill 1 2 1",
             {"cs_set_user_money(1, 1300, 1)", "set_user_health(1, 65)"}),
        kill("TeamKillGetsNothing", {"team 2 1"}, "kill 1 2", {}),
        kill("SuicideGetsNothing", {}, "kill 1 1", {}),
        kill("WorldKillGetsNothing", {}, "kill 0 2", {}),
        kill("KillerNotConnectedGetsNothing", {"flags 3 262144", "team 3 1"}, "kill 3 2", {}),
        kill("KillerNoPlayerGetsNothing", {}, "kill 33 2", {}),
        kill("MoneyStopsAt16000", {"money 1 15900"}, "kill 1 2",
             {"cs_set_user_money(1, 16000, 1)", "set_user_health(1, 60)"}),
        kill("MoneyAt16000StaysAndHpStillGrows", {"money 1 16000"}, "kill 1 2 1", {"set_user_health(1, 65)"}),
        kill("HpStopsAtTheCap", {"health 1 95"}, "kill 1 2", {"cs_set_user_money(1, 1100, 1)", "set_user_health(1, 100)"}),
        kill("HpAboveTheCapIsKept", {"health 1 120"}, "kill 1 2", {"cs_set_user_money(1, 1100, 1)"}),
        kill("DeadKillerGetsMoneyButNoHp", {"alive 1 0"}, "kill 1 2", {"cs_set_user_money(1, 1100, 1)"}),
        kill("KillerWithoutTheFlagGetsNothing", {"flags 1 0"}, "kill 1 2", {}),
    };
}

// Armour with a helmet and grenades from round 2, HP 150 from round 1, $1000
// from round 3; each spawn into a team, once a round.
std::vector<BonusScenario> spawnBonusScenarios()
{
    const QStringList vip = {"flags 1 262144", "team 1 1"};
    const QStringList roundOne = {"set_user_health(1, 150)"};
    const QStringList roundTwo = {"cs_set_user_armor(1, 100, 2)",
                                  "set_user_health(1, 150)",
                                  R"(give_item(1, "weapon_hegrenade"))",
                                  R"(give_item(1, "weapon_flashbang"))",
                                  R"(give_item(1, "weapon_flashbang"))",
                                  R"(give_item(1, "weapon_smokegrenade"))"};
    const QStringList roundThree = roundTwo + QStringList{"cs_set_user_money(1, 1800, 1)"};
    const QString round = QStringLiteral("event HLTV 0 0 0");
    const QString spawn = QStringLiteral("spawn 1");
    const auto played = [&](const QStringList& events) { return vip + events; };
    const QStringList eachRound = played({round, spawn, round, spawn, spawn, round, spawn});
    const QStringList eachRoundEffects = QStringList{">>> flags 1 262144", ">>> team 1 1", ">>> " + round,
                                                     ">>> " + spawn} +
                                         roundOne + QStringList{">>> " + round, ">>> " + spawn} + roundTwo +
                                         QStringList{">>> " + spawn, ">>> " + round, ">>> " + spawn} + roundThree;
    QStringList restarted = played({round, round, "textmsg #Game_Commencing", round, spawn});
    QStringList restartedEffects = withHeaders(restarted, {{spawn, roundOne}});
    const auto nothing = [&](const char* name, const QStringList& events) {
        return BonusScenario{name, spawnBonusesDefinition, events, withHeaders(events, {})};
    };
    QStringList withoutHelmet = played({"time 12:00", round, round, spawn});
    return {
        {"EachFromItsRoundOnceARound", spawnBonusesDefinition, eachRound, eachRoundEffects},
        {"RoundCountStartsAgainAfterARestart", spawnBonusesDefinition, restarted, restartedEffects},
        {"ArmourWithoutAHelmetKeepsTheKind", everyBonusDefinition, withoutHelmet,
         withHeaders(withoutHelmet, {{spawn, {"cs_set_user_armor(1, 100, 1)", "set_user_health(1, 150)",
                                              R"(give_item(1, "weapon_hegrenade"))",
                                              R"(give_item(1, "weapon_flashbang"))",
                                              R"(give_item(1, "weapon_flashbang"))",
                                              R"(give_item(1, "weapon_smokegrenade"))"}}})},
        nothing("BeforeTheFirstRoundNothing", played({spawn})),
        nothing("SpawnWithoutTheFlagGetsNothing", {"team 1 1", round, spawn}),
        nothing("SpectatorGetsNothing", {"flags 1 262144", "team 1 3", round, spawn}),
        nothing("PlayerOnNoTeamGetsNothing", {"flags 1 262144", round, spawn}),
    };
}

// In the free hours (22 to 9) every player gets the bonuses; the mark stays
// the flag holders'.
std::vector<BonusScenario> freeHoursBonusScenarios()
{
    const QStringList kill = {"team 1 1", "alive 1 1", "health 1 50", "connect 2", "team 2 2", "alive 2 1",
                              "time 23:00", "kill 1 2"};
    const QStringList killByDay = {"team 1 1", "alive 1 1", "health 1 50", "connect 2", "team 2 2", "alive 2 1",
                                   "time 12:00", "kill 1 2"};
    const QStringList spawn = {"team 1 1", "time 23:00", "event HLTV 0 0 0", "spawn 1"};
    const QStringList tag = {"time 23:00", "message ScoreAttrib 1 0"};
    return {
        {"KillBonusForEveryoneInFreeHours", everyBonusDefinition, kill,
         withHeaders(kill, {{"kill 1 2", {"cs_set_user_money(1, 1100, 1)", "set_user_health(1, 60)"}}})},
        {"KillBonusOnlyForTheFlagOutsideThem", everyBonusDefinition, killByDay, withHeaders(killByDay, {})},
        {"SpawnBonusForEveryoneInFreeHours", everyBonusDefinition, spawn,
         withHeaders(spawn, {{"spawn 1", {"set_user_health(1, 150)"}}})},
        {"NoMarkInFreeHoursWithoutTheFlag", everyBonusDefinition, tag,
         withHeaders(tag, {{"message ScoreAttrib 1 0", {"# message ScoreAttrib args: 1, 0"}}})},
    };
}

// The VIP mark: bit 4 ORed into the attribute of a flag holder's row, the
// dead and bomb bits kept; other rows as the game sent them.
std::vector<BonusScenario> scoreboardTagScenarios()
{
    const auto row = [](const char* name, QStringList more, const char* message, QStringList after) {
        const QStringList played = more + QStringList{message};
        return BonusScenario{name, scoreboardTagDefinition, played, withHeaders(played, {{message, after}})};
    };
    return {
        row("VipMarked", {"flags 1 262144"}, "message ScoreAttrib 1 0",
            {"set_msg_arg_int(2, 1, 4)", "# message ScoreAttrib args: 1, 4"}),
        row("VipDeadWithTheBombKeepsBoth", {"flags 1 262144"}, "message ScoreAttrib 1 3",
            {"set_msg_arg_int(2, 1, 7)", "# message ScoreAttrib args: 1, 7"}),
        row("VipRowSentToAnother", {"flags 1 262144", "connect 2"}, "msgto 2 ScoreAttrib 1 2",
            {"set_msg_arg_int(2, 1, 6)", "# message ScoreAttrib args: 1, 6"}),
        row("OtherPlayerUnmarked", {"flags 1 262144", "connect 2"}, "message ScoreAttrib 2 1",
            {"# message ScoreAttrib args: 2, 1"}),
        row("NoPlayerUnmarked", {}, "message ScoreAttrib 40 0", {"# message ScoreAttrib args: 40, 0"}),
    };
}

std::vector<BonusScenario> bonusScenarios()
{
    std::vector<BonusScenario> all = killBonusScenarios();
    for (const std::vector<BonusScenario>& more :
         {spawnBonusScenarios(), freeHoursBonusScenarios(), scoreboardTagScenarios()})
        all.insert(all.end(), more.begin(), more.end());
    return all;
}

class BonusInTheVm : public testing::TestWithParam<BonusScenario> {};

TEST_P(BonusInTheVm, GivesWhatTheSettingsPromise)
{
    const std::optional<AmxxToolchain> toolchain = amxxToolchainForTest();
    if (!toolchain)
        return;
    const BonusScenario& scenario = GetParam();
    const AmxrunResult result = runPlugin(*toolchain, generatePluginSource(scenario.definition()), scenario.played);
    ASSERT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
    expectSameLines(scenario.effects, effects(result.log, scenario.played.size()));
}

INSTANTIATE_TEST_SUITE_P(Bonuses, BonusInTheVm, testing::ValuesIn(bonusScenarios()),
                         [](const testing::TestParamInfo<BonusScenario>& info) { return info.param.name; });

} // namespace
