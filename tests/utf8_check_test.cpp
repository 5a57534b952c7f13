/*
 * Runs isWellFormedUtf8 over a table of named byte strings, each with its expected verdict, as one
 * parameterized test per row. Each row's name is both its printed form and the suffix of its
 * generated test.
 */
#include "utf8_check.h"

#include <gtest/gtest.h>

namespace {

struct BytesCase {
    const char* name;
    // Built from a string literal, this stops at the first NUL, so a row holding a zero byte must
    // give its length explicitly, as AsciiWithNul does.
    QByteArrayView bytes;
    bool wellFormed;
};

// Lets gtest print a failing row by its name rather than its raw bytes.
void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

class WellFormedUtf8 : public testing::TestWithParam<BytesCase> {};

TEST_P(WellFormedUtf8, AcceptsExactlyTheWellFormedSequences)
{
    EXPECT_EQ(isWellFormedUtf8(GetParam().bytes), GetParam().wellFormed);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, WellFormedUtf8,
    testing::Values(BytesCase{"Empty", "", true},
                    BytesCase{"AsciiWithNul", QByteArrayView("a\0b", 3), true},
                    BytesCase{"Cyrillic", "\xD0\x9F\xD1\x83", true},
                    BytesCase{"ReplacementCharacter", "\xEF\xBF\xBD", true},
                    BytesCase{"LastBeforeSurrogates", "\xED\x9F\xBF", true},
                    BytesCase{"Astral", "\xF0\x9F\x98\x80", true},
                    BytesCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", true},
                    BytesCase{"StrayContinuation", "a\x80", false},
                    BytesCase{"OverlongTwoBytes", "\xC0\x80", false},
                    BytesCase{"OverlongThreeBytes", "\xE0\x9F\xBF", false},
                    BytesCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", false},
                    BytesCase{"EncodedSurrogate", "\xED\xA0\x80", false},
                    BytesCase{"AboveHighestCodePoint", "\xF4\x90\x80\x80", false},
                    BytesCase{"Truncated", "\xE2\x82", false},
                    BytesCase{"MissingContinuation", "\xE2\x28\xA1", false},
                    BytesCase{"InvalidLead", "\xFF", false}),
    [](const testing::TestParamInfo<BytesCase>& info) { return std::string(info.param.name); });

} // namespace
