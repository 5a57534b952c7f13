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
