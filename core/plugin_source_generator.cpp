#include "plugin_source_generator.h"

#include "pawn_text.h"

#include <QStringTokenizer>
#include <QVarLengthArray>

#include <initializer_list>

namespace {

struct Var {
    QStringView name;
    QStringView value;
};

// Appends template text to the output, one output line per template line.
// A template is a raw literal that opens and closes with a line break; those
// two breaks are not part of it, so a blank line just before the closing
// delimiter is an empty output line. "$name$" stands for the value of that
// variable; values are copied as they are and never scanned for variables.
class Printer {
public:
    explicit Printer(SourceBuffer& out) : out_(out) {}

    // `text` is static, so a line without variables refers to it instead of
    // being copied.
    void print(QStringView text, std::initializer_list<Var> vars = {})
    {
        Q_ASSERT(text.startsWith(u'\n') && text.endsWith(u'\n'));
        text = text.sliced(1, text.size() - 2);
        for (QStringView line : qTokenize(text, u'\n')) {
            if (line.contains(u'$'))
                out_.append(substitute(line, vars));
            else
                out_.append(QString::fromRawData(line.data(), line.size()));
        }
    }

    void line(const QString& text) { out_.append(text); }

private:
    // Sizes the line before it fills it: a value may stand in it more than
    // once, and a megabyte label must not be copied again as the line grows.
    static QString substitute(QStringView line, std::initializer_list<Var> vars)
    {
        QVarLengthArray<QStringView, 16> pieces; // template text and values, in order
        qsizetype from = 0;
        for (qsizetype open = line.indexOf(u'$'); open >= 0; open = line.indexOf(u'$', from)) {
            const qsizetype close = line.indexOf(u'$', open + 1);
            Q_ASSERT(close > open);
            pieces.append(line.sliced(from, open - from));
            pieces.append(valueOf(line.sliced(open + 1, close - open - 1), vars));
            from = close + 1;
        }
        pieces.append(line.sliced(from));
        qsizetype size = 0;
        for (QStringView piece : pieces)
            size += piece.size();
        QString result;
        result.reserve(size);
        for (QStringView piece : pieces)
            result.append(piece);
        return result;
    }

    static QStringView valueOf(QStringView name, std::initializer_list<Var> vars)
    {
        if (name == u"tab")
            return u"\t";
        for (const Var& var : vars)
            if (var.name == name)
                return var.value;
        Q_ASSERT_X(false, "Printer", "template names an unknown variable");
        return {};
    }

    SourceBuffer& out_;
};

// The rounds text stands in code, outside any string literal, so it is kept
// as typed but for what would run its line on into the next ones: a line
// break, a '"' that would open a string literal, the '*' of a "/*" that would
// open a comment; and a NUL, at which the compiler, reading each line as a C
// string, would silently drop the rest of the line. Each of those becomes a
// space.
QString roundsAsCode(const QString& text)
{
    QString result = text; // shared, not copied, unless a character changes
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n' || c == u'"' || c == u'\0' || (c == u'*' && i > 0 && text[i - 1] == u'/'))
            result[i] = u' ';
    }
    return result;
}

// Entry numbers (1 to 9) and menu keys (0 to 8) are single digits.
static_assert(kEntryCount <= 9);
QStringView digit(int value)
{
    return QStringView(u"0123456789").sliced(value, 1);
}

constexpr QStringView kHeader = uR"(
#include <amxmodx>
#include <amxmisc>
#include <cstrike>
#include <fun>
#include <hamsandwich>

#define PLUGIN "vipmenu"
#define VERSION "1.0"
#define AUTHOR "Korrindel"

)";

constexpr QStringView kRoundDefine = uR"(
#define ITEM$n$$tab$$tab$$rounds$$tab$//$n$ пункт будет доступен через $rounds$ раунд
)";

// The game holds every player at a speed of 1 from the new-round HLTV event
// until Round_Start, yet sends CurWeapon on the respawn in between: without
// `freezetime` a speed-marked VIP would walk while the others stand still.
// The game logs Round_Start, which AMX Mod X hands to RoundStart at once,
// and only then gives every player the speed of his weapon back: a speed set
// in RoundStart itself would be overwritten, so SpeedAfterFreeze sets it a
// moment later.
constexpr QStringView kGlobalsHooksAndMenuStart = uR"(

new KEYSMENU = (1<<0)|(1<<1)|(1<<2)|(1<<3)|(1<<4)|(1<<5)|(1<<6)|(1<<7)|(1<<8)|(1<<9);
new blockset[33][10]
new bool:adminpeed[33] = false;
new bool:freezetime = false;

public plugin_init()
{
register_plugin(PLUGIN, VERSION, AUTHOR)
register_menu("Menu", KEYSMENU, "MenuFunc");$tab$$tab$/*Меню админки*/
register_logevent("RoundStart", 2, "1=Round_Start")$tab$/*Отлов начало раунда*/
register_clcmd("adminmenu","AdminMenuCommand")$tab$$tab$/*Вызов админменю*/
RegisterHam(Ham_Killed, "player", "killnoob")$tab$$tab$/*Отлов смерти игрока*/
register_event("CurWeapon", "WeaponChange", "be", "1=1")$tab$/*Отлов смены оружки*/
register_event("HLTV", "NewRound", "a", "1=0", "2=0")$tab$/*Отлов нового раунда*/
}

public NewRound()
{
freezetime = true;
}

public RoundStart()
{
freezetime = false;
for(new id = 1; id <= get_maxplayers(); id++) 
{
if (!is_user_connected(id)) continue
for(new i;i < 10;i++)
{
if (!blockset[id][i]) continue
blockset[id][i]--
}
}
set_task(0.1, "SpeedAfterFreeze")
}

public SpeedAfterFreeze()
{
for(new id = 1; id <= get_maxplayers(); id++)
{
if (adminpeed[id] && is_user_alive(id))
{
set_user_maxspeed(id, 400.0)
}
}
}

public killnoob(id)
{
adminpeed[id] = false;
}

public WeaponChange(id)
{
if(adminpeed[id] && !freezetime)
{
set_user_maxspeed(id, 400.0)
}
}
/*===Админ Менюшка===*/
public adminmenu(id)
{
static menu[$menuCells$], len
len = 0
)";

constexpr QStringView kTitleLine = uR"(
len = formatex(menu[len], charsmax(menu) - len,  "$titleFormat$");
)";

constexpr QStringView kEntryLine = uR"(
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][$n$] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "$unavailableEntryFormat$" : "$entryFormat$", blockset[id][$n$])
)";

constexpr QStringView kMenuEndAndHandlerStart = uR"(
len += formatex(menu[len], charsmax(menu) - len, "$exitFormat$");
show_menu(id, KEYSMENU, menu, -1, "Menu");
}
/*===Фукций и т.д===*/
public MenuFunc(id, key)
{
switch(key)
{
)";

constexpr QStringView kCaseOpen = uR"(
case $k$:
{
if(blockset[id][$n$] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
)";

constexpr QStringView kCooldown = uR"(
blockset[id][$n$]=ITEM$n$
adminmenu(id)
)";

constexpr QStringView kGiveWeapon = uR"(
give_item( id, "$weapon$")
)";

constexpr QStringView kCaseClose = uR"(
}
}
)";

// A player who leaves with the speed mark must not hand it to whoever gets
// the slot next. Cooldowns stay: clearing them would let a reconnect reset
// them.
//
// The command ends with PLUGIN_HANDLED, or the server hands it on to the
// game, which answers "Unknown command" in the player's console. adminmenu
// itself keeps returning nothing: an empty round count leaves the cooldown
// assignment open, and the "adminmenu(id)" line after it completes it, so
// what adminmenu returns becomes that entry's cooldown.
constexpr QStringView kHandlerEndAndHooks = uR"(
}
}

public client_putinserver(id)
{
adminpeed[id] = false;
}

public AdminMenuCommand(id)
{
adminmenu(id)
return PLUGIN_HANDLED
}
)";

// The templates that hold the in-game menu's pieces, with the pieces in
// place: made once, and then printed as any other template.
struct MenuTemplates {
    static QString withPieces(QStringView text)
    {
        return text.toString()
            .replace(QStringLiteral("$menuCells$"), QString::number(kMenuBufferCells))
            .replace(QStringLiteral("$titleFormat$"), kMenuTitleFormat.toString())
            .replace(QStringLiteral("$unavailableEntryFormat$"), kMenuUnavailableEntryFormat.toString())
            .replace(QStringLiteral("$entryFormat$"), kMenuEntryFormat.toString())
            .replace(QStringLiteral("$exitFormat$"), kMenuExitFormat.toString());
    }

    QString start = withPieces(kGlobalsHooksAndMenuStart);
    QString title = withPieces(kTitleLine);
    QString entry = withPieces(kEntryLine);
    QString end = withPieces(kMenuEndAndHandlerStart);
};

const MenuTemplates& menuTemplates()
{
    static const MenuTemplates templates;
    return templates;
}

} // namespace

QStringView menuRoundWord(int entryIndex)
{
    return entryIndex == 0 ? u"раунд" : u"раунд(ов)";
}

SourceBuffer generatePluginSource(const MenuDefinition& definition)
{
    SourceBuffer out;
    Printer printer(out);
    const auto& entries = definition.entries;

    printer.print(kHeader);
    for (int i = 0; i < kEntryCount; ++i) {
        const QString rounds = roundsAsCode(entries[i].rounds);
        printer.print(kRoundDefine, {{u"n", digit(i + 1)}, {u"rounds", rounds}});
    }

    const MenuTemplates& menu = menuTemplates();
    printer.print(menu.start);
    printer.print(menu.title,
                  {{u"title", pawnStringText(definition.title, PawnLiteral::FormatString)}});
    for (int i = 0; i < kEntryCount; ++i) {
        const QString label = pawnStringText(entries[i].label, PawnLiteral::FormatString);
        printer.print(menu.entry,
                      {{u"n", digit(i + 1)}, {u"label", label}, {u"roundWord", menuRoundWord(i)}});
    }

    printer.print(menu.end);
    for (int i = 0; i < kEntryCount; ++i) {
        const MenuEntry& entry = entries[i];
        const QStringView n = digit(i + 1);
        printer.print(kCaseOpen, {{u"k", digit(i)}, {u"n", n}});
        if (entry.ability != Ability::AbilityNone) {
            for (const QString& action : abilityActionLines(entry.ability))
                printer.line(action);
            printer.print(kCooldown, {{u"n", n}});
        }
        if (entry.weapon)
            printer.print(kGiveWeapon,
                          {{u"weapon", pawnStringText(*entry.weapon, PawnLiteral::Plain)}});
        printer.print(kCaseClose);
    }
    printer.print(kHandlerEndAndHooks);
    return out;
}
