#pragma once

#include <QStringList>
#include <QStringView>

#include <initializer_list>

// The template text that both forms of the plugin write, this program's
// (thisProgramsPlugin) and the design's (designsPlugin), each piece once:
// raw literals whose lines are template lines (templateLines), in the order
// the plugin holds them. A form composes its sections of these and of the
// lines it alone has, so a line both forms share is written here and
// nowhere else.
//
// Besides the holes of a plugin ($n$, $label$, ...) a text may name a piece
// that is put in its place when the description is made (composedText):
// $menuCells$ (kMenuBufferCells), $titleFormat$, $openEntry$, $closedLabel$,
// $closedEntry$, $fromRoundEntry$, $takenEntry$, $exitFormat$,
// $cooldownOrNoFlag$, $noFlag$, $usedUp$ and $beforeRound$. Their names are
// no hole's.

inline constexpr QStringView kHeaderPiece = uR"(
#include <amxmodx>
#include <amxmisc>
#include <cstrike>
#include <fun>
#include <hamsandwich>

#define PLUGIN "vipmenu"
#define VERSION "1.0"
#define AUTHOR "Korrindel"

)";

inline constexpr QStringView kRoundDefinePiece = uR"(
#define ITEM$n$$tab$$tab$$rounds$$tab$//$n$ пункт будет доступен через $rounds$ раунд
)";

inline constexpr QStringView kGlobalsPiece = uR"(

new KEYSMENU = $keys$;
new blockset[33][10]
new bool:adminpeed[33] = false;
)";

// Up to the client command, which each form binds to its own public.
inline constexpr QStringView kPluginInitStartPiece = uR"(

public plugin_init()
{
register_plugin(PLUGIN, VERSION, AUTHOR)
register_menu("Menu", KEYSMENU, "MenuFunc");$tab$$tab$/*Меню админки*/
register_logevent("RoundStart", 2, "1=Round_Start")$tab$/*Отлов начало раунда*/
)";

inline constexpr QStringView kDeathAndWeaponHooksPiece = uR"(
RegisterHam(Ham_Killed, "player", "killnoob")$tab$$tab$/*Отлов смерти игрока*/
register_event("CurWeapon", "WeaponChange", "be", "1=1")$tab$/*Отлов смены оружки*/
)";

// The end of a function or a block, where a form goes on with lines of its
// own.
inline constexpr QStringView kFunctionEndPiece = uR"(
}
)";

inline constexpr QStringView kRoundStartPiece = uR"(

public RoundStart()
{
)";

// Every connected player's cooldowns, one round less each: the loop over
// the players, then the one over a player's cooldowns; kFunctionEndPiece
// closes the first.
inline constexpr QStringView kCountdownPlayersPiece = uR"(
for(new id = 1; id <= get_maxplayers(); id++) 
{
if (!is_user_connected(id)) continue
)";

inline constexpr QStringView kCountdownCellsPiece = uR"(
for(new i;i < 10;i++)
{
if (!blockset[id][i]) continue
blockset[id][i]--
}
)";

// Up to WeaponChange's test, which each form writes its own way.
inline constexpr QStringView kDeathAndWeaponChangeStartPiece = uR"(

public killnoob(id)
{
adminpeed[id] = false;
}

public WeaponChange(id)
{
)";

// The block of WeaponChange's test, which sets the speed (kSpeedPiece).
inline constexpr QStringView kBlockStartPiece = uR"(
{
)";

// The design's speed of "Гравитация и Скорость", which the weapon's own
// would replace.
inline constexpr QStringView kSpeedPiece = uR"(
set_user_maxspeed(id, 400.0)
)";

// Up to adminmenu()'s opening brace.
inline constexpr QStringView kWeaponChangeEndAndMenuStartPiece = uR"(
}
}
/*===Админ Менюшка===*/
public adminmenu(id)
{
)";

// adminmenu() up to its entries: each formatex call is shaped as the line
// it makes, its format a piece of its own, which the in-game model reads.
inline constexpr QStringView kMenuTitlePiece = uR"(
static menu[$menuCells$], len
len = 0
len = formatex(menu[len], charsmax(menu) - len,  "$titleFormat$");
)";

// An entry's line of the menu: closed to the player while $closed$ holds.
inline constexpr QStringView kMenuEntryPiece = uR"(
len += formatex(menu[len], charsmax(menu) - len, ($closed$) ? "$closedEntry$" : "$openEntry$", blockset[id][$n$])
)";

// Up to MenuFunc()'s opening brace.
inline constexpr QStringView kMenuEndAndHandlerStartPiece = uR"(
len += formatex(menu[len], charsmax(menu) - len, "$exitFormat$");
show_menu(id, KEYSMENU, menu, -1, "Menu");
}
/*===Фукций и т.д===*/
public MenuFunc(id, key)
{
)";

inline constexpr QStringView kSwitchStartPiece = uR"(
switch(key)
{
)";

// An entry's case: kCaseStartPiece, then the test that keeps it closed while
// $closed$ holds; its body goes between kCaseClosedTestPiece and
// kCaseClosePiece.
inline constexpr QStringView kCaseStartPiece = uR"(
case $k$:
{
)";

inline constexpr QStringView kCaseClosedTestPiece = uR"(
if($closed$)
{
adminmenu(id)
}
else
{
)";

inline constexpr QStringView kCaseClosePiece = uR"(
}
}
)";

inline constexpr QStringView kCooldownPiece = uR"(
blockset[id][$n$]=ITEM$n$
adminmenu(id)
)";

inline constexpr QStringView kGiveWeaponPiece = uR"(
give_item( id, "$weapon$")
)";

inline constexpr QStringView kHandlerEndPiece = uR"(
}
}
)";

// The formats of adminmenu()'s formatex calls, between the quotes. A closed
// entry shows its rounds left at the %d.
inline constexpr QStringView kTitleFormat = u"$title$^n^n";
inline constexpr QStringView kOpenEntryFormat = uR"(\r$n$.\w$label$^n)";
// A closed entry: its label grey, then a red notice that says why.
inline constexpr QStringView kClosedLabelFormat = uR"(\r$n$.\d$label$ \r)";
inline constexpr QStringView kClosedEntryFormat = uR"($closedLabel$Ждите %d $roundWord$^n)";
// The notices of the rules of when an entry may be taken, which only this
// program's form has.
inline constexpr QStringView kFromRoundEntryFormat = u"$closedLabel$с $fromRound$ раунда^n";
inline constexpr QStringView kTakenEntryFormat = u"$closedLabel$уже взято^n";
inline constexpr QStringView kExitFormat = uR"(\r0.\yВыход)";

// Pawn conditions, the values of the $closed$ hole: when an entry is closed
// to the player. Every entry is closed while its cooldown lasts and to a
// player without the access flag; kClosedTest also to the dead.
inline constexpr QStringView kNoFlag = u"!(get_user_flags(id) & $flag$)";
inline constexpr QStringView kCooldownOrNoFlag = u"blockset[id][$n$] || $noFlag$";
inline constexpr QStringView kClosedTest = u"$cooldownOrNoFlag$ || !is_user_alive(id)";

// The tests of the rules of when an entry may be taken, which only this
// program's form has: the player has taken it as often as a map allows, and
// the round of the map is before the one it opens from.
inline constexpr QStringView kUsedUpTest = u"taken[id][$n$] >= $usesPerMap$";
inline constexpr QStringView kBeforeRoundTest = u"mapround < $fromRound$";

// `text` with each piece it names in place, and the pieces those name; where
// `name` is given, `instead` stands for the piece of that name.
QString composedText(QStringView text, QStringView name = {}, QStringView instead = {});

// The lines of `texts` in turn (templateLines of each), composed.
QStringList pieceLines(std::initializer_list<QStringView> texts);
