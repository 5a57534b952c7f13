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
// in place of %d already; any other '%' is kept as it is. `endedByZero`, when
// given, tells whether a cell 0 ended the format.
QByteArray formatted(QStringView format, qsizetype room, bool* endedByZero = nullptr)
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
            if (endedByZero)
                *endedByZero = true;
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

// Which of its formats an entry's line takes: open, closed with the figure
// of its cooldown, or closed by a rule, whose notice says which.
struct EntryLine {
    enum class Form { Open, Closed, BeforeItsRound, UsedUp };
    Form form = Form::Open;
    qint32 figure = 0;
};

// The format of entry `i`'s line, its figure and `label` in place. The
// figure goes in before the label, whose own "%%d" is no %d.
QString entryFormat(const MenuDefinition& definition, int i, EntryLine line, QStringView label)
{
    const MenuFormats& formats = thisProgramsPlugin().formats;
    HoleValues values;
    values.set(Hole::Number, entryDigit(i + 1)).set(Hole::Label, label).set(Hole::RoundWord, menuRoundWord(i));
    switch (line.form) {
    case EntryLine::Form::Open:
        break;
    case EntryLine::Form::Closed:
        return fillLine(QString(formats.unavailableEntry).replace(QStringLiteral("%d"), QString::number(line.figure)),
                        values);
    case EntryLine::Form::BeforeItsRound: {
        const QString fromRound = QString::number(definition.settings.entries[i].fromRound);
        return fillLine(formats.fromRoundEntry, values.set(Hole::FromRound, fromRound));
    }
    case EntryLine::Form::UsedUp:
        return fillLine(formats.takenEntry, values);
    }
    return fillLine(formats.entry, values);
}

// Whether a player can take entry `i` as often as a map allows: once, or
// again after each cooldown, which a count below 0 never ends.
bool usedUpReached(const MenuDefinition& definition, int i)
{
    const int uses = definition.settings.entries[i].usesPerMap;
    return uses == 1 || (uses > 1 && shownRounds(definition.entries[i]) >= 0);
}

// The line of entry `i` in `state`. The plugin tests an entry's uses first,
// then its round, then its closed test, and shows the notice of the first
// that closes it.
EntryLine entryLine(const MenuDefinition& definition, int i, InGameMenuState state)
{
    using Form = EntryLine::Form;
    const MenuEntry& entry = definition.entries[i];
    const EntrySettings& rules = definition.settings.entries[i];
    const bool closedToTheLivingVip = closedToTheLiving(thisProgramsPlugin(), definition, i);
    const qint32 figure = shownRounds(entry);
    switch (state) {
    case InGameMenuState::EveryEntryAvailable:
        // The first round of the map; nothing taken, so no cooldown: an entry
        // closed to him shows 0.
        if (rules.fromRound > 1)
            return {Form::BeforeItsRound};
        return closedToTheLivingVip ? EntryLine{Form::Closed, 0} : EntryLine{Form::Open};
    case InGameMenuState::EveryEntryTaken:
        if (usedUpReached(definition, i))
            return {Form::UsedUp};
        return figure != 0 || closedToTheLivingVip ? EntryLine{Form::Closed, figure} : EntryLine{Form::Open};
    case InGameMenuState::EveryEntryClosed:
        break;
    }
    // Each line the entry can show closed, the longest kept; at a tie the
    // first. Its cooldown's figure shows after a use that leaves a use for
    // later; 0 to the one who has not taken it. Without rules, the figure is
    // never shorter than 0.
    if (rules.fromRound <= 0 && rules.usesPerMap <= 0)
        return {Form::Closed, figure};
    QList<EntryLine> lines;
    if (entry.ability != Ability::AbilityNone && rules.usesPerMap != 1)
        lines.append({Form::Closed, figure});
    lines.append({Form::Closed, 0});
    if (rules.fromRound > 0)
        lines.append({Form::BeforeItsRound});
    if (usedUpReached(definition, i))
        lines.append({Form::UsedUp});
    EntryLine longest = lines.front();
    qsizetype longestBytes = -1;
    for (const EntryLine& line : lines) {
        const qsizetype bytes = formatted(entryFormat(definition, i, line, {}), kMenuBufferCells).size();
        if (bytes > longestBytes) {
            longest = line;
            longestBytes = bytes;
        }
    }
    return longest;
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
        if (entryIsShown(plugin, definition, i))
            formatex(entryFormat(definition, i, entryLine(definition, i, state),
                                 writtenHole(plugin, Hole::Label, definition.entries[i].label)));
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

namespace {

// The indexes in `text` of the bytes the client stores, in order, before the
// kInGameMenuLimit cut: each piece's bytes before its first 0xFF.
QList<qsizetype> receivedBytes(QByteArrayView text)
{
    QList<qsizetype> received;
    received.reserve(text.size());
    for (qsizetype piece = 0; piece < text.size(); piece += kMenuPieceBytes) {
        const qsizetype end = std::min<qsizetype>(text.size(), piece + kMenuPieceBytes);
        for (qsizetype at = piece; at < end && std::uint8_t(text[at]) != 0xFF; ++at)
            received.append(at);
    }
    return received;
}

QByteArray joined(QByteArrayView text, const QList<qsizetype>& received)
{
    QByteArray bytes;
    bytes.reserve(received.size());
    for (const qsizetype at : received)
        bytes += text[at];
    return bytes;
}

// Of the bytes received, those the player sees as characters.
qsizetype seenOf(QByteArrayView received)
{
    if (received.size() <= kInGameMenuLimit)
        return received.size();
    return kInGameMenuLimit - incompleteUtf8Tail(received.first(kInGameMenuLimit));
}

} // namespace

QByteArray inGameMenuClientText(QByteArrayView text)
{
    QByteArray client = joined(text, receivedBytes(text));
    client.truncate(kInGameMenuLimit);
    return client;
}

qsizetype inGameMenuSeenBytes(QByteArrayView text)
{
    return seenOf(joined(text, receivedBytes(text)));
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

// The client's drawing state, carried from one byte to the next.
struct DrawState {
    MenuColour colour = MenuColour::White;
    int line = 0;
    bool rightAligned = false;
    // A \R seen, and no run drawn after it yet.
    bool atMiddle = false;
    // A backslash read: the next byte is its code.
    bool inCode = false;
    // The last byte read was text: the next text byte goes on with its run.
    bool inRun = false;
};

enum class ByteRole { Code, LineEnd, Text };

// Reads one byte as ParseEscapeToken and CHudMenu::Draw do.
ByteRole readByte(DrawState& state, char byte)
{
    if (state.inCode) {
        state.inCode = false;
        switch (byte) {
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
        return ByteRole::Code;
    }
    state.inRun = byte != '\\' && byte != '\n';
    if (byte == '\\') {
        state.inCode = true;
        return ByteRole::Code;
    }
    if (byte == '\n') {
        ++state.line;
        state.rightAligned = false;
        state.atMiddle = false;
        return ByteRole::LineEnd;
    }
    return ByteRole::Text;
}

// For each byte of `bytes`, read from the start of a menu, whether it lies
// past its run's first kMenuRunLimit bytes, or in a character that does.
QList<bool> pastRunLimit(QByteArrayView bytes)
{
    QList<bool> past(bytes.size(), false);
    DrawState state;
    qsizetype runStart = -1;
    const auto endRun = [&](qsizetype end) {
        if (runStart < 0)
            return;
        if (end - runStart > kMenuRunLimit) {
            const qsizetype drawn = kMenuRunLimit - incompleteUtf8Tail(bytes.sliced(runStart, kMenuRunLimit));
            std::fill(past.begin() + runStart + drawn, past.begin() + end, true);
        }
        runStart = -1;
    };
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const bool goesOn = state.inRun;
        if (readByte(state, bytes[at]) != ByteRole::Text) {
            endRun(at);
        } else if (!goesOn) {
            endRun(at);
            runStart = at;
        }
    }
    endRun(bytes.size());
    return past;
}

// Gathers the text bytes into runs: a byte goes on with the last run when it
// goes on with the client's run, in the same stream, state and fate.
class RunBuilder {
public:
    void add(char byte, const DrawState& state, bool startsRun, MenuTextFate fate, int stream)
    {
        const bool fromMiddle = startsRun && state.atMiddle;
        if (startsRun || runs_.isEmpty() || stream != stream_ || fate != runs_.back().fate) {
            runs_.append({{}, state.colour, state.line, state.rightAligned, fromMiddle, fate});
            bytes_.append(QByteArray());
            stream_ = stream;
        }
        bytes_.back() += byte;
    }

    QList<MenuTextRun> take()
    {
        for (qsizetype i = 0; i < runs_.size(); ++i)
            runs_[i].text = QString::fromUtf8(bytes_[i]);
        return std::move(runs_);
    }

private:
    QList<MenuTextRun> runs_;
    QList<QByteArray> bytes_;
    int stream_ = -1;
};

// Reads one byte in `state`, and adds it to `runs` when it is text.
void readInto(RunBuilder& runs, DrawState& state, char byte, MenuTextFate fate, int stream)
{
    const bool goesOn = state.inRun;
    if (readByte(state, byte) != ByteRole::Text)
        return;
    runs.add(byte, state, !goesOn, fate, stream);
    state.atMiddle = false;
}

using RunIterator = QList<MenuTextRun>::const_iterator;

bool endsOrStartsBlank(const QString& before, const QString& after)
{
    return before.back().isSpace() || after.front().isSpace();
}

// One \R's runs, which the client lays from right to left, read left to
// right: the last first. Where two meet without a blank, one goes between.
QString readRightAligned(RunIterator begin, RunIterator end)
{
    QString text;
    for (auto run = end; run != begin;) {
        --run;
        if (!text.isEmpty() && !run->text.isEmpty() && !endsOrStartsBlank(text, run->text))
            text += u' ';
        text += run->text;
    }
    return text;
}

// A line's runs as the player reads them.
QString readLine(RunIterator begin, RunIterator end, const std::function<qreal(QStringView)>& width)
{
    struct Block {
        QString text;
        qreal width = 0;
    };
    QString left;
    QList<Block> blocks;
    for (auto run = begin; run != end;) {
        if (!run->rightAligned) {
            left += run->text;
            ++run;
            continue;
        }
        auto blockEnd = std::next(run);
        while (blockEnd != end && blockEnd->rightAligned && !blockEnd->fromMiddle)
            ++blockEnd;
        qreal blockWidth = 0;
        for (auto part = run; part != blockEnd; ++part)
            blockWidth += width(part->text);
        // Blanks at the middle, where a block ends, show as nothing.
        QString text = readRightAligned(run, blockEnd);
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        blocks.append({text, blockWidth});
        run = blockEnd;
    }
    // Every block ends at the middle: the widest begins furthest left.
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.width > b.width; });
    QString line = left;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (i > 0)
            line += QStringLiteral(" (поверх: %1)").arg(blocks[i].text);
        else if (!line.isEmpty() && !line.back().isSpace() && !blocks[i].text.isEmpty())
            line += u' ' + blocks[i].text;
        else
            line += blocks[i].text;
    }
    return line;
}

// The lines from `firstLine` to the last of the runs, blank ones too.
void readLines(QStringList& lines, RunIterator begin, RunIterator end, int firstLine,
               const std::function<qreal(QStringView)>& width)
{
    for (int line = firstLine; begin != end; ++line) {
        const auto lineEnd = std::find_if(begin, end, [line](const MenuTextRun& run) { return run.line != line; });
        lines.append(readLine(begin, lineEnd, width));
        begin = lineEnd;
    }
}

} // namespace

QList<MenuTextRun> menuTextRuns(QByteArrayView text)
{
    const QList<qsizetype> received = receivedBytes(text);
    const QByteArray client = joined(text, received);
    const qsizetype seen = seenOf(client);
    const QList<bool> past = pastRunLimit(client);

    RunBuilder runs;
    DrawState state;
    // Stream 0 is what the client reads; each stretch it never gets is read
    // as a stream of its own.
    int streams = 0;
    qsizetype next = 0; // in `received`
    for (qsizetype at = 0; at < text.size();) {
        if (next < received.size() && received[next] == at) {
            const MenuTextFate fate = next >= seen      ? MenuTextFate::PastCut
                                      : past[next]      ? MenuTextFate::PastRunLimit
                                                        : MenuTextFate::Drawn;
            readInto(runs, state, text[at], fate, 0);
            ++next;
            ++at;
            continue;
        }
        // `at` is a 0xFF, which ends its piece: nothing of it is drawn.
        const qsizetype end = std::min<qsizetype>(text.size(), (at / kMenuPieceBytes + 1) * kMenuPieceBytes);
        DrawState shadow = state;
        ++streams;
        for (++at; at < end; ++at)
            readInto(runs, shadow, text[at], MenuTextFate::PieceEnded, streams);
    }
    return runs.take();
}

InGameMenu inGameMenu(const MenuDefinition& definition, InGameMenuState state)
{
    InGameMenu menu;
    menu.text = inGameMenuText(definition, state);
    menu.clientText = inGameMenuClientText(menu.text);
    menu.seenBytes = inGameMenuSeenBytes(menu.text);
    menu.runs = menuTextRuns(menu.text);
    return menu;
}

InGameMenuReading inGameMenuReading(const QList<MenuTextRun>& runs,
                                    const std::function<qreal(QStringView)>& width)
{
    const std::function<qreal(QStringView)> widthOf =
        width ? width : [](QStringView text) { return qreal(text.size()); };
    const auto drawn = [](const MenuTextRun& run) { return run.fate == MenuTextFate::Drawn; };
    QList<MenuTextRun> drawnRuns;
    std::copy_if(runs.cbegin(), runs.cend(), std::back_inserter(drawnRuns), drawn);

    InGameMenuReading reading;
    readLines(reading.seenLines, drawnRuns.cbegin(), drawnRuns.cend(), 0, widthOf);
    for (const UndrawnStretch& stretch : undrawnStretches(runs)) {
        QStringList lines;
        readLines(lines, stretch.runs.cbegin(), stretch.runs.cend(), stretch.runs.front().line, widthOf);
        if (stretch.continuesADrawnLine)
            lines.front().prepend(u'…');
        reading.unseenLines += lines;
    }
    return reading;
}

QList<UndrawnStretch> undrawnStretches(const QList<MenuTextRun>& runs)
{
    QList<UndrawnStretch> stretches;
    int lastDrawnLine = -1;
    for (auto run = runs.cbegin(); run != runs.cend(); ++run) {
        if (run->fate == MenuTextFate::Drawn) {
            lastDrawnLine = run->line;
            continue;
        }
        const bool starts = run == runs.cbegin() || std::prev(run)->fate != run->fate;
        if (starts)
            stretches.append({run->fate, run->line == lastDrawnLine, {}});
        MenuTextRun shown = *run;
        shown.fate = MenuTextFate::Drawn;
        // The \R text before it on its line is not in the stretch.
        const bool firstOnLine = starts || std::prev(run)->line != run->line;
        if (firstOnLine && shown.rightAligned)
            shown.fromMiddle = true;
        stretches.back().runs.append(shown);
    }
    return stretches;
}

namespace {

// The format of the menu's line for `entry` (0 the title) in `form`, with
// the text still to be placed at `textHole`. Every closed form starts as the
// one with the figure 0 does, the label's run and its blank the same.
QString lineFormat(const MenuDefinition& definition, int entry, EntryLine::Form form, QStringView textHole)
{
    if (entry == 0)
        return fillLine(thisProgramsPlugin().formats.title, HoleValues().set(Hole::Title, textHole));
    return entryFormat(definition, entry - 1, {form, 0}, textHole);
}

// `text` is what formatex writes for the text alone, which stands at
// `textHole` in `format`; `endsFormat` that a cell 0 in it ends the line's
// format there.
InGameTextLoss lossOnItsLine(QStringView format, QStringView textHole, const QByteArray& text, bool endsFormat)
{
    const qsizetype hole = format.indexOf(textHole);
    const qsizetype room = thisProgramsPlugin().menuBufferCells - 1;
    const QByteArray before = formatted(format.left(hole), room);
    QByteArray line = before + text;
    if (!endsFormat)
        line += formatted(format.sliced(hole + textHole.size()), room);
    line.truncate(room);
    // show_menu sends the text up to its first zero byte.
    if (const qsizetype zero = line.indexOf('\0'); zero >= 0)
        line.truncate(zero);
    const qsizetype begin = std::min(line.size(), before.size());
    const qsizetype end = std::min(line.size(), begin + text.size());

    InGameTextLoss loss;
    loss.sendsPieceEnd = line.sliced(begin, end - begin).contains('\xFF');
    const QList<bool> past = pastRunLimit(line);
    DrawState state;
    int characters = 0;
    for (qsizetype at = 0; at < end; ++at) {
        const bool text = readByte(state, line[at]) == ByteRole::Text;
        if (at < begin || !text)
            continue;
        if (past[at]) {
            loss.charactersBeforeRunLimit = characters;
            break;
        }
        characters += (std::uint8_t(line[at]) & 0xC0) != 0x80;
    }
    return loss;
}

} // namespace

InGameTextLoss inGameTextLoss(const MenuDefinition& definition, int entry)
{
    // The text is escaped and read once: it is the same in both forms.
    const PluginDescription& plugin = thisProgramsPlugin();
    const Hole hole = entry == 0 ? Hole::Title : Hole::Label;
    bool endsFormat = false;
    const QByteArray text = formatted(
        writtenHole(plugin, hole, entry == 0 ? definition.title : definition.entries[entry - 1].label),
        plugin.menuBufferCells - 1, &endsFormat);
    // The text's place in the format of its line, marked by its own hole.
    const QString textHole = holeInLine(hole);
    InGameTextLoss loss;
    for (const EntryLine::Form form : {EntryLine::Form::Open, EntryLine::Form::Closed}) {
        const InGameTextLoss inState =
            lossOnItsLine(lineFormat(definition, entry, form, textHole), textHole, text, endsFormat);
        loss.sendsPieceEnd = loss.sendsPieceEnd || inState.sendsPieceEnd;
        if (inState.charactersBeforeRunLimit >= 0
            && (loss.charactersBeforeRunLimit < 0 || inState.charactersBeforeRunLimit < loss.charactersBeforeRunLimit))
            loss.charactersBeforeRunLimit = inState.charactersBeforeRunLimit;
    }
    return loss;
}
