#include "plugin_description.h"

#include "pawn_text.h"

#include <QStringTokenizer>
#include <QVarLengthArray>

namespace {

constexpr std::array<QStringView, kHoleCount> kHoleNames = {
    u"tab", u"n", u"k", u"roundWord", u"title", u"label", u"rounds", u"weapon", u"flag", u"command",
};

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
constexpr QStringView kGlobalsAndInitStart = uR"(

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
)";

// AMX Mod X hands a say whose first argument is the word to the command,
// and AdminMenuCommand's PLUGIN_HANDLED keeps the chat line from being
// printed.
constexpr QStringView kChatCommand = uR"(
register_clcmd("say $command$","AdminMenuCommand")$tab$/*Вызов из чата*/
register_clcmd("say_team $command$","AdminMenuCommand")$tab$/*Вызов из чата команды*/
)";

// The game logs Round_Start, which AMX Mod X hands to RoundStart at once,
// and only then gives every player the speed of his weapon back: a speed set
// in RoundStart itself would be overwritten, so SpeedAfterFreeze sets it a
// moment later.
constexpr QStringView kHooksAndMenuStart = uR"(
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
)";

constexpr QStringView kMenuEndAndHandlerStart = uR"(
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
if(blockset[id][$n$] || !(get_user_flags(id) & $flag$) || !is_user_alive(id))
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

PluginDescription makeThisProgramsPlugin()
{
    using Repeat = PluginSection::Repeat;
    PluginDescription plugin;
    plugin.formats = {
        QStringLiteral("$title$^n^n"),
        QStringLiteral(R"(\r$n$.\w$label$^n)"),
        QStringLiteral(R"(\r$n$.\d$label$ \rЖдите %d $roundWord$^n)"),
        QStringLiteral(R"(\r0.\yВыход)"),
    };
    const MenuFormats& formats = plugin.formats;
    const QString menuStart = QStringLiteral("static menu[%1], len").arg(plugin.menuBufferCells);
    const QString formatex = QStringLiteral("formatex(menu[len], charsmax(menu) - len, ");
    const QString entryLine = "len += " + formatex + "(blockset[id][$n$] || !(get_user_flags(id) & $flag$) || " +
                              "!is_user_alive(id)) ? \"" + formats.unavailableEntry + "\" : \"" + formats.entry +
                              "\", blockset[id][$n$])";
    QStringList openCase = templateLines(kCaseOpen);
    const qsizetype bodyAt = openCase.size();
    openCase += templateLines(kCaseClose);
    plugin.sections = {
        {Repeat::Once, templateLines(kHeader)},
        {Repeat::PerEntry, templateLines(kRoundDefine)},
        {Repeat::Once, templateLines(kGlobalsAndInitStart)},
        {Repeat::WithChatCommand, templateLines(kChatCommand)},
        {Repeat::Once,
         templateLines(kHooksAndMenuStart) +
             QStringList{menuStart, QStringLiteral("len = 0"),
                         "len = " + formatex + " \"" + formats.title + "\");"}},
        {Repeat::PerEntry, {entryLine}},
        {Repeat::Once,
         QStringList{"len += " + formatex + "\"" + formats.exit + "\");"} + templateLines(kMenuEndAndHandlerStart)},
        {Repeat::PerEntry, openCase, bodyAt},
        {Repeat::Once, templateLines(kHandlerEndAndHooks)},
    };
    plugin.cooldownLines = templateLines(kCooldown);
    plugin.weaponLines = templateLines(kGiveWeapon);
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

const PluginDescription& thisProgramsPlugin()
{
    static const PluginDescription plugin = makeThisProgramsPlugin();
    return plugin;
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
    case Hole::Label:
        return escaped ? pawnStringText(typed, PawnLiteral::FormatString) : typed.toString();
    case Hole::Weapon:
        return escaped ? pawnStringText(typed, PawnLiteral::Plain) : typed.toString();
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
    case Hole::Rounds:
    case Hole::Tab:
    case Hole::Number:
    case Hole::Key:
    case Hole::RoundWord:
        break;
    }
    return written.toString();
}

QStringList fillPlugin(const PluginDescription& description, const MenuDefinition& definition)
{
    const QString title = writtenHole(description, Hole::Title, definition.title);
    const QString flagLetter(QChar(definition.settings.accessFlag));
    const QString flag = writtenHole(description, Hole::Flag, flagLetter);
    const QString& command = definition.settings.chatCommand;
    const bool hasCommand = !command.isEmpty() && chatCommandRefusal(command).isEmpty();

    HoleValues plugin;
    plugin.set(Hole::Title, title).set(Hole::Flag, flag);
    if (hasCommand)
        plugin.set(Hole::Command, command);

    // Each text escaped once, however many sections hold it: a megabyte
    // label costs its escaping once.
    std::array<HoleValues, kEntryCount> entryValues;
    std::array<QString, kEntryCount> labels, rounds, weapons;
    for (int i = 0; i < kEntryCount; ++i) {
        const MenuEntry& entry = definition.entries[i];
        labels[i] = writtenHole(description, Hole::Label, entry.label);
        rounds[i] = writtenHole(description, Hole::Rounds, entry.rounds);
        HoleValues& values = entryValues[i];
        values = plugin;
        values.set(Hole::Number, entryDigit(i + 1))
            .set(Hole::Key, entryDigit(i))
            .set(Hole::RoundWord, menuRoundWord(i))
            .set(Hole::Label, labels[i])
            .set(Hole::Rounds, rounds[i]);
        if (entry.weapon) {
            weapons[i] = writtenHole(description, Hole::Weapon, *entry.weapon);
            values.set(Hole::Weapon, weapons[i]);
        }
    }

    QStringList out;
    for (const PluginSection& section : description.sections) {
        switch (section.repeat) {
        case PluginSection::Repeat::WithChatCommand:
            if (!hasCommand)
                break;
            [[fallthrough]];
        case PluginSection::Repeat::Once:
            for (const QString& line : section.lines)
                out.append(fillLine(line, plugin));
            break;
        case PluginSection::Repeat::PerEntry:
            for (int i = 0; i < kEntryCount; ++i) {
                const MenuEntry& entry = definition.entries[i];
                const HoleValues& values = entryValues[i];
                for (qsizetype l = 0; l < section.lines.size(); ++l) {
                    if (l == section.bodyAt) {
                        if (entry.ability != Ability::AbilityNone) {
                            out.append(abilityActionLines(entry.ability));
                            for (const QString& line : description.cooldownLines)
                                out.append(fillLine(line, values));
                        }
                        if (entry.weapon)
                            for (const QString& line : description.weaponLines)
                                out.append(fillLine(line, values));
                    }
                    out.append(fillLine(section.lines[l], values));
                }
            }
            break;
        }
    }
    return out;
}
