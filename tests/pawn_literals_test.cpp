#include "pawn_literals.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

struct LineCase {
    const char* name;
    const char16_t* line;
    PawnLineEnd end;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class PawnLineEndOf : public testing::TestWithParam<LineCase> {};

TEST_P(PawnLineEndOf, FollowsLiteralsAndComments)
{
    EXPECT_EQ(pawnLineEnd(GetParam().line), GetParam().end) << QString::fromUtf16(GetParam().line).toStdString();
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
        LineCase{"Empty", u"", PawnLineEnd::Code}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

} // namespace
