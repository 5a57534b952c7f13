#include "plugin_description.h"

#include "pawn_text.h"
#include "plugin_pieces.h"

#include <QStringTokenizer>
#include <QVarLengthArray>

namespace {

constexpr std::array<QStringView, kHoleCount> kHoleNames = {
    u"tab", u"n", u"k", u"roundWord", u"title", u"label", u"rounds", u"weapon", u"flag", u"command", u"closed",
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

// The lines this program's form alone has; the rest are the pieces both
// forms write (plugin_pieces.h).

// The game holds every player at a speed of 1 from the new-round HLTV event
// until Round_Start, yet sends CurWeapon on the respawn in between: without
// `freezetime` a speed-marked VIP would walk while the others stand still.
constexpr QStringView kFreezeFlag = uR"(
new bool:freezetime = false;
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

constexpr QStringView kNewRound = uR"(

public NewRound()
{
freezetime = true;
}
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
{
set_user_maxspeed(id, 400.0)
}
}
}
)";

constexpr QStringView kWeaponChangeTest = uR"(
if(adminpeed[id] && !freezetime)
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
constexpr QStringView kPutInServerAndMenuCommand = uR"(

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

// A Respawn entry is for the dead: closed to the living, whom
// Ham_CS_RoundRespawn would only move back to a spawn point, and to a dead
// player on no team (a spectator, or one who has not joined a team yet),
// who plays no round to come back to. cs_get_user_team's CsTeams tag
// compares with the CS_TEAM_ constants of every version's cstrike.inc, and
// the chained comparison calls it once.
constexpr QStringView kRespawnClosedTest =
    u"$cooldownOrNoFlag$ || is_user_alive(id) || !(CS_TEAM_T <= cs_get_user_team(id) <= CS_TEAM_CT)";

PluginDescription makeThisProgramsPlugin()
{
    using Repeat = PluginSection::Repeat;
    PluginDescription plugin;
    plugin.formats = {
        composedText(kTitleFormat),
        composedText(kOpenEntryFormat),
        composedText(kClosedEntryFormat),
        composedText(kExitFormat),
    };
    plugin.closedTest = composedText(kClosedTest);
    plugin.respawnClosedTest = composedText(kRespawnClosedTest);
    QStringList openCase = pieceLines({kCaseOpenPiece});
    const qsizetype bodyAt = openCase.size();
    openCase += pieceLines({kCaseClosePiece});
    plugin.sections = {
        {Repeat::Once, pieceLines({kHeaderPiece})},
        {Repeat::PerEntry, pieceLines({kRoundDefinePiece})},
        {Repeat::Once, pieceLines({kGlobalsPiece, kFreezeFlag, kPluginInitStartPiece, kMenuCommand})},
        {Repeat::WithChatCommand, pieceLines({kChatCommand})},
        {Repeat::Once,
         pieceLines({kDeathAndWeaponHooksPiece, kNewRoundHook, kFunctionEndPiece, kNewRound, kRoundStartPiece,
                     kFreezeEnds, kCountdownPiece, kSpeedTask, kFunctionEndPiece, kSpeedAfterFreeze,
                     kDeathAndWeaponChangeStartPiece, kWeaponChangeTest, kWeaponChangeEndAndMenuStartPiece})},
        {Repeat::PerEntry, pieceLines({kMenuEntryPiece})},
        {Repeat::Once, pieceLines({kMenuEndAndHandlerStartPiece})},
        {Repeat::PerEntry, openCase, bodyAt},
        {Repeat::Once, pieceLines({kHandlerEndPiece, kPutInServerAndMenuCommand})},
    };
    plugin.cooldownLines = pieceLines({kCooldownPiece});
    plugin.weaponLines = pieceLines({kGiveWeaponPiece});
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

const PluginDescription& thisProgramsPlugin()
{
    static const PluginDescription plugin = makeThisProgramsPlugin();
    return plugin;
}

const QString& closedTestOf(const PluginDescription& description, Ability ability)
{
    return closedToTheLiving(description, ability) ? description.respawnClosedTest : description.closedTest;
}

bool closedToTheLiving(const PluginDescription& description, Ability ability)
{
    return ability == Ability::Respawn && !description.respawnClosedTest.isEmpty();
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
    case Hole::Closed:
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
    case Hole::Closed:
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
    std::array<QString, kEntryCount> labels, rounds, weapons, closedTests;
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
        closedTests[i] = fillLine(closedTestOf(description, entry.ability), values);
        values.set(Hole::Closed, closedTests[i]);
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
