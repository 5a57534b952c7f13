#include "in_game_menu.h"

#include "plugin_source_generator.h"

#include <algorithm>
#include <cstdint>

namespace {

// A Pawn cell: 32 bits, arithmetic wrapping as on the compiler's and the
// server's machines.
using Cell = std::uint32_t;

int digitValue(char c, Cell base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = char(c | 0x20);
    if (base == 16 && lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

// The cell of the escape whose '^' stands just before source[i]; moves i
// past the escape.
Cell escapedCell(const QByteArray& source, qsizetype& i)
{
    const char first = source[i++];
    for (const PawnEscape& escape : kPawnCharacterEscapes)
        if (char16_t(std::uint8_t(first)) == escape.letter)
            return escape.value;
    const Cell base = first == 'x' ? 16 : 10;
    Cell cell = 0;
    if (base == 10) {
        if (digitValue(first, 10) < 0) {
            // Not an escape: the compiler refuses the plugin. The caret is
            // counted as itself, what follows as usual.
            --i;
            return '^';
        }
        cell = Cell(first - '0');
    }
    for (; i < source.size() && digitValue(source[i], base) >= 0; ++i)
        cell = cell * base + Cell(digitValue(source[i], base));
    if (i < source.size() && source[i] == ';')
        ++i;
    return cell;
}

// What one formatex call writes for `format`, the inside of its format
// literal, up to `room` bytes: the cells the compiler stores for the literal,
// each as the byte the server cuts it to, up to a cell 0, which ends the
// format; "%%" is one '%'. It is the only directive left, the figure standing
// in place of %d already; any other '%' is kept as it is.
QByteArray formatted(QStringView format, qsizetype room)
{
    const QByteArray source = pluginSourceLineBytes(format);
    QByteArray text;
    text.reserve(std::min(room, source.size()));
    bool percent = false; // a '%' cell read and not yet written
    for (qsizetype i = 0; i < source.size() && text.size() < room;) {
        const char c = source[i++];
        // A BEL is where the compiler joined continued lines, and it skips
        // it; a NUL would end the source line and is never written into a
        // literal.
        if (c == '\a' || c == '\0')
            continue;
        const Cell cell = c == '^' && i < source.size() ? escapedCell(source, i) : Cell(std::uint8_t(c));
        if (cell == 0) {
            percent = false;
            break;
        }
        if (percent) {
            percent = false;
            text += '%';
            if (cell == '%')
                continue;
        }
        if (cell == '%')
            percent = true;
        else
            text += char(cell);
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

// The widest figure "Ждите %d" shows for the entry: its count as the
// compiler reads a decimal number, else one digit.
std::int32_t shownRounds(const MenuEntry& entry)
{
    if (entry.ability == Ability::AbilityNone)
        return 0;
    QStringView text = withoutPawnBlanks(entry.rounds);
    const bool negative = text.startsWith(u'-');
    if (negative)
        text = text.sliced(1);
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    return pawnDecimalCell(text, negative);
}

} // namespace

int inGameMenuBytes(const MenuDefinition& definition)
{
    // adminmenu()'s buffer, a byte a cell. Each formatex call writes into the
    // room left before the last cell, and where it fills that room it takes
    // back a character it cut short.
    QByteArray menu;
    const auto formatex = [&menu](QStringView format) {
        const qsizetype room = kMenuBufferCells - 1 - menu.size();
        const QByteArray text = formatted(format, room);
        menu += text;
        if (text.size() == room)
            menu.chop(brokenLastCharacterBytes(menu));
    };
    formatex(kMenuTitleFormat.toString()
                 .replace(QStringLiteral("$title$"), pawnStringText(definition.title, PawnLiteral::FormatString)));
    for (int i = 0; i < kEntryCount; ++i) {
        const MenuEntry& entry = definition.entries[i];
        formatex(kMenuUnavailableEntryFormat.toString()
                     .replace(QStringLiteral("$n$"), QString::number(i + 1))
                     .replace(QStringLiteral("$roundWord$"), menuRoundWord(i).toString())
                     .replace(QStringLiteral("%d"), QString::number(shownRounds(entry)))
                     .replace(QStringLiteral("$label$"), pawnStringText(entry.label, PawnLiteral::FormatString)));
    }
    formatex(kMenuExitFormat);
    // show_menu sends the text up to its first zero byte.
    const qsizetype end = menu.indexOf('\0');
    return int(end < 0 ? menu.size() : end);
}
