#include "plugin_description.h"

#include "design_plugin_source.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

struct RefusedTemplate {
    const char* name;
    QString line;
};

void PrintTo(const RefusedTemplate& c, std::ostream* os) { *os << c.name; }

class FillLineRefuses : public testing::TestWithParam<RefusedTemplate> {};

// A template and its values cannot drift apart unseen: a hole the filler
// does not know, or has no value for, is refused, never dropped.
TEST_P(FillLineRefuses, AHoleItCannotFill)
{
    const HoleValues values = HoleValues().set(Hole::Label, u"x");
    EXPECT_THROW(fillLine(GetParam().line, values), TemplateError);
}

INSTANTIATE_TEST_SUITE_P(
    Holes, FillLineRefuses,
    testing::Values(RefusedTemplate{"UnknownName", "a $labe$ b"},
                    RefusedTemplate{"KnownNameWithoutValue", "$label$ and $title$"},
                    RefusedTemplate{"UnclosedDollar", "$label$ costs 5$"},
                    RefusedTemplate{"EmptyName", "$$"}),
    [](const testing::TestParamInfo<RefusedTemplate>& info) { return std::string(info.param.name); });

// Values are copied as they are: a value holding a hole's name is no hole.
TEST(FillLine, PutsEachValueInEveryPlaceAndNeverReadsValuesAsTemplates)
{
    const HoleValues values = HoleValues().set(Hole::Label, u"$title$").set(Hole::Number, u"3");
    EXPECT_EQ(fillLine(QStringLiteral("$n$:$label$$tab$$label$"), values), u"3:$title$\t$title$");
}

// A hole whose value is template text of its own: the line it makes keeps
// that text's holes open, and fills as the line filled with the text filled.
TEST(WithHoleText, PutsTemplateTextInThePlaceOfAHole)
{
    const QString line = QStringLiteral("if($closed$)$tab$// $n$ $closed$");
    const QString test = QStringLiteral("blockset[id][$n$] || $flag$");
    const QString made = withHoleText(line, Hole::Closed, test);
    EXPECT_EQ(made, u"if(blockset[id][$n$] || $flag$)$tab$// $n$ blockset[id][$n$] || $flag$");
    HoleValues values = HoleValues().set(Hole::Number, u"4").set(Hole::Flag, u"ADMIN_LEVEL_H");
    const QString filledTest = fillLine(test, values);
    EXPECT_EQ(fillLine(made, values), fillLine(line, HoleValues(values).set(Hole::Closed, filledTest)));
}

// Every template line of both forms names only holes its section can fill:
// filling the plugin of a menu with every part chosen throws nothing.
TEST(PluginDescription, EveryLineOfBothFormsFills)
{
    MenuDefinition definition;
    definition.settings.chatCommand = QStringLiteral("/vipmenu");
    for (MenuEntry& entry : definition.entries) {
        entry.ability = Ability::Money;
        entry.weapon = QStringLiteral("weapon_awp");
    }
    for (const PluginDescription* plugin : {&thisProgramsPlugin(), &designsPlugin()})
        EXPECT_NO_THROW(fillPlugin(*plugin, definition));
}

} // namespace

struct FittedCase {
    const char* name;
    QString line;
    int longest;
    QStringList lines;
};

void PrintTo(const FittedCase& c, std::ostream* os) { *os << c.name; }

class FittedLines : public testing::TestWithParam<FittedCase> {};

// Each line is as long as it may be, broken only where Pawn reads the
// expression on, and joinedLines gives the line back.
TEST_P(FittedLines, BreaksWherePawnGoesOnAndJoinsBack)
{
    const FittedCase& c = GetParam();
    EXPECT_EQ(fittedLines(c.line, c.longest), c.lines);
    EXPECT_EQ(joinedLines(c.lines), QStringList{c.line});
}

const QString kEntry = QStringLiteral(R"(len += formatex(menu[len], charsmax(menu) - len, (x) ? "\r1.\dAB \rЖдите %d раунд^n" : "\r1.\wAB^n", blockset[id][1]))");

INSTANTIATE_TEST_SUITE_P(
    Lines, FittedLines,
    testing::Values(
        FittedCase{"FitsWhole", kEntry, 200, {kEntry}},
        // 108 bytes, Cyrillic letters two each.
        FittedCase{"OneByteLonger", kEntry, 107,
                   {R"(len += formatex(menu[len], charsmax(menu) - len, (x) ? "\r1.\dAB \rЖдите %d раунд^n" :)",
                    R"("\r1.\wAB^n", blockset[id][1]))"}},
        FittedCase{"EachPieceAlone", kEntry, 1,
                   {"len += formatex(menu[len],", "charsmax(menu) - len,", "(x) ?",
                    R"("\r1.\dAB \rЖдите %d раунд^n" :)", R"("\r1.\wAB^n",)", "blockset[id][1])"}},
        // Inside a literal, a comment or no parentheses, nothing breaks.
        FittedCase{"NoBreakInALiteral", R"(f("a, b ? c: d"))", 1, {R"(f("a, b ? c: d"))"}},
        FittedCase{"EscapedQuoteStaysInTheLiteral", R"(f("^", b", c))", 1, {R"(f("^", b",)", "c)"}},
        FittedCase{"NoBreakInABlockComment", "f(a /* b, c */)", 1, {"f(a /* b, c */)"}},
        FittedCase{"NoBreakOutsideParentheses", "a ? b : c", 1, {"a ? b : c"}},
        FittedCase{"NoBreakInACharacter", "f(',', ' ')", 1, {"f(',',", "' ')"}},
        // A directive stays one line; its comment alone moves.
        FittedCase{"DirectiveKeepsItsCode", "#define ITEM1\t\t(1, 2)\t//1 пункт (1, 2)", 1,
                   {"#define ITEM1\t\t(1, 2)", "\t//1 пункт (1, 2)"}},
        FittedCase{"CommentMovesWithItsBlanks", "f(a, b) \t// c, d", 10, {"f(a, b)", " \t// c, d"}}),
    [](const testing::TestParamInfo<FittedCase>& info) { return std::string(info.param.name); });

// Lines that do not end where the program breaks are not joined: a
// directive ending on a comma, a statement outside parentheses, one whose
// parentheses close.
TEST(JoinedLines, LeavesLinesThatDoNotGoOn)
{
    const QStringList lines = {"#define X (1,", "2)", "a ?", "b", "f(a, b),", "c", "f(\"(\",", "x)"};
    EXPECT_EQ(joinedLines(lines), (QStringList{"#define X (1,", "2)", "a ?", "b", "f(a, b),", "c", "f(\"(\", x)"}));
}

// A title cut to what a line holds never ends in the backslash of a colour
// code, which in the game would take the line's end after it as its letter,
// nor in a caret, which would escape the literal's closing quote.
TEST(WrittenText, CutKeepsAColourCodeWholeWithWhatFollowsIt)
{
    const PluginDescription& plugin = thisProgramsPlugin();
    for (const QString& unit : {QStringLiteral("x\\y"), QStringLiteral("x\\😀"), QStringLiteral("x\\\""),
                                QStringLiteral("x\\^x41;")}) {
        for (qsizetype extra = 0; extra < 8; ++extra) {
            const QString typed = QString(extra, u'a') + unit.repeated(plugin.mostTextBytes);
            const QString written = writtenHole(plugin, Hole::Title, typed);
            qsizetype backslashes = 0;
            while (backslashes < written.size() && written[written.size() - 1 - backslashes] == u'\\')
                ++backslashes;
            EXPECT_EQ(backslashes % 2, 0) << unit.toStdString() << " after " << extra << ": "
                                          << written.right(8).toStdString();
            EXPECT_FALSE(written.endsWith(u'^')) << unit.toStdString() << " after " << extra;
        }
    }
}
