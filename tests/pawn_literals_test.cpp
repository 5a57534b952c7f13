#include "pawn_literals.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstddef>

namespace {

struct LineCase {
    const char* name;
    QStringView line;
    PawnLineEnd end;
};

// The whole literal: a QStringView made from it directly would end at a NUL.
template <std::size_t N>
constexpr QStringView whole(const char16_t (&literal)[N])
{
    return QStringView(literal, qsizetype(N) - 1);
}

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class PawnLineEndOf : public testing::TestWithParam<LineCase> {};

TEST_P(PawnLineEndOf, FollowsLiteralsAndComments)
{
    EXPECT_EQ(pawnLineEnd(GetParam().line), GetParam().end) << GetParam().line.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PawnLineEndOf,
    testing::Values(
        LineCase{"NoLiteral", u"adminmenu(id)", PawnLineEnd::Code},
        LineCase{"ClosedLiterals", uR"(register_menu("Menu", KEYSMENU, "MenuFunc");)", PawnLineEnd::Code},
        LineCase{"UnclosedLiteral", uR"(give_item( id, "weapon_ak47))", PawnLineEnd::InStringLiteral},
        LineCase{"EscapedQuoteStaysInside", uR"(x = "a^")", PawnLineEnd::InStringLiteral},
        LineCase{"EscapedCaretThenClosingQuote", uR"(x = "a^^")", PawnLineEnd::Code},
        LineCase{"CaretEscapesOnlyOneCharacter", uR"(x = "^n^"")", PawnLineEnd::Code},
        LineCase{"CaretEndingTheLine", uR"(x = "a^)", PawnLineEnd::InStringLiteral},
        LineCase{"BackslashIsOrdinary", uR"(x = "\r1.\")", PawnLineEnd::Code},
        LineCase{"CaretOutsideLiteralIsOrdinary", uR"(x = ^"a")", PawnLineEnd::Code},
        LineCase{"LineCommentHidesQuote", uR"(x // say "hi)", PawnLineEnd::Code},
        LineCase{"SlashesInsideLiteralAreText", uR"(x = "//" + ")", PawnLineEnd::InStringLiteral},
        LineCase{"BlockCommentHidesQuote", uR"(x /* " */ y)", PawnLineEnd::Code},
        LineCase{"UnclosedBlockComment", uR"(x /* y)", PawnLineEnd::InBlockComment},
        LineCase{"CommentOpenerInsideLiteral", uR"(x = "/*")", PawnLineEnd::Code},
        LineCase{"OpenerStarDoesNotClose", uR"(x /*/ y)", PawnLineEnd::InBlockComment},
        LineCase{"CloserOutsideCommentIsText", uR"(x */ ")", PawnLineEnd::InStringLiteral},
        LineCase{"Empty", u"", PawnLineEnd::Code},
        LineCase{"EveryKnownEscape", uR"(x = "^^^"^'^%^a^b^e^f^n^r^t^v^x41;^x^65;^0")", PawnLineEnd::Code},
        LineCase{"UnknownEscape", uR"(x = "VIP ^_^")", PawnLineEnd::UnknownEscape},
        LineCase{"CapitalLetterIsNoEscape", uR"(x = "^N")", PawnLineEnd::UnknownEscape},
        LineCase{"CaretBeforeCyrillic", uR"(x = "^ё")", PawnLineEnd::UnknownEscape},
        LineCase{"CaretBeforeSpace", uR"(x = "^ ")", PawnLineEnd::UnknownEscape},
        LineCase{"UnknownEscapeAfterClosedLiteral", uR"(x = "a", "^q")", PawnLineEnd::UnknownEscape},
        LineCase{"CaretInCommentIsOrdinary", uR"(x // "^q)", PawnLineEnd::Code},
        LineCase{"NulEndsTheLineInsideALiteral", whole(u"x = \"a\0\""), PawnLineEnd::InStringLiteral},
        LineCase{"NulHidesWhatFollows", whole(u"x = 1\0\"^q"), PawnLineEnd::Code}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

} // namespace
