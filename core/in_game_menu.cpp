#include "in_game_menu.h"

#include "plugin_source_generator.h"
#include "source_file_writer.h"

#include <array>
#include <cstdint>

namespace {

// A Pawn cell: 32 bits, arithmetic wrapping as on the compiler's and the
// server's machines.
using Cell = std::uint32_t;

// `static menu[1024]` in adminmenu(): charsmax(menu) = 1023 cells of text.
constexpr int kMenuCells = 1024;

constexpr bool isDecimal(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

constexpr int hexValue(char16_t c)
{
    if (isDecimal(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Hands `put` the cells the compiler makes of `literal`, the inside of a
// string literal, in order, until `put` returns false; returns false then.
// The compiler reads the bytes the writer stores, one cell a byte.
template <typename Put>
bool readLiteral(QStringView literal, Put&& put)
{
    const QByteArray bytes = pluginSourceLineBytes(literal);
    const qsizetype size = bytes.size();
    const auto at = [&bytes](qsizetype i) { return char16_t(std::uint8_t(bytes[i])); };
    for (qsizetype i = 0; i < size;) {
        const char16_t c = at(i);
        if (c == u'^' && i + 1 < size) {
            const char16_t next = at(i + 1);
            i += 2;
            Cell cell = 0;
            switch (next) {
            case u'a': cell = 7; break;
            case u'b': cell = 8; break;
            case u'e': cell = 27; break;
            case u'f': cell = 12; break;
            case u'n': cell = 10; break;
            case u'r': cell = 13; break;
            case u't': cell = 9; break;
            case u'v': cell = 11; break;
            case u'^':
            case u'\'':
            case u'"':
            case u'%':
                cell = next;
                break;
            case u'x':
                for (; i < size && hexValue(at(i)) >= 0; ++i)
                    cell = (cell << 4) + Cell(hexValue(at(i)));
                if (i < size && at(i) == u';')
                    ++i;
                break;
            default:
                if (isDecimal(next)) {
                    cell = next - u'0';
                    for (; i < size && isDecimal(at(i)); ++i)
                        cell = cell * 10 + Cell(at(i) - u'0');
                    if (i < size && at(i) == u';')
                        ++i;
                } else {
                    // Not an escape: the compiler refuses the plugin. The
                    // caret is counted as itself, what follows as usual.
                    cell = u'^';
                    --i;
                }
            }
            if (!put(cell))
                return false;
            continue;
        }
        ++i;
        // A BEL is where the compiler joined continued lines, and it skips
        // it; a NUL would end the source line and is never written into a
        // literal.
        if (c == 0 || c == 7)
            continue;
        if (!put(c))
            return false;
    }
    return true;
}

// adminmenu()'s `static menu[1024], len` with the server's formatex (its
// atcprintf) writing into it; each Formatex is one
// `len += formatex(menu[len], charsmax(menu) - len, ...)`.
struct MenuBuffer {
    std::array<Cell, kMenuCells> cells{};
    std::int32_t len = 0;

    // get_amxstring, as show_menu reads the text: up to the first cell 0.
    int textLength() const
    {
        int length = 0;
        while (length < kMenuCells && cells[length] != 0)
            ++length;
        return length;
    }
};

class Formatex {
public:
    explicit Formatex(MenuBuffer& menu)
        : menu_(menu), at_(menu.len), room_(kMenuCells - 1 - menu.len), left_(room_)
    {
    }

    // Template text, which holds no directive.
    void text(QStringView literal)
    {
        if (!stopped_)
            readLiteral(literal, [this](Cell c) { return write(c); });
    }

    // Typed text escaped for a format string, where "%%" stands for '%'.
    void typed(QStringView literal)
    {
        if (stopped_)
            return;
        bool percent = false;
        const bool whole = readLiteral(literal, [&](Cell c) {
            if (percent) {
                percent = false;
                if (c == u'%')
                    return write(c);
                if (!write(u'%'))
                    return false;
            }
            if (c == u'%') {
                percent = true;
                return true;
            }
            return write(c);
        });
        if (whole && percent)
            write(u'%');
    }

    // A %d directive.
    void number(std::int32_t value)
    {
        const QByteArray digits = QByteArray::number(value);
        for (char digit : digits)
            if (!write(Cell(digit)))
                return;
    }

    // The end of atcprintf: terminate, and if the room ran out inside a
    // UTF-8 character, take that character back out.
    void end()
    {
        auto& cells = menu_.cells;
        cells[at_] = 0;
        if (left_ == 0 && at_ > 0 && (cells[at_ - 1] & 0x80)) {
            const int cut = incompleteCharacterCells(at_ - 1);
            left_ += cut;
            cells[at_ - left_] = 0;
        }
        menu_.len += room_ - left_;
    }

private:
    // Writes one cell of output; false once formatex has stopped reading.
    bool write(Cell c)
    {
        if (stopped_ || c == 0 || left_ == 0) {
            stopped_ = true;
            return false;
        }
        menu_.cells[at_++] = c;
        if (--left_ == 0)
            stopped_ = true;
        return !stopped_;
    }

    // UTIL_CheckValidChar: the cells of the character that ends at `last`
    // when it is cut short or malformed, else 0.
    int incompleteCharacterCells(int last) const
    {
        const auto& cells = menu_.cells;
        int count = 1;
        int at = last;
        for (; at > 0 && (cells[at] & 0xC0) == 0x80; --at)
            ++count;
        int expected = 0;
        switch (cells[at] & 0xF0) {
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

    MenuBuffer& menu_;
    int at_;
    int room_;
    int left_;
    bool stopped_ = false;
};

// The widest figure "Ждите %d" shows for the entry: its count as the
// compiler reads a decimal number, else one digit.
std::int32_t shownRounds(const MenuEntry& entry)
{
    if (entry.ability == Ability::AbilityNone)
        return 0;
    QStringView text = entry.rounds;
    // The compiler takes every character up to a space as a blank.
    while (!text.isEmpty() && text.front().unicode() <= u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back().unicode() <= u' ')
        text.chop(1);
    const bool negative = text.startsWith(u'-');
    if (negative)
        text = text.sliced(1);
    if (text.isEmpty())
        return 0;
    Cell value = 0;
    for (QChar c : text) {
        if (!isDecimal(c.unicode()))
            return 0;
        value = value * 10 + Cell(c.unicode() - u'0');
    }
    return std::int32_t(negative ? 0 - value : value);
}

} // namespace

// The formatex calls of the generated adminmenu(), their format strings in
// the same pieces as the generator writes them.
int inGameMenuBytes(const MenuDefinition& definition)
{
    MenuBuffer menu;
    {
        Formatex title(menu);
        title.typed(pawnStringText(definition.title, PawnLiteral::FormatString));
        title.text(u"^n^n");
        title.end();
    }
    static_assert(kEntryCount <= 9);
    for (int i = 0; i < kEntryCount; ++i) {
        const MenuEntry& entry = definition.entries[i];
        const char16_t n = char16_t(u'1' + i);
        Formatex line(menu);
        line.text(u"\\r");
        line.text(QStringView(&n, 1));
        line.text(u".\\d");
        line.typed(pawnStringText(entry.label, PawnLiteral::FormatString));
        line.text(u" \\rЖдите ");
        line.number(shownRounds(entry));
        line.text(i == 0 ? u" раунд^n" : u" раунд(ов)^n");
        line.end();
    }
    Formatex exit(menu);
    exit.text(u"\\r0.\\yВыход");
    exit.end();
    return menu.textLength();
}
