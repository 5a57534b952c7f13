#include "in_game_menu.h"

#include "pawn_text.h"
#include "plugin_description.h"

#include <algorithm>
#include <cstdint>

namespace {

// What one formatex call writes for `format`, the inside of its format
// literal, up to `room` bytes: the cells the compiler stores for the literal,
// each as the byte the server cuts it to, up to a cell 0, which ends the
// format; "%%" is one '%'. It is the only directive left, the figure standing
// in place of %d already; any other '%' is kept as it is.
QByteArray formatted(QStringView format, qsizetype room)
{
    const QByteArray source = pluginSourceLineBytes(format);
    PawnLiteralCells cells(source);
    QByteArray text;
    text.reserve(std::min(room, source.size()));
    bool percent = false; // a '%' cell read and not yet written
    while (text.size() < room) {
        const std::optional<PawnCell> cell = cells.next();
        if (!cell)
            break;
        if (*cell == 0) {
            percent = false;
            break;
        }
        if (percent) {
            percent = false;
            text += '%';
            if (*cell == '%')
                continue;
        }
        if (*cell == '%')
            percent = true;
        else
            text += char(*cell);
    }
    if (percent)
        text += '%';
    text.truncate(room);
    return text;
}

// UTIL_CheckValidChar on the buffer's last character: its byte count when it
// is cut short or malformed, else 0.
qsizetype brokenLastCharacterBytes(const QByteArray& menu)
{
    if (menu.isEmpty() || !(menu.back() & 0x80))
        return 0;
    qsizetype at = menu.size() - 1;
    qsizetype count = 1;
    for (; at > 0 && (menu[at] & 0xC0) == 0x80; --at)
        ++count;
    qsizetype expected = 0;
    switch (std::uint8_t(menu[at]) & 0xF0) {
    case 0xC0:
    case 0xD0:
        expected = 2;
        break;
    case 0xE0:
        expected = 3;
        break;
    case 0xF0:
        expected = 4;
        break;
    }
    return expected == count ? 0 : count;
}

// The bytes of a UTF-8 character that `text` ends inside of, cut short;
// 0 when it ends on a character's end. A stray continuation byte, which no
// cut makes, counts as a character of its own.
qsizetype incompleteUtf8Tail(QByteArrayView text)
{
    for (qsizetype back = 1; back <= std::min<qsizetype>(4, text.size()); ++back) {
        const auto byte = std::uint8_t(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// The widest figure "Ждите %d" shows for the entry: its count's cell as the
// compilers read it, 0 where they read none.
qint32 shownRounds(const MenuEntry& entry)
{
    if (entry.ability == Ability::AbilityNone)
        return 0;
    return readPawnRoundCount(entry.rounds).cell;
}

} // namespace

QByteArray inGameMenuText(const MenuDefinition& definition, InGameMenuState state)
{
    const PluginDescription& plugin = thisProgramsPlugin();
    // adminmenu()'s buffer, a byte a cell. Each formatex call writes into the
    // room left before the last cell, and where it fills that room it takes
    // back a character it cut short.
    QByteArray menu;
    const auto formatex = [&menu, &plugin](QStringView format) {
        const qsizetype room = plugin.menuBufferCells - 1 - menu.size();
        const QByteArray text = formatted(format, room);
        menu += text;
        if (text.size() == room)
            menu.chop(brokenLastCharacterBytes(menu));
    };
    const QString title = writtenHole(plugin, Hole::Title, definition.title);
    formatex(fillLine(plugin.formats.title, HoleValues().set(Hole::Title, title)));
    for (int i = 0; i < kEntryCount; ++i) {
        const MenuEntry& entry = definition.entries[i];
        // The figure goes in before the label, whose own "%%d" is no %d.
        const QString format = state == InGameMenuState::EveryEntryClosed
                                   ? QString(plugin.formats.unavailableEntry)
                                         .replace(QStringLiteral("%d"), QString::number(shownRounds(entry)))
                                   : plugin.formats.entry;
        const QString label = writtenHole(plugin, Hole::Label, entry.label);
        formatex(fillLine(format, HoleValues()
                                      .set(Hole::Number, entryDigit(i + 1))
                                      .set(Hole::Label, label)
                                      .set(Hole::RoundWord, menuRoundWord(i))));
    }
    formatex(fillLine(plugin.formats.exit, HoleValues()));
    // show_menu sends the text up to its first zero byte.
    const qsizetype end = menu.indexOf('\0');
    if (end >= 0)
        menu.truncate(end);
    return menu;
}

int inGameMenuBytes(const MenuDefinition& definition)
{
    return int(inGameMenuText(definition, InGameMenuState::EveryEntryClosed).size());
}

qsizetype inGameMenuSeenBytes(QByteArrayView text)
{
    if (text.size() <= kInGameMenuLimit)
        return text.size();
    return kInGameMenuLimit - incompleteUtf8Tail(text.first(kInGameMenuLimit));
}

MenuRgb menuColourRgb(MenuColour colour)
{
    switch (colour) {
    case MenuColour::Grey:
        return {100, 100, 100};
    case MenuColour::Yellow:
        return {255, 210, 64};
    case MenuColour::Red:
        return {210, 24, 0};
    case MenuColour::White:
        break;
    }
    return {255, 255, 255};
}

namespace {

// The client's drawing state, carried from one stretch of text to the next.
struct DrawState {
    MenuColour colour = MenuColour::White;
    int line = 0;
    bool rightAligned = false;
    // A \R seen, and no run drawn after it yet.
    bool atMiddle = false;
};

// Reads `text` as the client reads a menu, from `state` on, appending its
// runs.
void appendRuns(QList<MenuTextRun>& runs, QByteArrayView text, DrawState& state, bool seen)
{
    qsizetype at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '\\') {
            if (at + 1 == text.size())
                break;
            switch (text[at + 1]) {
            case 'w':
                state.colour = MenuColour::White;
                break;
            case 'd':
                state.colour = MenuColour::Grey;
                break;
            case 'y':
                state.colour = MenuColour::Yellow;
                break;
            case 'r':
                state.colour = MenuColour::Red;
                break;
            case 'R':
                state.rightAligned = true;
                state.atMiddle = true;
                break;
            }
            at += 2;
        } else if (c == '\n') {
            ++state.line;
            state.rightAligned = false;
            state.atMiddle = false;
            ++at;
        } else {
            qsizetype end = at;
            while (end < text.size() && text[end] != '\\' && text[end] != '\n')
                ++end;
            runs.append({QString::fromUtf8(text.sliced(at, end - at)), state.colour, state.line, state.rightAligned,
                         state.atMiddle, seen});
            state.atMiddle = false;
            at = end;
        }
    }
}

// A line's runs as read left to right: those on the left in order, then
// each \R's runs, which the client lays from the middle leftwards.
QString readLine(QList<MenuTextRun>::const_iterator begin, QList<MenuTextRun>::const_iterator end)
{
    QString left, right, block;
    for (auto run = begin; run != end; ++run) {
        if (!run->rightAligned) {
            left += run->text;
            continue;
        }
        if (run->fromMiddle) {
            right += block;
            block.clear();
        }
        block.prepend(run->text);
    }
    right += block;
    if (left.isEmpty() || right.isEmpty())
        return left + right;
    return left + u' ' + right;
}

} // namespace

QList<MenuTextRun> menuTextRuns(QByteArrayView text, qsizetype seenBytes)
{
    seenBytes = std::clamp<qsizetype>(seenBytes, 0, text.size());
    QList<MenuTextRun> runs;
    DrawState state;
    appendRuns(runs, text.first(seenBytes), state, true);
    appendRuns(runs, text.sliced(seenBytes), state, false);
    return runs;
}

InGameMenu inGameMenu(const MenuDefinition& definition, InGameMenuState state)
{
    InGameMenu menu;
    menu.text = inGameMenuText(definition, state);
    menu.seenBytes = inGameMenuSeenBytes(menu.text);
    menu.runs = menuTextRuns(menu.text, menu.seenBytes);
    return menu;
}

InGameMenuReading inGameMenuReading(const QList<MenuTextRun>& runs)
{
    InGameMenuReading reading;
    const auto seenEnd = std::find_if(runs.begin(), runs.end(), [](const MenuTextRun& run) { return !run.seen; });
    const int lastSeenLine = seenEnd == runs.begin() ? -1 : std::prev(seenEnd)->line;
    // Every line from the first, blank ones too, up to the last with a run.
    const auto readLines = [](QStringList& lines, auto begin, auto end, int firstLine) {
        for (int line = firstLine; begin != end; ++line) {
            const auto lineEnd = std::find_if(begin, end, [line](const MenuTextRun& run) { return run.line != line; });
            lines.append(readLine(begin, lineEnd));
            begin = lineEnd;
        }
    };
    readLines(reading.seenLines, runs.begin(), seenEnd, 0);
    if (seenEnd != runs.end()) {
        readLines(reading.unseenLines, seenEnd, runs.end(), seenEnd->line);
        if (seenEnd->line == lastSeenLine)
            reading.unseenLines.front().prepend(u'…');
    }
    return reading;
}
