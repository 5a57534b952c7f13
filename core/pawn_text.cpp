#include "pawn_text.h"

#include <QLocale>
#include <QStringEncoder>

#include <bit>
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
    // A run of decimal digits, possibly empty.
    QStringView digits()
    {
        const qsizetype from = at_;
        while (at_ < text_.size() && text_[at_] >= u'0' && text_[at_] <= u'9')
            ++at_;
        return text_.sliced(from, at_ - from);
    }
    // A minus, blanks, and digits: the number's digits, and whether it is
    // negated; empty digits when there are none.
    QStringView signedNumber(bool& negative)
    {
        negative = take(u'-');
        if (negative)
            skipBlanks();
        return digits();
    }
    bool atEnd() const { return at_ == text_.size(); }

private:
    QStringView text_;
    qsizetype at_ = 0;
};

// The cell the compilers make of a decimal number: its low 32 bits, negated
// when `negative`; `wraps` when the digits are past the largest cell.
qint32 decimalCell(QStringView digits, bool negative, bool& wraps)
{
    std::uint32_t value = 0;
    wraps = false;
    for (QChar c : digits) {
        const std::uint64_t wide = std::uint64_t(value) * 10u + std::uint32_t(c.unicode() - u'0');
        if (wide > std::uint64_t(std::numeric_limits<qint32>::max()))
            wraps = true;
        value = std::uint32_t(wide);
    }
    return std::bit_cast<qint32>(negative ? 0u - value : value);
}

} // namespace

PawnRoundCount readPawnRoundCount(QStringView rounds)
{
    const QStringView text = withoutPawnBlanks(rounds);
    if (text.isEmpty())
        return {PawnRoundCount::Form::Empty, 0, false};

    RoundsScanner scan(text);
    bool negative = false;
    const QStringView whole = scan.signedNumber(negative);
    if (whole.isEmpty())
        return {};
    bool wraps = false;
    const qint32 cell = decimalCell(whole, negative, wraps);
    if (scan.atEnd())
        return {PawnRoundCount::Form::Whole, cell, wraps};

    if (scan.take(u'.')) {
        const QStringView fraction = scan.digits();
        if (fraction.isEmpty() || !scan.atEnd())
            return {};
        QString number = whole.toString();
        number += u'.';
        number += fraction;
        const float value = QLocale::c().toFloat(number);
        return {PawnRoundCount::Form::Float, std::bit_cast<qint32>(negative ? -value : value), false};
    }

    scan.skipBlanks();
    if (scan.take(u',')) {
        scan.skipBlanks();
        bool secondNegative = false;
        if (scan.signedNumber(secondNegative).isEmpty() || !scan.atEnd())
            return {};
        return {PawnRoundCount::Form::Comma, cell, wraps};
    }
    return {};
}
