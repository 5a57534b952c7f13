#include "plugin_description.h"

#include "pawn_text.h"
#include "plugin_pieces.h"

#include <QStringTokenizer>
#include <QVarLengthArray>

#include <algorithm>
#include <utility>

namespace {

constexpr std::array<QStringView, kHoleCount> kHoleNames = {
    u"tab",    u"n",       u"k",       u"roundWord", u"title",     u"label",      u"rounds",   u"weapon",
    u"flag",   u"command", u"closed",  u"keys",      u"fromRound", u"usesPerMap", u"freeFrom", u"freeTo",
    u"spawnArmor", u"armorKind", u"spawnArmorRound", u"spawnHealth", u"spawnHealthRound", u"spawnGrenadesRound",
    u"spawnMoney", u"spawnMoneyRound", u"killMoney", u"headshotMoney", u"killHealth", u"headshotHealth",
    u"killHealthCap",
    u"money",  u"health",  u"armor",   u"gravity",   u"speed",
};

qsizetype utf8Size(QChar c)
{
    return c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
}

// The UTF-8 bytes of `line` as the saved file holds it (a surrogate pair is
// four, a lone surrogate U+FFFD's three).
qsizetype lineBytes(QStringView line)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else {
            bytes += utf8Size(line[i]);
        }
    }
    return bytes;
}

std::optional<Hole> holeOfName(QStringView name)
{
    for (int i = 0; i < kHoleCount; ++i)
        if (kHoleNames[i] == name)
            return Hole(i);
    return std::nullopt;
}

// The rounds text stands in code, outside any string literal, so it is kept
// as typed but for what would run its line on into the next ones: a line
// break, a '"' that would open a string literal, the '*' of a "/*" that would
// open a comment; and a NUL, at which the compiler, reading each line as a C
// string, would silently drop the rest of the line. Each of those becomes a
// space.
QString roundsAsCode(QStringView text)
{
    QString result = text.toString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n' || c == u'"' || c == u'\0' || (c == u'*' && i > 0 && text[i - 1] == u'/'))
            result[i] = u' ';
    }
    return result;
}

bool isWeaponName(QStringView text)
{
    for (QStringView name : weaponNames())
        if (name == text)
            return true;
    return false;
}

// The lines this program's form alone has; the rest are the pieces both
// forms write (plugin_pieces.h).

// The game holds every player at a speed of 1 from the new-round HLTV event
// until Round_Start, yet sends CurWeapon on the respawn in between: without
// `freezetime` a speed-marked VIP would walk while the others stand still.
constexpr QStringView kFreezeFlag = uR"(
new bool:freezetime = false;
)";

// A player's cooldowns, and his uses of the entries with a limit a map, are
// kept under his SteamID whenever they change, so that the next player in
// his slot starts clean and he gets his own back when he returns: only the
// slot's values are read and changed, and bysteamid[id] tells that they are
// the ones kept for the SteamID of the player in slot id.
constexpr QStringView kKeptByPlayer = uR"(
new Trie:steamcooldowns
new bool:bysteamid[33]
)";

constexpr QStringView kUsesKept = uR"(
new taken[33][10]
new Trie:steamtakes
)";

// The round of the map, and whether the game has said that it restarts: the
// round in which it says so keeps its number, and the next new round is 1.
constexpr QStringView kRoundOfTheMap = uR"(
new mapround
new bool:restartround = false;
)";

// Variables, not constants, so that no compiler warns that a constant
// decides the order test of FreeHours().
constexpr QStringView kFreeHours = uR"(
new freefrom = $freeFrom$
new freeto = $freeTo$
)";

constexpr QStringView kMenuCommand = uR"(
register_clcmd("adminmenu","AdminMenuCommand")$tab$$tab$/*Вызов админменю*/
)";

// AMX Mod X hands a say whose first argument is the word to the command,
// and AdminMenuCommand's PLUGIN_HANDLED keeps the chat line from being
// printed.
constexpr QStringView kChatCommand = uR"(
register_clcmd("say $command$","AdminMenuCommand")$tab$/*Вызов из чата*/
register_clcmd("say_team $command$","AdminMenuCommand")$tab$/*Вызов из чата команды*/
)";

constexpr QStringView kNewRoundHook = uR"(
register_event("HLTV", "NewRound", "a", "1=0", "2=0")$tab$/*Отлов нового раунда*/
)";

// AMX Mod X calls the handler when any condition on the argument holds
// (CEvent.cpp), so either message of the game's restart calls it.
constexpr QStringView kRestartHook = uR"(
register_event("TextMsg", "GameRestart", "a", "2&#Game_C", "2&#Game_w")$tab$/*Отлов рестарта игры*/
)";

constexpr QStringView kKeptByPlayerMade = uR"(
steamcooldowns = TrieCreate()$tab$$tab$/*Откаты игроков по SteamID*/
)";

constexpr QStringView kUsesKeptMade = uR"(
steamtakes = TrieCreate()$tab$$tab$/*Взятое игроками по SteamID*/
)";

constexpr QStringView kNewRound = uR"(

public NewRound()
{
freezetime = true;
)";

constexpr QStringView kRoundCount = uR"(
if (restartround)
{
restartround = false
mapround = 0
}
mapround++
)";

constexpr QStringView kGameRestart = uR"(

public GameRestart()
{
restartround = true
}
)";

// Before the slot's values are read or counted down, and after they change.
constexpr QStringView kLoadPlayer = uR"(
LoadPlayer(id)
)";

constexpr QStringView kSavePlayer = uR"(
SavePlayer(id)
)";

constexpr QStringView kFreezeEnds = uR"(
freezetime = false;
)";

// The game logs Round_Start, which AMX Mod X hands to RoundStart at once,
// and only then gives every player the speed of his weapon back: a speed set
// in RoundStart itself would be overwritten, so SpeedAfterFreeze sets it a
// moment later.
constexpr QStringView kSpeedTask = uR"(
set_task(0.1, "SpeedAfterFreeze")
)";

constexpr QStringView kSpeedAfterFreeze = uR"(

public SpeedAfterFreeze()
{
for(new id = 1; id <= get_maxplayers(); id++)
{
if (adminpeed[id] && is_user_alive(id))
)";

// SpeedAfterFreeze's end, after its kBlockStartPiece and speed.
constexpr QStringView kSpeedAfterFreezeEnd = uR"(
}
}
}
)";

// Where an entry gives a speed other than the design's, each player who
// takes one of "Гравитация и Скорость" keeps the speed of the one he took,
// and the hooks give him that.
constexpr QStringView kKeptSpeeds = uR"(
new Float:vipspeed[33]
)";

constexpr QStringView kKeptSpeed = uR"(
set_user_maxspeed(id, vipspeed[id])
)";

constexpr QStringView kSpeedKept = uR"(
vipspeed[id] = $speed$.0
)";

// Money other than the design's 16000 is added, not set: a VIP who takes
// "5000$" expects 5000 more. The sum is capped as the game caps money,
// at mp_maxmoney where the game has that cvar, and at 16000 where not.
constexpr QStringView kMoneyAdded = uR"(
cs_set_user_money(id, min(cs_get_user_money(id) + $money$, vip_money_cap()))
)";

// The game's own cap of a player's money: mp_maxmoney where the game has
// it (ReGameDLL), read each time, and 16000 where it has not.
constexpr QStringView kMoneyCap = uR"(

stock vip_money_cap()
{
$tab$new pointer = get_cvar_pointer("mp_maxmoney")
$tab$return pointer ? get_pcvar_num(pointer) : 16000
}
)";

constexpr QStringView kWeaponChangeTest = uR"(
if(adminpeed[id] && !freezetime)
)";

// A player put in a slot starts clean, with none of the speed mark,
// cooldowns and uses of whoever had the slot before, and then gets his own
// back by his SteamID, at once or once the server knows it.
constexpr QStringView kPutInServer = uR"(

public client_putinserver(id)
{
adminpeed[id] = false;
for(new i;i < 10;i++)
{
blockset[id][i] = 0
)";

constexpr QStringView kUsesCleared = uR"(
taken[id][i] = 0
)";

// The command ends with PLUGIN_HANDLED, or the server hands it on to the
// game, which answers "Unknown command" in the player's console. adminmenu
// itself keeps returning nothing: an empty round count leaves the cooldown
// assignment open, and the "adminmenu(id)" line after it completes it, so
// what adminmenu returns becomes that entry's cooldown.
constexpr QStringView kPutInServerEndAndMenuCommand = uR"(
}
bysteamid[id] = false
LoadPlayer(id)
}

public AdminMenuCommand(id)
{
adminmenu(id)
return PLUGIN_HANDLED
}
)";

// The hour of the server's clock, each time it is asked, so that the end of
// the free hours closes a menu that is open. No flag is given: the access
// flag is added to what the player's flags are read as.
constexpr QStringView kFreeHoursTest = uR"(

bool:FreeHours()
{
new hour[3]
get_time("%H", hour, charsmax(hour))
new now = str_to_num(hour)
if (freefrom < freeto) return freefrom <= now < freeto
return now >= freefrom || now < freeto
}

AccessFlags(id)
{
if (FreeHours()) return get_user_flags(id) | $flag$
return get_user_flags(id)
}
)";

// An ID without a ':' names no one player (STEAM_ID_LAN, STEAM_ID_PENDING,
// VALVE_ID_LAN, BOT, HLTV, an empty one): nothing is kept for it. One
// taken while the ID was not known yet is kept: a cooldown running in the
// slot stands, and the uses add up.
constexpr QStringView kLoadPlayerFunction = uR"(

LoadPlayer(id)
{
if (bysteamid[id]) return
new authid[35], stored[10]
get_user_authid(id, authid, charsmax(authid))
if (contain(authid, ":") < 0) return
bysteamid[id] = true
if (TrieGetArray(steamcooldowns, authid, stored, 10))
{
for(new i;i < 10;i++)
{
if (!blockset[id][i]) blockset[id][i] = stored[i]
}
}
)";

constexpr QStringView kUsesLoaded = uR"(
if (TrieGetArray(steamtakes, authid, stored, 10))
{
for(new i;i < 10;i++)
{
taken[id][i] += stored[i]
}
}
)";

constexpr QStringView kSavePlayerFunction = uR"(
}

SavePlayer(id)
{
if (!bysteamid[id]) return
new authid[35]
get_user_authid(id, authid, charsmax(authid))
TrieSetArray(steamcooldowns, authid, blockset[id], 10)
)";

constexpr QStringView kUsesSaved = uR"(
TrieSetArray(steamtakes, authid, taken[id], 10)
)";

// What a holder of the flag gets beyond the menu.

// Whether a player got his spawn bonuses in this round. NewRound clears it
// before the game spawns anyone into the round (the game sends the new
// round's HLTV message first), so a respawn in the same round gets nothing.
constexpr QStringView kSpawnBonusGiven = uR"(
new bool:spawnbonus[33]
)";

constexpr QStringView kSpawnBonusHook = uR"(
RegisterHam(Ham_Spawn, "player", "SpawnBonus", 1)$tab$/*Бонусы при появлении*/
)";

// DeathMsg carries the killer, the victim and the headshot flag, in that
// order (read_data 1, 2 and 3). The game sends it before it pays its own
// reward for the kill, which its own cap bounds.
constexpr QStringView kKillBonusHook = uR"(
register_event("DeathMsg", "KillBonus", "a")$tab$/*Бонусы за убийство*/
)";

constexpr QStringView kScoreboardTagHook = uR"(
register_message(get_user_msgid("ScoreAttrib"), "ScoreTag")$tab$/*Метка VIP в таблице*/
)";

constexpr QStringView kSpawnBonusCleared = uR"(
for(new id = 1; id <= get_maxplayers(); id++) spawnbonus[id] = false
)";

// A spawn into a team, not the spectators' or the joining player's
// spawns; each bonus from its own round on.
constexpr QStringView kSpawnBonusStart = uR"(

public SpawnBonus(id)
{
if (!is_user_alive(id) || spawnbonus[id] || !(CS_TEAM_T <= cs_get_user_team(id) <= CS_TEAM_CT)) return
if ($noFlag$) return
spawnbonus[id] = true
)";

// Armour up to the amount, never less than he has; a helmet he has is
// kept when the bonus gives none.
constexpr QStringView kSpawnArmor = uR"(
if (mapround >= $spawnArmorRound$)
{
new CsArmorType:kind
new armor = max(cs_get_user_armor(id, kind), $spawnArmor$)
if (kind != CS_ARMOR_VESTHELM) kind = $armorKind$
cs_set_user_armor(id, armor, kind)
}
)";

constexpr QStringView kSpawnHealth = uR"(
if (mapround >= $spawnHealthRound$)
{
set_user_health(id, max(get_user_health(id), $spawnHealth$))
}
)";

constexpr QStringView kSpawnGrenades = uR"(
if (mapround >= $spawnGrenadesRound$)
{
give_item(id, "weapon_hegrenade")
give_item(id, "weapon_flashbang")
give_item(id, "weapon_flashbang")
give_item(id, "weapon_smokegrenade")
}
)";

constexpr QStringView kSpawnMoney = uR"(
if (mapround >= $spawnMoneyRound$)
{
vip_give_money(id, $spawnMoney$)
}
)";

// No bonus for a suicide, a death by the world (killer 0) or by anything
// that is no connected player, nor for a kill of a teammate.
constexpr QStringView kKillBonusStart = uR"(

public KillBonus()
{
new id = read_data(1)
new victim = read_data(2)
if (id == victim || !(1 <= id <= get_maxplayers()) || !is_user_connected(id)) return
if (get_user_team(id) == get_user_team(victim) || $noFlag$) return
)";

constexpr QStringView kKillMoney = uR"(
new money = $killMoney$
if (read_data(3)) money = $headshotMoney$
vip_give_money(id, money)
)";

constexpr QStringView kKillHealth = uR"(
new health = $killHealth$
if (read_data(3)) health = $headshotHealth$
if (is_user_alive(id)) vip_give_health(id, health, $killHealthCap$)
)";

// The attribute's other bits, dead (1) and bomb (2), are kept; 4 is VIP.
constexpr QStringView kScoreboardTag = uR"(

public ScoreTag()
{
new id = get_msg_arg_int(1)
if (1 <= id <= get_maxplayers() && is_user_connected(id) && (get_user_flags(id) & $flag$))
{
set_msg_arg_int(2, ARG_BYTE, get_msg_arg_int(2) | 4)
}
}
)";

// Money added up to the cap; one who has more keeps it.
constexpr QStringView kGiveMoney = uR"(

stock vip_give_money(id, amount)
{
new money = cs_get_user_money(id)
new most = vip_money_cap()
if (money < most) cs_set_user_money(id, min(money + amount, most))
}
)";

constexpr QStringView kGiveHealth = uR"(

stock vip_give_health(id, amount, most)
{
new health = get_user_health(id)
if (health < most) set_user_health(id, min(health + amount, most))
}
)";

// An entry's line in the menu when a rule closes it, and its case, which
// then only shows the menu again. Each test stands before the entry's
// closed test, so its notice is the one the player sees.
constexpr QStringView kUsedUpNotice = uR"(
if($usedUp$)
len += formatex(menu[len], charsmax(menu) - len, "$takenEntry$")
else
)";

constexpr QStringView kBeforeRoundNotice = uR"(
if($beforeRound$)
len += formatex(menu[len], charsmax(menu) - len, "$fromRoundEntry$")
else
)";

constexpr QStringView kUsedUpCase = uR"(
if($usedUp$)
{
adminmenu(id)
}
else
)";

constexpr QStringView kBeforeRoundCase = uR"(
if($beforeRound$)
{
adminmenu(id)
}
else
)";

// First in the taken entry's body, so that the menu it shows again says
// "уже взято" once the last use is taken.
constexpr QStringView kUseCounted = uR"(
taken[id][$n$]++
)";

// A Respawn entry is for the dead: closed to the living, whom
// Ham_CS_RoundRespawn would only move back to a spawn point, and to a dead
// player on no team (a spectator, or one who has not joined a team yet),
// who plays no round to come back to. cs_get_user_team's CsTeams tag
// compares with the CS_TEAM_ constants of every version's cstrike.inc, and
// the chained comparison calls it once.
constexpr QStringView kRespawnClosedTest =
    u"$cooldownOrNoFlag$ || is_user_alive(id) || !(CS_TEAM_T <= cs_get_user_team(id) <= CS_TEAM_CT)";

// In the free hours a player without the flag takes the entries as one with
// it. The test is no longer than the one without free hours, so no entry
// line grows.
constexpr QStringView kNoFlagOutsideFreeHours = u"!(AccessFlags(id) & $flag$)";

// The conditions of the parts of this program's plugin.

bool hasCommand(const MenuDefinition& definition, int)
{
    const QString& command = definition.settings.chatCommand;
    return !command.isEmpty() && chatCommandRefusal(command).isEmpty();
}

bool freeHours(const MenuDefinition& definition, int)
{
    return hasFreeHours(definition.settings);
}

bool fromRound(const MenuDefinition& definition, int entry)
{
    return definition.settings.entries[entry].fromRound > 0;
}

bool usesPerMap(const MenuDefinition& definition, int entry)
{
    return definition.settings.entries[entry].usesPerMap > 0;
}

bool spawnBonus(const MenuDefinition& definition, int)
{
    return hasSpawnBonus(definition.settings);
}

bool spawnArmor(const MenuDefinition& definition, int)
{
    return definition.settings.spawnArmor.amount > 0;
}

bool spawnHealth(const MenuDefinition& definition, int)
{
    return definition.settings.spawnHealth.amount > 0;
}

bool spawnGrenades(const MenuDefinition& definition, int)
{
    return definition.settings.spawnGrenades.amount > 0;
}

bool spawnMoney(const MenuDefinition& definition, int)
{
    return definition.settings.spawnMoney.amount > 0;
}

bool killMoney(const MenuDefinition& definition, int)
{
    return paysForKills(definition.settings);
}

bool killHealth(const MenuDefinition& definition, int)
{
    return healsForKills(definition.settings);
}

bool killBonus(const MenuDefinition& definition, int entry)
{
    return killMoney(definition, entry) || killHealth(definition, entry);
}

bool paysMoney(const MenuDefinition& definition, int entry)
{
    return spawnMoney(definition, entry) || killMoney(definition, entry);
}

bool scoreboardTag(const MenuDefinition& definition, int)
{
    return definition.settings.scoreboardTag;
}

template <PluginCondition Rule>
bool anyEntry(const MenuDefinition& definition, int)
{
    for (int i = 0; i < kEntryCount; ++i)
        if (Rule(definition, i))
            return true;
    return false;
}

// The round of the map is counted for the entries that open from a round,
// and for the spawn bonuses, each of which gives from a round.
bool countsRounds(const MenuDefinition& definition, int entry)
{
    return anyEntry<fromRound>(definition, entry) || spawnBonus(definition, entry);
}

template <PluginCondition Condition>
bool isNot(const MenuDefinition& definition, int entry)
{
    return !Condition(definition, entry);
}

bool moneyAdded(const MenuDefinition& definition, int entry)
{
    return definition.entries[entry].ability == Ability::Money &&
           amountInRange(Amount::Money, definition.settings.entries[entry].money) != kDesignMoney;
}

// The bonuses and the entries that add money share one cap.
bool capsMoney(const MenuDefinition& definition, int entry)
{
    return paysMoney(definition, entry) || anyEntry<moneyAdded>(definition, entry);
}

bool speedKept(const MenuDefinition& definition, int entry)
{
    return definition.entries[entry].ability == Ability::GravitySpeed &&
           amountInRange(Amount::Speed, definition.settings.entries[entry].speed) != kDesignSpeed;
}

bool designSpeed(const MenuDefinition& definition, int entry)
{
    return !anyEntry<speedKept>(definition, entry);
}

bool respawns(const MenuDefinition& definition, int entry)
{
    return definition.entries[entry].ability == Ability::Respawn;
}

bool shown(const MenuDefinition& definition, int entry)
{
    return !definition.settings.leaveOutEmptyEntries || !isEmptyLabel(definition.entries[entry].label);
}

template <PluginCondition First, PluginCondition Second>
bool both(const MenuDefinition& definition, int entry)
{
    return First(definition, entry) && Second(definition, entry);
}

PluginPart always(std::initializer_list<QStringView> texts)
{
    return {pieceLines(texts)};
}

PluginPart when(PluginCondition condition, std::initializer_list<QStringView> texts)
{
    return {pieceLines(texts), -1, condition};
}

// A part whose access test the free hours widen, in its form with them:
// AccessFlags' test in place of the flag's own.
PluginPart whenFreeHoursWiden(PluginCondition condition, std::initializer_list<QStringView> texts)
{
    PluginPart part{{}, -1, condition};
    for (QStringView text : texts)
        for (const QString& line : templateLines(text))
            part.lines.append(composedText(line, u"noFlag", kNoFlagOutsideFreeHours));
    return part;
}

// The most bytes of a written title or label with which every line of the
// plugin fits in its longestLine: each text a run far longer than a line,
// in every ability's menu with every part a menu may have and the longest
// rule numbers, and each line broken at every break point; the pieces that
// hold a run leave it what their fixed text does not take.
qsizetype measuredMostTextBytes(const PluginDescription& plugin)
{
    PluginDescription unbounded = plugin;
    unbounded.longestLine = 0;
    unbounded.mostTextBytes = 0;
    const qsizetype runSize = 4 * qsizetype(plugin.longestLine);
    const QString run(runSize, u'x');
    qsizetype most = plugin.longestLine;
    for (int a = 0; a < kAbilityCount; ++a) {
        MenuDefinition definition;
        definition.title = run;
        PluginSettings& settings = definition.settings;
        settings.chatCommand = u'/' + QString(kMostChatCommandCharacters - 1, u'v');
        settings.freeHoursFrom = 22;
        settings.freeHoursTo = 9;
        for (int i = 0; i < kEntryCount; ++i) {
            MenuEntry& entry = definition.entries[i];
            entry.label = run;
            entry.ability = abilityFromPosition(a);
            entry.weapon = weaponNames().front().toString();
            settings.entries[i] = {kMostRuleNumber, kMostRuleNumber};
        }
        for (const QString& line : fillPlugin(unbounded, definition)) {
            if (!line.contains(run))
                continue;
            for (const QString& piece : fittedLines(line, 0)) {
                qsizetype runs = 0;
                for (qsizetype at = piece.indexOf(run); at >= 0; at = piece.indexOf(run, at + runSize))
                    ++runs;
                if (runs > 0)
                    most = std::min(most, (plugin.longestLine - (lineBytes(piece) - runs * runSize)) / runs);
            }
        }
    }
    return std::max<qsizetype>(most, 1);
}

PluginDescription makeThisProgramsPlugin()
{
    using Repeat = PluginSection::Repeat;
    PluginDescription plugin;
    plugin.formats = {
        composedText(kTitleFormat),
        composedText(kOpenEntryFormat),
        composedText(kClosedEntryFormat),
        composedText(kFromRoundEntryFormat),
        composedText(kTakenEntryFormat),
        composedText(kExitFormat),
    };
    plugin.closedTests = {
        {composedText(kRespawnClosedTest, u"noFlag", kNoFlagOutsideFreeHours), both<respawns, freeHours>, true},
        {composedText(kRespawnClosedTest), respawns, true},
        {composedText(kClosedTest, u"noFlag", kNoFlagOutsideFreeHours), freeHours},
        {composedText(kClosedTest)},
    };
    plugin.entryShown = shown;
    PluginPart tagPart = when(scoreboardTag, {kScoreboardTagHook});
    tagPart.shows = [](PluginSettings& settings) { settings.scoreboardTag = true; };
    PluginPart caseEnd = always({kCaseClosePiece});
    caseEnd.bodyAt = 0;
    plugin.sections = {
        {Repeat::Once, {always({kHeaderPiece})}},
        {Repeat::PerEntry, {always({kRoundDefinePiece})}},
        {Repeat::Once,
         {
             always({kGlobalsPiece, kFreezeFlag, kKeptByPlayer}),
             when(anyEntry<usesPerMap>, {kUsesKept}),
             when(countsRounds, {kRoundOfTheMap}),
             when(freeHours, {kFreeHours}),
             when(spawnBonus, {kSpawnBonusGiven}),
             when(anyEntry<speedKept>, {kKeptSpeeds}),
             always({kPluginInitStartPiece, kMenuCommand}),
             when(hasCommand, {kChatCommand}),
             always({kDeathAndWeaponHooksPiece, kNewRoundHook}),
             when(countsRounds, {kRestartHook}),
             when(spawnBonus, {kSpawnBonusHook}),
             when(killBonus, {kKillBonusHook}),
             tagPart,
             always({kKeptByPlayerMade}),
             when(anyEntry<usesPerMap>, {kUsesKeptMade}),
             always({kFunctionEndPiece, kNewRound}),
             when(countsRounds, {kRoundCount}),
             when(spawnBonus, {kSpawnBonusCleared}),
             always({kFunctionEndPiece}),
             when(countsRounds, {kGameRestart}),
             always({kRoundStartPiece, kFreezeEnds, kCountdownPlayersPiece, kLoadPlayer, kCountdownCellsPiece,
                     kSavePlayer, kFunctionEndPiece, kSpeedTask, kFunctionEndPiece, kSpeedAfterFreeze,
                     kBlockStartPiece}),
             when(designSpeed, {kSpeedPiece}),
             when(anyEntry<speedKept>, {kKeptSpeed}),
             always({kSpeedAfterFreezeEnd, kDeathAndWeaponChangeStartPiece, kWeaponChangeTest, kBlockStartPiece}),
             when(designSpeed, {kSpeedPiece}),
             when(anyEntry<speedKept>, {kKeptSpeed}),
             always({kWeaponChangeEndAndMenuStartPiece, kLoadPlayer, kMenuTitlePiece}),
         }},
        {Repeat::PerEntry,
         {
             when(both<shown, usesPerMap>, {kUsedUpNotice}),
             when(both<shown, fromRound>, {kBeforeRoundNotice}),
             when(shown, {kMenuEntryPiece}),
         }},
        {Repeat::Once, {always({kMenuEndAndHandlerStartPiece, kLoadPlayer, kSwitchStartPiece})}},
        {Repeat::PerEntry,
         {
             always({kCaseStartPiece}),
             when(usesPerMap, {kUsedUpCase}),
             when(fromRound, {kBeforeRoundCase}),
             always({kCaseClosedTestPiece}),
             when(usesPerMap, {kUseCounted}),
             caseEnd,
         }},
        {Repeat::Once,
         {
             always({kFunctionEndPiece, kSavePlayer, kFunctionEndPiece, kPutInServer}),
             when(anyEntry<usesPerMap>, {kUsesCleared}),
             always({kPutInServerEndAndMenuCommand}),
             when(freeHours, {kFreeHoursTest}),
             always({kLoadPlayerFunction}),
             when(anyEntry<usesPerMap>, {kUsesLoaded}),
             always({kSavePlayerFunction}),
             when(anyEntry<usesPerMap>, {kUsesSaved}),
             always({kFunctionEndPiece}),
             when(both<spawnBonus, isNot<freeHours>>, {kSpawnBonusStart}),
             whenFreeHoursWiden(both<spawnBonus, freeHours>, {kSpawnBonusStart}),
             when(spawnArmor, {kSpawnArmor}),
             when(spawnHealth, {kSpawnHealth}),
             when(spawnGrenades, {kSpawnGrenades}),
             when(spawnMoney, {kSpawnMoney}),
             when(spawnBonus, {kFunctionEndPiece}),
             when(both<killBonus, isNot<freeHours>>, {kKillBonusStart}),
             whenFreeHoursWiden(both<killBonus, freeHours>, {kKillBonusStart}),
             when(killMoney, {kKillMoney}),
             when(killHealth, {kKillHealth}),
             when(killBonus, {kFunctionEndPiece}),
             when(scoreboardTag, {kScoreboardTag}),
             when(capsMoney, {kMoneyCap}),
             when(paysMoney, {kGiveMoney}),
             when(killHealth, {kGiveHealth}),
         }},
    };
    plugin.actions = {
        {Ability::Money, pieceLines({kMoneyAdded}), moneyAdded},
        {Ability::GravitySpeed, abilityActionTemplate(Ability::GravitySpeed) + pieceLines({kSpeedKept}),
         anyEntry<speedKept>},
    };
    for (int a = 0; a < kAbilityCount; ++a)
        plugin.actions.append({abilityFromPosition(a), abilityActionTemplate(abilityFromPosition(a))});
    plugin.cooldownLines = pieceLines({kCooldownPiece});
    plugin.weaponLines = pieceLines({kGiveWeaponPiece});
    plugin.longestLine = kLongestPawnLine;
    plugin.mostTextBytes = measuredMostTextBytes(plugin);
    return plugin;
}

} // namespace

QStringList templateLines(QStringView text)
{
    Q_ASSERT(text.startsWith(u'\n') && text.endsWith(u'\n'));
    QStringList lines;
    for (QStringView line : qTokenize(text.sliced(1, text.size() - 2), u'\n'))
        lines.append(line.toString());
    return lines;
}

QStringView holeName(Hole hole)
{
    return kHoleNames[int(hole)];
}

QString holeInLine(Hole hole)
{
    return u'$' + holeName(hole).toString() + u'$';
}

namespace {

// Walks `line` as its fixed pieces and holes in turn: piece, hole, piece,
// ..., piece. Throws TemplateError for a '$' that opens no hole and for an
// unknown name.
template <typename OnPiece, typename OnHole>
void walkTemplateLine(QStringView line, OnPiece&& onPiece, OnHole&& onHole)
{
    qsizetype from = 0;
    for (qsizetype open = line.indexOf(u'$'); open >= 0; open = line.indexOf(u'$', from)) {
        const qsizetype close = line.indexOf(u'$', open + 1);
        if (close < 0)
            throw TemplateError("a template line has a '$' that opens no hole: " + line.toString().toStdString());
        const QStringView name = line.sliced(open + 1, close - open - 1);
        const std::optional<Hole> hole = holeOfName(name);
        if (!hole)
            throw TemplateError("a template line names an unknown hole: $" + name.toString().toStdString() + "$");
        onPiece(line.sliced(from, open - from));
        onHole(*hole);
        from = close + 1;
    }
    onPiece(line.sliced(from));
}

} // namespace

TemplateLine splitTemplateLine(QStringView line)
{
    TemplateLine result;
    walkTemplateLine(
        line, [&result](QStringView piece) { result.pieces.append(piece.toString()); },
        [&result](Hole hole) { result.holes.append(hole); });
    return result;
}

QString withHoleText(QStringView templ, Hole hole, QStringView text)
{
    QString result;
    walkTemplateLine(
        templ, [&result](QStringView piece) { result += piece; },
        [&result, hole, text](Hole h) {
            result += h == hole ? text : holeInLine(h);
        });
    return result;
}

QString fillLine(const QString& templ, const HoleValues& values)
{
    if (!templ.contains(u'$'))
        return templ; // shared, not copied
    // Sized before it is filled: a value may stand in the line more than
    // once, and a megabyte label must not be copied again as the line grows.
    QVarLengthArray<QStringView, 16> pieces;
    walkTemplateLine(
        templ, [&pieces](QStringView piece) { pieces.append(piece); },
        [&pieces, &values](Hole hole) {
            const std::optional<QStringView> value = hole == Hole::Tab ? QStringView(u"\t") : values.value(hole);
            if (!value)
                throw TemplateError("no value for the hole $" + holeName(hole).toString().toStdString() + "$");
            pieces.append(*value);
        });
    qsizetype size = 0;
    for (QStringView piece : pieces)
        size += piece.size();
    QString result;
    result.reserve(size);
    for (QStringView piece : pieces)
        result.append(piece);
    return result;
}

namespace {

bool isBreakCharacter(QChar c)
{
    return c == u'?' || c == u':' || c == u',';
}

// Pawn source read as far as fed, for where an expression may go on into
// the next line. Fed in pieces, so that joining lines costs their size once.
class PawnScan {
public:
    // Calls onBreak(i) for each space at i, an index into all text fed so
    // far, that follows a break character inside parentheses.
    template <typename OnBreak>
    void feed(QStringView text, OnBreak&& onBreak)
    {
        for (qsizetype i = 0; i < text.size(); ++i, ++at_) {
            const QChar c = text[i];
            const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
            switch (mode_) {
            case Mode::Code:
                if (c == u'"') {
                    mode_ = Mode::String;
                } else if (c == u'\'') {
                    mode_ = Mode::Character;
                } else if (c == u'/' && next == u'*') {
                    mode_ = Mode::BlockComment;
                    ++i, ++at_;
                } else if (c == u'/' && next == u'/') {
                    mode_ = Mode::LineComment;
                    commentAt_ = at_;
                } else if (c == u'(') {
                    ++depth_;
                } else if (c == u')') {
                    depth_ = std::max(0, depth_ - 1);
                } else if (c == u' ' && depth_ > 0 && isBreakCharacter(last_)) {
                    onBreak(at_);
                }
                break;
            case Mode::String:
            case Mode::Character:
                if (c == u'^')
                    ++i, ++at_;
                else if (c == (mode_ == Mode::String ? u'"' : u'\''))
                    mode_ = Mode::Code;
                break;
            case Mode::BlockComment:
                if (c == u'*' && next == u'/') {
                    mode_ = Mode::Code;
                    ++i, ++at_;
                }
                break;
            case Mode::LineComment:
                break;
            }
            last_ = mode_ == Mode::Code ? text[i] : QChar();
        }
    }
    void feed(QStringView text)
    {
        feed(text, [](qsizetype) {});
    }

    // Whether what was fed ends on a break character inside parentheses,
    // in code.
    bool endsOnBreak() const { return mode_ == Mode::Code && depth_ > 0 && isBreakCharacter(last_); }
    // Where the first line comment starts, or -1.
    qsizetype commentAt() const { return commentAt_; }

private:
    enum class Mode { Code, String, Character, BlockComment, LineComment };
    Mode mode_ = Mode::Code;
    int depth_ = 0;
    QChar last_;
    qsizetype at_ = 0;
    qsizetype commentAt_ = -1;
};

bool isDirective(QStringView line)
{
    return line.startsWith(u'#');
}

bool isCommentLine(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    return line.sliced(i).startsWith(u"//");
}

} // namespace

QStringList fittedLines(QStringView line, int longest)
{
    // Three bytes at most for each code unit: most lines are known to fit
    // without counting.
    if (line.size() * 3 <= longest || lineBytes(line) <= longest)
        return {line.toString()};
    QList<qsizetype> breaks;
    PawnScan scan;
    scan.feed(line, [&breaks](qsizetype at) { breaks.append(at); });
    if (isDirective(line))
        breaks.clear();
    qsizetype codeEnd = line.size();
    if (scan.commentAt() >= 0) {
        codeEnd = scan.commentAt();
        while (codeEnd > 0 && (line[codeEnd - 1] == u' ' || line[codeEnd - 1] == u'\t'))
            --codeEnd;
        while (!breaks.isEmpty() && breaks.back() >= codeEnd)
            breaks.removeLast();
    }
    // bytesBefore[i]: the bytes of line[0, i).
    QList<qsizetype> bytesBefore(line.size() + 1, 0);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const bool pair = line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate();
        bytesBefore[i + 1] = bytesBefore[i] + (pair ? 4 : utf8Size(line[i]));
        if (pair) {
            bytesBefore[i + 2] = bytesBefore[i + 1];
            ++i;
        }
    }
    const auto bytesUpTo = [&bytesBefore](qsizetype from, qsizetype to) { return bytesBefore[to] - bytesBefore[from]; };
    QStringList lines;
    qsizetype start = 0;
    qsizetype b = 0; // breaks[b, ...) lie after start
    while (bytesUpTo(start, codeEnd) > longest && b < breaks.size()) {
        qsizetype chosen = b;
        while (chosen + 1 < breaks.size() && bytesUpTo(start, breaks[chosen + 1]) <= longest)
            ++chosen;
        lines.append(line.sliced(start, breaks[chosen] - start).toString());
        start = breaks[chosen] + 1;
        b = chosen + 1;
    }
    lines.append(line.sliced(start, codeEnd - start).toString());
    if (codeEnd < line.size())
        lines.append(line.sliced(codeEnd).toString());
    return lines;
}

QStringList joinedLines(const QStringList& lines)
{
    QStringList joined;
    PawnScan scan;
    for (const QString& line : lines) {
        if (!joined.isEmpty() && !isDirective(joined.back()) && scan.endsOnBreak()) {
            joined.back() += u' ';
            joined.back() += line;
            scan.feed(u" ");
            scan.feed(line);
        } else if (!joined.isEmpty() && isCommentLine(line)) {
            joined.back() += line;
            scan.feed(line);
        } else {
            joined.append(line);
            scan = PawnScan();
            scan.feed(line);
        }
    }
    return joined;
}

const PluginDescription& thisProgramsPlugin()
{
    static const PluginDescription plugin = makeThisProgramsPlugin();
    return plugin;
}

const ClosedTest& closedTestOf(const PluginDescription& description, const MenuDefinition& definition, int entry)
{
    for (const ClosedTest& test : description.closedTests)
        if (!test.when || test.when(definition, entry))
            return test;
    throw TemplateError("a description has no closed test for an entry");
}

const QStringList& actionsOf(const PluginDescription& description, const MenuDefinition& definition, int entry)
{
    const Ability ability = definition.entries[entry].ability;
    for (const AbilityActions& actions : description.actions)
        if (actions.ability == ability && (!actions.when || actions.when(definition, entry)))
            return actions.lines;
    static const QStringList none;
    if (ability == Ability::AbilityNone)
        return none;
    throw TemplateError("a description has no action lines for an ability");
}

bool closedToTheLiving(const PluginDescription& description, const MenuDefinition& definition, int entry)
{
    return closedTestOf(description, definition, entry).closedToTheLiving;
}

bool entryIsShown(const PluginDescription& description, const MenuDefinition& definition, int entry)
{
    return !description.entryShown || description.entryShown(definition, entry);
}

namespace {

// The bit of entry i + 1's key, and the exit's, as the mask writes them.
QString keyBit(int bit)
{
    return QStringLiteral("(1<<%1)").arg(bit);
}

constexpr int kExitKeyBit = 9;

// The bounds fillPlugin writes a bonus's number in.
BonusBounds bonusHoleBounds(Hole hole)
{
    switch (hole) {
    case Hole::SpawnArmor:
        return kArmorBounds;
    case Hole::SpawnHealth:
    case Hole::KillHealthCap:
        return kHealthBounds;
    case Hole::SpawnMoney:
        return kMoneyBounds;
    case Hole::KillMoney:
    case Hole::HeadshotMoney:
        return kKillMoneyBounds;
    case Hole::KillHealth:
    case Hole::HeadshotHealth:
        return kKillHealthBounds;
    default:
        return kBonusRoundBounds;
    }
}

// A decimal number as fillPlugin writes it, from `least` to `most`.
std::optional<int> writtenNumber(QStringView text, int least, int most)
{
    if (text.isEmpty() || text.size() > 10 || (text.size() > 1 && text.front() == u'0'))
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < least || value > most)
        return std::nullopt;
    return int(value);
}

} // namespace

namespace {

// Each amount's hole, in the order of Amount.
constexpr std::array<std::pair<Amount, Hole>, kAmountCount> kAmountHoles = {{
    {Amount::Money, Hole::Money},
    {Amount::Health, Hole::Health},
    {Amount::Armor, Hole::Armor},
    {Amount::Gravity, Hole::Gravity},
    {Amount::Speed, Hole::Speed},
}};

} // namespace

Amount amountOfHole(Hole hole)
{
    for (const auto& [amount, itsHole] : kAmountHoles)
        if (itsHole == hole)
            return amount;
    return Amount::Speed;
}

Hole holeOfAmount(Amount amount)
{
    return kAmountHoles[std::size_t(amount)].second;
}

QString amountText(Amount amount, int value)
{
    const int inRange = amountInRange(amount, value);
    return amount == Amount::Gravity ? hundredthsText(inRange) : QString::number(inRange);
}

QString keysMenuText(const std::array<bool, kEntryCount>& shown)
{
    QStringList bits;
    for (int i = 0; i < kEntryCount; ++i)
        if (shown[i])
            bits.append(keyBit(i));
    bits.append(keyBit(kExitKeyBit));
    return bits.join(u'|');
}

std::optional<std::array<bool, kEntryCount>> keysMenuEntries(QStringView text)
{
    std::array<bool, kEntryCount> shown{};
    for (int i = 0; i < kEntryCount; ++i)
        shown[i] = text.contains(keyBit(i));
    if (keysMenuText(shown) != text)
        return std::nullopt;
    return shown;
}

QStringView menuRoundWord(int entryIndex)
{
    return entryIndex == 0 ? u"раунд" : u"раунд(ов)";
}

QStringView entryDigit(int value)
{
    static_assert(kEntryCount <= 9);
    return QStringView(u"0123456789").sliced(value, 1);
}

QString writtenHole(const PluginDescription& description, Hole hole, QStringView typed)
{
    const bool escaped = description.texts == PluginDescription::Texts::Escaped;
    switch (hole) {
    case Hole::Title:
    case Hole::Label: {
        if (!escaped)
            return typed.toString();
        QString text = pawnStringText(typed, PawnLiteral::FormatString);
        if (description.mostTextBytes > 0)
            text.truncate(pawnLiteralCut(text, PawnLiteral::FormatString, description.mostTextBytes));
        return text;
    }
    case Hole::Weapon: {
        // A name of the weapon list is short; any other text, which no
        // window gives, is cut as a label is, so its line still fits.
        if (!escaped)
            return typed.toString();
        QString text = pawnStringText(typed, PawnLiteral::Plain);
        if (description.mostTextBytes > 0)
            text.truncate(pawnLiteralCut(text, PawnLiteral::Plain, description.mostTextBytes));
        return text;
    }
    case Hole::Rounds:
        return escaped ? roundsAsCode(typed) : typed.toString();
    case Hole::Flag: {
        const AccessFlag* flag = typed.size() == 1 ? accessFlagOfLetter(typed.front()) : nullptr;
        return (flag ? flag : accessFlagOfLetter(PluginSettings().accessFlag))->constant.toString();
    }
    case Hole::Tab:
    case Hole::Number:
    case Hole::Key:
    case Hole::RoundWord:
    case Hole::Command:
    case Hole::Closed:
    case Hole::Keys:
    case Hole::FromRound:
    case Hole::UsesPerMap:
    case Hole::FreeHoursFrom:
    case Hole::FreeHoursTo:
    case Hole::SpawnArmor:
    case Hole::ArmorKind:
    case Hole::SpawnArmorRound:
    case Hole::SpawnHealth:
    case Hole::SpawnHealthRound:
    case Hole::SpawnGrenadesRound:
    case Hole::SpawnMoney:
    case Hole::SpawnMoneyRound:
    case Hole::KillMoney:
    case Hole::HeadshotMoney:
    case Hole::KillHealth:
    case Hole::HeadshotHealth:
    case Hole::KillHealthCap:
    case Hole::Money:
    case Hole::Health:
    case Hole::Armor:
    case Hole::Gravity:
    case Hole::Speed:
        break;
    }
    return typed.toString();
}

std::optional<QString> typedHole(const PluginDescription& description, Hole hole, QStringView written)
{
    const bool escaped = description.texts == PluginDescription::Texts::Escaped;
    switch (hole) {
    case Hole::Title:
    case Hole::Label:
        return escaped ? pawnTypedText(written, PawnLiteral::FormatString) : written.toString();
    case Hole::Weapon: {
        std::optional<QString> typed = escaped ? pawnTypedText(written, PawnLiteral::Plain) : written.toString();
        if (!typed || !isWeaponName(*typed))
            return std::nullopt;
        return typed;
    }
    case Hole::Flag:
        if (const AccessFlag* flag = accessFlagOfConstant(written))
            return QString(QChar(flag->letter));
        return std::nullopt;
    case Hole::Command:
        if (!chatCommandRefusal(written).isEmpty())
            return std::nullopt;
        return written.toString();
    case Hole::Keys:
        if (!keysMenuEntries(written))
            return std::nullopt;
        return written.toString();
    case Hole::FromRound:
    case Hole::UsesPerMap:
        if (!writtenNumber(written, 1, kMostRuleNumber))
            return std::nullopt;
        return written.toString();
    case Hole::FreeHoursFrom:
    case Hole::FreeHoursTo:
        if (!writtenNumber(written, 0, 23))
            return std::nullopt;
        return written.toString();
    case Hole::SpawnArmor:
    case Hole::SpawnArmorRound:
    case Hole::SpawnHealth:
    case Hole::SpawnHealthRound:
    case Hole::SpawnGrenadesRound:
    case Hole::SpawnMoney:
    case Hole::SpawnMoneyRound:
    case Hole::KillMoney:
    case Hole::HeadshotMoney:
    case Hole::KillHealth:
    case Hole::HeadshotHealth:
    case Hole::KillHealthCap: {
        const BonusBounds bounds = bonusHoleBounds(hole);
        if (!writtenNumber(written, bounds.least, bounds.most))
            return std::nullopt;
        return written.toString();
    }
    case Hole::ArmorKind:
        if (written != kArmorWithHelmet && written != kArmorWithoutHelmet)
            return std::nullopt;
        return written.toString();
    case Hole::Money:
    case Hole::Health:
    case Hole::Armor:
    case Hole::Speed: {
        const AmountRange range = amountRange(amountOfHole(hole));
        if (!writtenNumber(written, range.least, range.most))
            return std::nullopt;
        return written.toString();
    }
    case Hole::Gravity: {
        const std::optional<int> hundredths = hundredthsOfText(written);
        if (!hundredths || amountInRange(Amount::Gravity, *hundredths) != *hundredths)
            return std::nullopt;
        return written.toString();
    }
    case Hole::Rounds:
    case Hole::Tab:
    case Hole::Number:
    case Hole::Key:
    case Hole::RoundWord:
    case Hole::Closed:
        break;
    }
    return written.toString();
}

bool roundCountFits(const PluginDescription& description, QStringView rounds)
{
    if (description.longestLine <= 0)
        return true;
    const QString written = writtenHole(description, Hole::Rounds, rounds);
    HoleValues values;
    values.set(Hole::Number, entryDigit(kEntryCount)).set(Hole::Rounds, written);
    for (const QString& templ : pieceLines({kRoundDefinePiece}))
        for (const QString& line : fittedLines(fillLine(templ, values), description.longestLine))
            if (lineBytes(line) > description.longestLine)
                return false;
    return true;
}

QStringList fillPlugin(const PluginDescription& description, const MenuDefinition& definition)
{
    const PluginSettings& settings = definition.settings;
    const QString title = writtenHole(description, Hole::Title, definition.title);
    const QString flagLetter(QChar(settings.accessFlag));
    const QString flag = writtenHole(description, Hole::Flag, flagLetter);
    std::array<bool, kEntryCount> shownEntries{};
    for (int i = 0; i < kEntryCount; ++i)
        shownEntries[i] = entryIsShown(description, definition, i);
    const QString keys = keysMenuText(shownEntries);
    const QString freeFrom = QString::number(settings.freeHoursFrom);
    const QString freeTo = QString::number(settings.freeHoursTo);

    HoleValues plugin;
    plugin.set(Hole::Title, title).set(Hole::Flag, flag).set(Hole::Keys, keys);
    if (hasCommand(definition, -1))
        plugin.set(Hole::Command, settings.chatCommand);
    if (hasFreeHours(settings))
        plugin.set(Hole::FreeHoursFrom, freeFrom).set(Hole::FreeHoursTo, freeTo);
    // Each bonus's numbers within its bounds, whatever the settings hold.
    std::array<QString, kHoleCount> bonusTexts;
    const auto setNumber = [&](Hole hole, int value, BonusBounds bounds) {
        bonusTexts[int(hole)] = QString::number(bounds.bounded(value));
        plugin.set(hole, bonusTexts[int(hole)]);
    };
    const auto setSpawnBonus = [&](const SpawnBonus& bonus, Hole amount, BonusBounds bounds, Hole round) {
        if (bonus.amount <= 0)
            return;
        setNumber(amount, bonus.amount, bounds);
        setNumber(round, bonus.fromRound, kBonusRoundBounds);
    };
    setSpawnBonus(settings.spawnArmor, Hole::SpawnArmor, kArmorBounds, Hole::SpawnArmorRound);
    if (settings.spawnArmor.amount > 0)
        plugin.set(Hole::ArmorKind, settings.spawnHelmet ? kArmorWithHelmet : kArmorWithoutHelmet);
    setSpawnBonus(settings.spawnHealth, Hole::SpawnHealth, kHealthBounds, Hole::SpawnHealthRound);
    if (settings.spawnGrenades.amount > 0)
        setNumber(Hole::SpawnGrenadesRound, settings.spawnGrenades.fromRound, kBonusRoundBounds);
    setSpawnBonus(settings.spawnMoney, Hole::SpawnMoney, kMoneyBounds, Hole::SpawnMoneyRound);
    if (paysForKills(settings)) {
        setNumber(Hole::KillMoney, settings.kill.money, kKillMoneyBounds);
        setNumber(Hole::HeadshotMoney, settings.kill.headshotMoney, kKillMoneyBounds);
    }
    if (healsForKills(settings)) {
        setNumber(Hole::KillHealth, settings.kill.health, kKillHealthBounds);
        setNumber(Hole::HeadshotHealth, settings.kill.headshotHealth, kKillHealthBounds);
        setNumber(Hole::KillHealthCap, settings.kill.healthCap, kHealthBounds);
    }

    // Each text escaped once, however many sections hold it: a megabyte
    // label costs its escaping once.
    std::array<HoleValues, kEntryCount> entryValues;
    std::array<QString, kEntryCount> labels, rounds, weapons, closedTests, fromRounds, uses;
    std::array<std::array<QString, kAmountCount>, kEntryCount> amounts;
    for (int i = 0; i < kEntryCount; ++i) {
        const MenuEntry& entry = definition.entries[i];
        const EntrySettings& rules = settings.entries[i];
        labels[i] = writtenHole(description, Hole::Label, entry.label);
        rounds[i] = writtenHole(description, Hole::Rounds, entry.rounds);
        HoleValues& values = entryValues[i];
        values = plugin;
        values.set(Hole::Number, entryDigit(i + 1))
            .set(Hole::Key, entryDigit(i))
            .set(Hole::RoundWord, menuRoundWord(i))
            .set(Hole::Label, labels[i])
            .set(Hole::Rounds, rounds[i]);
        if (rules.fromRound > 0) {
            fromRounds[i] = QString::number(rules.fromRound);
            values.set(Hole::FromRound, fromRounds[i]);
        }
        if (rules.usesPerMap > 0) {
            uses[i] = QString::number(rules.usesPerMap);
            values.set(Hole::UsesPerMap, uses[i]);
        }
        for (int a = 0; a < kAmountCount; ++a) {
            amounts[i][a] = amountText(Amount(a), amountOf(rules, Amount(a)));
            values.set(holeOfAmount(Amount(a)), amounts[i][a]);
        }
        closedTests[i] = fillLine(closedTestOf(description, definition, i).text, values);
        values.set(Hole::Closed, closedTests[i]);
        if (entry.weapon) {
            weapons[i] = writtenHole(description, Hole::Weapon, *entry.weapon);
            values.set(Hole::Weapon, weapons[i]);
        }
    }

    QStringList out;
    const auto fill = [&](const PluginPart& part, int entry, const HoleValues& values) {
        if (part.when && !part.when(definition, entry))
            return;
        for (qsizetype l = 0; l < part.lines.size(); ++l) {
            if (l == part.bodyAt) {
                const MenuEntry& body = definition.entries[entry];
                if (body.ability != Ability::AbilityNone) {
                    for (const QString& line : actionsOf(description, definition, entry))
                        out.append(fillLine(line, values));
                    for (const QString& line : description.cooldownLines)
                        out.append(fillLine(line, values));
                }
                if (body.weapon)
                    for (const QString& line : description.weaponLines)
                        out.append(fillLine(line, values));
            }
            out.append(fillLine(part.lines[l], values));
        }
    };
    for (const PluginSection& section : description.sections) {
        switch (section.repeat) {
        case PluginSection::Repeat::Once:
            for (const PluginPart& part : section.parts)
                fill(part, -1, plugin);
            break;
        case PluginSection::Repeat::PerEntry:
            for (int i = 0; i < kEntryCount; ++i)
                for (const PluginPart& part : section.parts)
                    fill(part, i, entryValues[i]);
            break;
        }
    }
    if (description.longestLine <= 0)
        return out;
    QStringList fitted;
    fitted.reserve(out.size());
    for (const QString& line : out) {
        if (line.size() * 3 <= description.longestLine)
            fitted.append(line);
        else
            fitted.append(fittedLines(line, description.longestLine));
    }
    return fitted;
}
