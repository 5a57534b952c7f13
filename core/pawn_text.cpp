#include "pawn_text.h"

#include <QStringEncoder>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

bool startsPawnEscape(QChar c)
{
    for (const PawnEscape& escape : kPawnCharacterEscapes)
        if (c == escape.letter)
            return true;
    return c == u'x' || (c >= u'0' && c <= u'9');
}

QString pawnStringText(QStringView typed, PawnLiteral kind)
{
    QString result;
    result.reserve(typed.size() + typed.size() / 8 + 2);
    // typed[kept, i) goes out unchanged, in one piece.
    qsizetype kept = 0;
    const auto rewrite = [&](qsizetype i, qsizetype length, QStringView written) {
        result.append(typed.sliced(kept, i - kept)).append(written);
        kept = i + length;
    };
    for (qsizetype i = 0; i < typed.size(); ++i) {
        switch (typed[i].unicode()) {
        case u'^':
            if (i + 1 == typed.size() || !startsPawnEscape(typed[i + 1])) {
                rewrite(i, 1, u"^^");
            } else if (typed[i + 1] == u'%' && kind == PawnLiteral::FormatString) {
                // The compiler makes ^% a bare '%', which formatex would
                // take for the start of a directive.
                rewrite(i, 2, u"%%");
                ++i;
            } else {
                ++i; // the user's own escape, kept with what it escapes
            }
            break;
        case u'"':
            rewrite(i, 1, u"^\"");
            break;
        case u'\n':
            rewrite(i, 1, u"^n");
            break;
        case u'\r':
            rewrite(i, 1, u"^r");
            break;
        case u'%':
            if (kind == PawnLiteral::FormatString)
                rewrite(i, 1, u"%%");
            break;
        case u'\0':
            // The compiler reads each line as a C string, so a NUL would end
            // the line inside the literal; the game could not show it either.
            rewrite(i, 1, u"");
            break;
        }
    }
    result.append(typed.sliced(kept));
    return result;
}

namespace {

qsizetype utf8Size(QChar c)
{
    return c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
}

} // namespace

qsizetype pawnLiteralCut(QStringView inside, PawnLiteral kind, qsizetype mostBytes)
{
    const auto isDigit = [](QChar c, bool hex) {
        return (c >= u'0' && c <= u'9') || (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
    };
    // Where the escape that the caret at `caret` starts ends.
    const auto escapeEnd = [&](qsizetype caret) {
        qsizetype end = caret + 1;
        if (end == inside.size())
            return end;
        const QChar first = inside[end++];
        const bool hex = first == u'x';
        if (hex || isDigit(first, false)) {
            while (end < inside.size() && isDigit(inside[end], hex))
                ++end;
            if (end < inside.size() && inside[end] == u';')
                ++end;
        }
        return end;
    };
    const auto bytesOf = [&](qsizetype from, qsizetype to) {
        qsizetype size = 0;
        for (qsizetype i = from; i < to; ++i)
            size += utf8Size(inside[i]);
        return size;
    };
    qsizetype bytes = 0;
    qsizetype at = 0;
    while (at < inside.size()) {
        qsizetype end = at + 1;
        qsizetype size = 0;
        const QChar c = inside[at];
        if (c == u'^' && end < inside.size()) {
            end = escapeEnd(at);
            size = bytesOf(at, end);
        } else if (c == u'\\' && end < inside.size() && inside[end] == u'^') {
            // A colour code's backslash before an escape: the escape is kept
            // whole with it, so that no cut falls inside the escape.
            end = escapeEnd(end);
            size = bytesOf(at, end);
        } else if (c == u'\\' && end + 1 < inside.size() && inside[end].isHighSurrogate() &&
                   inside[end + 1].isLowSurrogate()) {
            end += 2;
            size = 5;
        } else if (c == u'\\' && end < inside.size() && !inside[end].isSurrogate()) {
            size = 1 + utf8Size(inside[end++]);
        } else if (c == u'%' && kind == PawnLiteral::FormatString && end < inside.size() && inside[end] == u'%') {
            ++end;
            size = 2;
        } else if (c.isHighSurrogate() && end < inside.size() && inside[end].isLowSurrogate()) {
            ++end;
            size = 4;
        } else {
            // A lone surrogate is written as U+FFFD, three bytes.
            size = utf8Size(c);
        }
        if (bytes + size > mostBytes)
            break;
        bytes += size;
        at = end;
    }
    return at;
}

std::optional<QString> pawnTypedText(QStringView inside, PawnLiteral kind)
{
    const bool format = kind == PawnLiteral::FormatString;
    QString typed;
    typed.reserve(inside.size());
    // inside[kept, i) goes into the typed text unchanged, in one piece.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < inside.size(); ++i) {
        switch (inside[i].unicode()) {
        case u'^':
            if (i + 1 == inside.size() || !startsPawnEscape(inside[i + 1]) || (format && inside[i + 1] == u'%'))
                return std::nullopt;
            if (inside[i + 1] == u'"') {
                typed.append(inside.sliced(kept, i - kept)).append(u'"');
                kept = i + 2;
            } else if (inside[i + 1] == u'^' && (i + 2 == inside.size() || !startsPawnEscape(inside[i + 2]))) {
                // A lone caret: one that starts no escape with what follows.
                typed.append(inside.sliced(kept, i - kept)).append(u'^');
                kept = i + 2;
            }
            ++i; // an escape, kept as typed with what it escapes
            break;
        case u'%':
            if (!format)
                break;
            if (i + 1 == inside.size() || inside[i + 1] != u'%')
                return std::nullopt;
            typed.append(inside.sliced(kept, i + 1 - kept));
            kept = i + 2;
            ++i;
            break;
        case u'"':
        case u'\n':
        case u'\r':
        case u'\0':
            return std::nullopt;
        }
    }
    typed.append(inside.sliced(kept));
    return typed;
}

void appendPluginSourceLineBytes(QByteArray& bytes, QStringView line)
{
    // Unlike QString::toUtf8, the encoder writes U+FFFD for an unpaired
    // surrogate; stateless, since a surrogate at the end of one line must not
    // pair with one opening the next.
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype start = bytes.size();
    bytes.resize(start + utf8.requiredSpace(line.size()));
    bytes.truncate(utf8.appendToBuffer(bytes.data() + start, line) - bytes.constData());
}

QByteArray pluginSourceLineBytes(QStringView line)
{
    QByteArray bytes;
    appendPluginSourceLineBytes(bytes, line);
    return bytes;
}

namespace {

int digitValue(char c, PawnCell base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = char(c | 0x20);
    if (base == 16 && lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

} // namespace

std::optional<PawnCell> PawnLiteralCells::next()
{
    while (at_ < source_.size()) {
        const char c = source_[at_++];
        // A NUL would end the source line and is never written into a
        // literal; it is skipped like the BEL.
        if (c == '\a' || c == '\0')
            continue;
        if (c == '^' && at_ < source_.size())
            return escaped();
        return PawnCell(std::uint8_t(c));
    }
    return std::nullopt;
}

// The cell of the escape whose '^' stands just before source_[at_]; moves
// past the escape.
PawnCell PawnLiteralCells::escaped()
{
    const char first = source_[at_++];
    for (const PawnEscape& escape : kPawnCharacterEscapes)
        if (char16_t(std::uint8_t(first)) == escape.letter)
            return escape.value;
    const PawnCell base = first == 'x' ? 16 : 10;
    PawnCell cell = 0;
    if (base == 10) {
        if (digitValue(first, 10) < 0) {
            // Not an escape: the compiler refuses the plugin. The caret is
            // read as itself, what follows as usual.
            --at_;
            return '^';
        }
        cell = PawnCell(first - '0');
    }
    for (; at_ < source_.size() && digitValue(source_[at_], base) >= 0; ++at_)
        cell = cell * base + PawnCell(digitValue(source_[at_], base));
    if (at_ < source_.size() && source_[at_] == ';')
        ++at_;
    return cell;
}

bool isPawnBlank(QChar c)
{
    return c.unicode() <= u' ';
}

QStringView withoutPawnBlanks(QStringView text)
{
    while (!text.isEmpty() && isPawnBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isPawnBlank(text.back()))
        text.chop(1);
    return text;
}

namespace {

// A number token's value, as the compilers' lexer (sc2.c: btoi, htoi, dtoi,
// then ftoi) reads it.
struct NumberToken {
    bool isFloat = false;
    PawnCell cell = 0;
    bool wraps = false;
};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// What the lexer takes for part of a name or a number: a number that runs
// into one of these is no number.
bool isPawnAlphanumeric(QChar c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'@';
}

// Reads the round count token by token, the way the compiler's lexer does:
// blanks between tokens, a minus as its own token.
class RoundsScanner {
public:
    explicit RoundsScanner(QStringView text) : text_(text) {}

    void skipBlanks()
    {
        while (at_ < text_.size() && isPawnBlank(text_[at_]))
            ++at_;
    }
    bool take(QChar c)
    {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool atEnd() const { return at_ == text_.size(); }

    // A minus, blanks, and a number token, the minus applied; nothing when
    // no number stands there.
    std::optional<NumberToken> signedNumber()
    {
        const bool negative = take(u'-');
        if (negative)
            skipBlanks();
        std::optional<NumberToken> number = this->number();
        if (number && negative)
            number->cell = number->isFloat ? number->cell ^ 0x8000'0000u : 0u - number->cell;
        return number;
    }

private:
    QChar at(qsizetype i) const { return i < text_.size() ? text_[i] : QChar(); }

    std::optional<NumberToken> number()
    {
        if (!isAsciiDigit(at(at_)))
            return std::nullopt;
        if (at(at_) == u'0' && (at(at_ + 1) == u'b' || at(at_ + 1) == u'x')) {
            const PawnCell base = at(at_ + 1) == u'b' ? 2 : 16;
            at_ += 2;
            return digits(base);
        }
        const qsizetype start = at_;
        std::optional<NumberToken> whole = digits(10);
        if (at(at_) == u'.' && isAsciiDigit(at(at_ + 1)))
            return fraction(start);
        return whole;
    }

    // Digits of `base` and '_' separators, wrapping as the compiler's cell
    // does; nothing when a letter or a digit of no such base follows.
    std::optional<NumberToken> digits(PawnCell base)
    {
        NumberToken token;
        std::uint64_t wide = 0;
        for (; at_ < text_.size(); ++at_) {
            const QChar c = text_[at_];
            if (c == u'_')
                continue;
            const int value = c.unicode() < 0x80 ? digitValue(char(c.unicode()), base) : -1;
            if (value < 0 || PawnCell(value) >= base)
                break;
            wide = wide * base + PawnCell(value);
            // Decimal past the largest cell, the others past 32 bits.
            if (wide > (base == 10 ? std::uint64_t(std::numeric_limits<qint32>::max()) : 0xFFFF'FFFFu))
                token.wraps = true;
            wide &= 0xFFFF'FFFFu;
        }
        if (isPawnAlphanumeric(at(at_)))
            return std::nullopt;
        token.cell = PawnCell(wide);
        return token;
    }

    // A float from text_[start]: digits, a point, digits, and an exponent
    // if any, summed in doubles the way ftoi does, so the float's bits are
    // the compilers'.
    std::optional<NumberToken> fraction(qsizetype start)
    {
        at_ = start;
        double number = 0.0;
        for (; isAsciiDigit(at(at_)) || at(at_) == u'_'; ++at_)
            if (at(at_) != u'_')
                number = number * 10.0 + (at(at_).unicode() - u'0');
        ++at_; // the point
        double fraction = 0.0;
        double multiplier = 1.0;
        for (; isAsciiDigit(at(at_)) || at(at_) == u'_'; ++at_) {
            if (at(at_) != u'_') {
                fraction = fraction * 10.0 + (at(at_).unicode() - u'0');
                multiplier /= 10.0;
            }
        }
        number += fraction * multiplier;
        if (take(u'e')) {
            const int sign = take(u'-') ? -1 : 1;
            if (!isAsciiDigit(at(at_)))
                return std::nullopt;
            // The compilers' int would overflow long before; any exponent
            // past this makes the float 0 or infinite already.
            qint64 exponent = 0;
            for (; isAsciiDigit(at(at_)); ++at_)
                exponent = std::min<qint64>(exponent * 10 + (at(at_).unicode() - u'0'), 100'000);
            number *= std::pow(10.0, double(sign * exponent));
        }
        NumberToken token;
        token.isFloat = true;
        token.cell = std::bit_cast<PawnCell>(float(number));
        return token;
    }

    QStringView text_;
    qsizetype at_ = 0;
};

} // namespace

PawnRoundCount readPawnRoundCount(QStringView rounds)
{
    const QStringView text = withoutPawnBlanks(rounds);
    if (text.isEmpty())
        return {PawnRoundCount::Form::Empty, 0, false};

    RoundsScanner scan(text);
    const std::optional<NumberToken> first = scan.signedNumber();
    if (!first)
        return {};
    const qint32 cell = std::bit_cast<qint32>(first->cell);
    if (scan.atEnd())
        return {first->isFloat ? PawnRoundCount::Form::Float : PawnRoundCount::Form::Whole, cell, first->wraps};
    if (first->isFloat)
        return {};

    scan.skipBlanks();
    if (scan.take(u',')) {
        scan.skipBlanks();
        const std::optional<NumberToken> second = scan.signedNumber();
        if (!second || second->isFloat || !scan.atEnd())
            return {};
        return {PawnRoundCount::Form::Comma, cell, first->wraps};
    }
    return {};
}
