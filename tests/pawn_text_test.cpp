#include "pawn_text.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

struct EscapeCase {
    const char* name;
    QString typed;
    PawnLiteral kind;
    QString written;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class PawnStringText : public testing::TestWithParam<EscapeCase> {};

TEST_P(PawnStringText, WritesWhatShowsTheTypedText)
{
    EXPECT_EQ(pawnStringText(GetParam().typed, GetParam().kind), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PawnStringText,
    testing::Values(
        EscapeCase{"PlainTextUnchanged", "Пункт 1", PawnLiteral::FormatString, "Пункт 1"},
        EscapeCase{"ColourCodesUnchanged", "\\r\\y\\w\\d", PawnLiteral::FormatString, "\\r\\y\\w\\d"},
        EscapeCase{"QuoteEscaped", "Say \"hi\"", PawnLiteral::FormatString, "Say ^\"hi^\""},
        EscapeCase{"UsersOwnEscapesKept", "a^nb^\"c^^", PawnLiteral::FormatString, "a^nb^\"c^^"},
        EscapeCase{"TrailingCaretEscaped", "up^", PawnLiteral::FormatString, "up^^"},
        EscapeCase{"LoneCaret", "^", PawnLiteral::Plain, "^^"},
        EscapeCase{"CaretThenQuoteIsOneEscape", "^\"", PawnLiteral::Plain, "^\""},
        EscapeCase{"PercentDoubledInFormat", "100% 5%d", PawnLiteral::FormatString, "100%% 5%%d"},
        EscapeCase{"PercentKeptInPlain", "100%", PawnLiteral::Plain, "100%"},
        EscapeCase{"LineBreaksBecomeEscapes", "a\r\nb", PawnLiteral::Plain, "a^r^nb"},
        EscapeCase{"CaretBeforeLineBreak", "a^\nb", PawnLiteral::Plain, "a^^^nb"},
        EscapeCase{"Empty", "", PawnLiteral::FormatString, ""},
        // What the compiler reads after a caret, and what it refuses.
        EscapeCase{"Smiley", "VIP ^_^", PawnLiteral::FormatString, "VIP ^^_^^"},
        EscapeCase{"KnownEscapesKept", "^n^\"^^^'^t", PawnLiteral::FormatString, "^n^\"^^^'^t"},
        EscapeCase{"EveryLetterEscapeKept", "^a^b^e^f^n^r^t^v", PawnLiteral::FormatString, "^a^b^e^f^n^r^t^v"},
        EscapeCase{"HexCodeKept", "^x41;", PawnLiteral::FormatString, "^x41;"},
        EscapeCase{"DecimalCodeKept", "^65", PawnLiteral::FormatString, "^65"},
        EscapeCase{"UnknownLetter", "^q", PawnLiteral::FormatString, "^^q"},
        EscapeCase{"CapitalLetterIsUnknown", "^N", PawnLiteral::Plain, "^^N"},
        EscapeCase{"CaretBeforeSpace", "^ ", PawnLiteral::FormatString, "^^ "},
        EscapeCase{"CaretBeforeDollar", "^$", PawnLiteral::FormatString, "^^$"},
        EscapeCase{"CaretBeforeCyrillic", "^ё", PawnLiteral::FormatString, "^^ё"},
        EscapeCase{"CaretBeforeBackslash", "^\\", PawnLiteral::FormatString, "^^\\"},
        EscapeCase{"CaretBeforeTab", "^\t", PawnLiteral::Plain, "^^\t"},
        EscapeCase{"CaretBeforeEmoji", "^\U0001F600", PawnLiteral::FormatString, "^^\U0001F600"},
        EscapeCase{"CaretPercentDoubledInFormat", "50^%", PawnLiteral::FormatString, "50%%"},
        EscapeCase{"CaretPercentKeptInPlain", "50^%", PawnLiteral::Plain, "50^%"},
        EscapeCase{"CaretEndingCyrillic", "конец^", PawnLiteral::FormatString, "конец^^"},
        EscapeCase{"RunOfCarets", "^^^", PawnLiteral::FormatString, "^^^^"},
        EscapeCase{"NulLeftOut", QStringLiteral("VIP\0Menu"), PawnLiteral::FormatString, "VIPMenu"},
        EscapeCase{"CaretBeforeNul", QStringLiteral("^\0n"), PawnLiteral::Plain, "^^n"}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

// Every text of up to five characters from those the escaping rewrites, or
// that follow a caret.
QStringList shortTexts()
{
    const QString alphabet = QStringLiteral("^%\"nq\na");
    QStringList texts{QString()};
    for (qsizetype from = 0, length = 1; length <= 5; ++length) {
        const qsizetype to = texts.size();
        for (qsizetype i = from; i < to; ++i)
            for (QChar c : alphabet)
                texts.append(texts[i] + c);
        from = to;
    }
    return texts;
}

// The inverse, checked against every short text: an inside has a reading
// exactly when some text makes it (no text is longer than what it makes),
// and the reading makes it again.
TEST(PawnTypedText, ReadsExactlyTheInsidesThatSomeTextMakes)
{
    const QStringList texts = shortTexts();
    for (PawnLiteral kind : {PawnLiteral::Plain, PawnLiteral::FormatString}) {
        QSet<QString> made;
        for (const QString& typed : texts)
            made.insert(pawnStringText(typed, kind));
        for (const QString& inside : texts) {
            const std::optional<QString> typed = pawnTypedText(inside, kind);
            ASSERT_EQ(typed.has_value(), made.contains(inside)) << inside.toStdString() << " kind " << int(kind);
            if (typed) {
                ASSERT_EQ(pawnStringText(*typed, kind), inside) << inside.toStdString();
            }
        }
    }
}

// Where texts make the same inside, the one read is as the game shows it: a
// quote, a lone caret, a percent sign; other escapes stay as they stand.
TEST(PawnTypedText, PicksTheTextAsTheGameShowsIt)
{
    EXPECT_EQ(pawnTypedText(u"^^ ^\" ^n ^x41; \\r", PawnLiteral::FormatString), u"^ \" ^n ^x41; \\r");
    EXPECT_EQ(pawnTypedText(u"^^n ^^^\"^^", PawnLiteral::Plain), u"^^n ^^\"^");
    EXPECT_EQ(pawnTypedText(u"100%% ^%", PawnLiteral::Plain), u"100%% ^%");
    EXPECT_EQ(pawnTypedText(u"100%%d", PawnLiteral::FormatString), u"100%d");
}

struct RoundCountCase {
    const char* name;
    QString rounds;
    PawnRoundCount::Form form;
    qint32 cell;
    bool wraps;
};

void PrintTo(const RoundCountCase& c, std::ostream* os) { *os << c.name; }

class ReadPawnRoundCount : public testing::TestWithParam<RoundCountCase> {};

TEST_P(ReadPawnRoundCount, ReadsTheCellTheCompilersMake)
{
    const PawnRoundCount count = readPawnRoundCount(GetParam().rounds);
    EXPECT_EQ(int(count.form), int(GetParam().form));
    EXPECT_EQ(count.cell, GetParam().cell);
    EXPECT_EQ(count.wraps, GetParam().wraps);
}

using Form = PawnRoundCount::Form;

// 1.5f is 0x3FC00000, -1.5f 0xBFC00000.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadPawnRoundCount,
    testing::Values(RoundCountCase{"Empty", "", Form::Empty, 0, false},
                    RoundCountCase{"OnlyBlanks", " \t ", Form::Empty, 0, false},
                    RoundCountCase{"Number", " 12\t", Form::Whole, 12, false},
                    RoundCountCase{"Negative", "-5", Form::Whole, -5, false},
                    RoundCountCase{"MinusBlankNumber", "- 5", Form::Whole, -5, false},
                    RoundCountCase{"MinusZero", "-0", Form::Whole, 0, false},
                    RoundCountCase{"LargestCell", "2147483647", Form::Whole, 2147483647, false},
                    RoundCountCase{"PastTheCell", "4294967306", Form::Whole, 10, true},
                    RoundCountCase{"Float", "1.5", Form::Float, 0x3FC00000, false},
                    RoundCountCase{"NegativeFloat", "- 1.5", Form::Float, qint32(0xBFC00000), false},
                    RoundCountCase{"Comma", "3 , -5", Form::Comma, 3, false},
                    RoundCountCase{"Plus", "+2", Form::Other, 0, false},
                    RoundCountCase{"TwoMinuses", "--1", Form::Other, 0, false},
                    RoundCountCase{"PointWithoutFraction", "1.", Form::Other, 0, false},
                    RoundCountCase{"TwoNumbers", "1 2", Form::Other, 0, false},
                    RoundCountCase{"Word", "abc", Form::Other, 0, false},
                    RoundCountCase{"Hex", "0x10", Form::Whole, 16, false},
                    RoundCountCase{"NegativeHex", "- 0x10", Form::Whole, -16, false},
                    RoundCountCase{"HexUpperDigitsSeparated", "0xF_f", Form::Whole, 255, false},
                    RoundCountCase{"HexIsTheCellsBits", "0xFFFFFFFF", Form::Whole, -1, false},
                    RoundCountCase{"HexPastTheCell", "0x1_0000_0010", Form::Whole, 16, true},
                    // The compiler reads "0x" with no digit as 0.
                    RoundCountCase{"HexWithoutDigits", "0x", Form::Whole, 0, false},
                    RoundCountCase{"HexUpperX", "0X10", Form::Other, 0, false},
                    RoundCountCase{"HexBadDigit", "0x1g", Form::Other, 0, false},
                    RoundCountCase{"Binary", "0b1_01", Form::Whole, 5, false},
                    RoundCountCase{"BinaryBadDigit", "0b12", Form::Other, 0, false},
                    RoundCountCase{"Separators", "1_000", Form::Whole, 1000, false},
                    RoundCountCase{"TrailingSeparator", "7_", Form::Whole, 7, false},
                    RoundCountCase{"LeadingSeparatorIsAName", "_7", Form::Other, 0, false},
                    RoundCountCase{"DigitsThenLetter", "7a", Form::Other, 0, false},
                    RoundCountCase{"FloatWithSeparators", "1_0.2_5", Form::Float, 0x41240000, false},
                    RoundCountCase{"FloatWithExponent", "1.5e2", Form::Float, 0x43160000, false},
                    RoundCountCase{"FloatWithNegativeExponent", "1.5e-1", Form::Float, 0x3E19999A, false},
                    RoundCountCase{"ExponentWithoutDigits", "1.5e", Form::Other, 0, false},
                    RoundCountCase{"CommaOfHex", "0x3, 0b1", Form::Comma, 3, false}),
    [](const testing::TestParamInfo<RoundCountCase>& info) { return std::string(info.param.name); });

// Each cell the compiler stores for a literal's inside, read as the saved
// file holds it.
TEST(PawnLiteralCells, ReadsEachEscapeAsOneCell)
{
    const QByteArray source = pluginSourceLineBytes(u"a^n^^^x41;^65;^656^qЖ\a");
    PawnLiteralCells cells(source);
    std::vector<PawnCell> read;
    while (const std::optional<PawnCell> cell = cells.next())
        read.push_back(*cell);
    // 'Ж' is two bytes; the BEL is skipped; "^q" is no escape, so its caret
    // is read as itself.
    const std::vector<PawnCell> expected{'a', '\n', '^', 0x41, 65, 656, '^', 'q', 0xD0, 0x96};
    EXPECT_EQ(read, expected);
}

} // namespace
