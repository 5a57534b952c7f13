#include "picker.h"

#include "menu_definition.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include "key_input.h"

#include <QTest>

namespace {

class PickerTest : public testing::Test {
protected:
    PickerTest()
    {
        picker.show();
        picker.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&picker));
        // As when the user tabs in: the prompt is selected, typing replaces it.
        picker.lineEdit()->selectAll();
    }

    QLineEdit* edit() { return picker.lineEdit(); }

    Picker picker{weaponListTexts(), kPickerPrompt};
};

TEST_F(PickerTest, StartsWithThePromptAndNothingSelected)
{
    EXPECT_EQ(picker.currentText(), u"Выберите");
    EXPECT_EQ(picker.currentIndex(), -1);
    EXPECT_EQ(picker.count(), 13);
    EXPECT_EQ(picker.maxVisibleItems(), 8);
}

struct Typing {
    const char* name;
    QString typed;
    QString shown;
    QString highlighted;
    int selected;
};

void PrintTo(const Typing& t, std::ostream* os) { *os << t.name; }

class PickerTyping : public PickerTest, public testing::WithParamInterface<Typing> {};

TEST_P(PickerTyping, CompletesToTheFirstEntryThatBeginsWithTheText)
{
    typeText(&picker, GetParam().typed);
    EXPECT_EQ(picker.currentText(), GetParam().shown);
    EXPECT_EQ(edit()->selectedText(), GetParam().highlighted);
    EXPECT_EQ(picker.currentIndex(), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickerTyping,
    testing::Values(Typing{"FirstOfSeveral", "weapon_", "weapon_shield", "shield", 0},
                    Typing{"TypingOnNarrows", "weapon_g", "weapon_galil", "alil", 2},
                    Typing{"NextLetterReplacesHighlight", "weapon_gl", "weapon_glock18", "ock18", 3},
                    // The entry's own spelling: entity names are case-sensitive.
                    Typing{"LetterCaseIgnored", "WEAPON_AK", "weapon_ak47", "47", 5},
                    Typing{"WholeEntry", "weapon_m4a1", "weapon_m4a1", "", 11},
                    Typing{"NoEntryBeginsSo", "weapon_x", "weapon_x", "", -1},
                    Typing{"TextBeyondAnEntry", "weapon_awpz", "weapon_awpz", "", -1}),
    [](const testing::TestParamInfo<Typing>& info) { return std::string(info.param.name); });

TEST_F(PickerTest, CompletesCyrillicEntriesIgnoringCase)
{
    Picker abilities(abilityListTexts(), kPickerPrompt);
    abilities.show();
    abilities.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&abilities));
    abilities.lineEdit()->selectAll();
    typeText(&abilities, QStringLiteral("гр"));
    EXPECT_EQ(abilities.currentText(), u"Гравитация и Скорость");
    EXPECT_EQ(abilities.currentIndex(), 3);
}

TEST_F(PickerTest, BackspaceDeletesTheHighlightAndLeavesNothingSelected)
{
    typeText(&picker, "weapon_d");
    ASSERT_EQ(picker.currentIndex(), 8);

    QTest::keyClick(&picker, Qt::Key_Backspace);
    EXPECT_EQ(picker.currentText(), u"weapon_d");
    EXPECT_EQ(picker.currentIndex(), -1);

    QTest::keyClick(&picker, Qt::Key_Backspace);
    EXPECT_EQ(picker.currentText(), u"weapon_");
    EXPECT_EQ(picker.currentIndex(), -1);

    typeText(&picker, "e");
    EXPECT_EQ(picker.currentText(), u"weapon_elite");
    EXPECT_EQ(picker.currentIndex(), 12);
}

TEST_F(PickerTest, PastedTextSelectsOnlyAnEntryItSpellsExactly)
{
    QGuiApplication::clipboard()->setText("weapon_p90");
    QTest::keyClick(&picker, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(picker.currentText(), u"weapon_p90");
    EXPECT_EQ(picker.currentIndex(), 7);

    QGuiApplication::clipboard()->setText("weapon_p9");
    QTest::keyClick(&picker, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&picker, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(picker.currentText(), u"weapon_p9");
    EXPECT_EQ(picker.currentIndex(), -1);
}

TEST_F(PickerTest, TypedTextNeverBecomesAnEntry)
{
    typeText(&picker, "my_weapon");
    QTest::keyClick(&picker, Qt::Key_Return);
    EXPECT_EQ(picker.count(), 13);
    EXPECT_EQ(picker.currentIndex(), -1);
    EXPECT_EQ(picker.currentText(), u"my_weapon");
}

TEST_F(PickerTest, ChoosingFromTheListSelectsTheEntry)
{
    picker.showPopup();
    QAbstractItemView* view = picker.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex awp = view->model()->index(4, 0);
    view->scrollTo(awp);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(awp).center());
    EXPECT_EQ(picker.currentIndex(), 4);
    EXPECT_EQ(picker.currentText(), u"weapon_awp");
}

} // namespace
