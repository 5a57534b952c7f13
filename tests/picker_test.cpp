#include "picker.h"

#include "accessible_events.h"
#include "menu_definition.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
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

    // As the window's weapon pickers are.
    Picker picker{weaponListTexts(), kPickerPrompt, Picker::Matching::AnyPart};
};

TEST_F(PickerTest, StartsWithThePromptAndNothingSelected)
{
    EXPECT_EQ(picker.currentText(), u"Выберите");
    EXPECT_EQ(picker.currentIndex(), -1);
    EXPECT_EQ(picker.count(), weaponListTexts().size());
    EXPECT_EQ(picker.maxVisibleItems(), 8);
}

// The selected entry is the one the text spells, so that a text cut short by
// Backspace, or typed on past an entry, selects none.
TEST(PickerCatalogues, NoEntryBeginsWithAnother)
{
    for (const QStringList& entries : {weaponListTexts(), abilityListTexts()})
        for (const QString& entry : entries)
            for (const QString& other : entries)
                EXPECT_TRUE(&entry == &other || !other.startsWith(entry, Qt::CaseInsensitive))
                    << other.toStdString() << " begins with " << entry.toStdString();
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

// Matching any part: to the first entry that begins with the typed text,
// else to the first found inside by it.
TEST_P(PickerTyping, CompletesTheTypedText)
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
                    Typing{"NoEntryBeginsSo", "weapon_z", "weapon_z", "", -1},
                    Typing{"TextBeyondAnEntry", "weapon_awpz", "weapon_awpz", "", -1},
                    // Every entry contains "w", but the shared beginning is
                    // searched only as a beginning.
                    Typing{"BeginningBeforeInside", "w", "weapon_shield", "eapon_shield", 0},
                    Typing{"FoundInside", "ak47", "weapon_ak47", "weapon_ak47", 5},
                    Typing{"AddedWeaponFoundInside", "m3", "weapon_m3", "weapon_m3", 16},
                    // galil comes first and contains "a"; awp begins with it.
                    Typing{"RestBeginningBeforeRestContaining", "a", "weapon_awp", "weapon_awp", 4},
                    Typing{"FoundInsideByItsEnd", "47", "weapon_ak47", "weapon_ak47", 5},
                    // hegrenade comes before smokegrenade.
                    Typing{"FirstContainingInListOrder", "nade", "weapon_hegrenade", "weapon_hegrenade", 26},
                    Typing{"InsideLetterCaseIgnored", "AWP", "weapon_awp", "weapon_awp", 4},
                    // "apon" lies inside the shared beginning only.
                    Typing{"NotInTheSharedBeginning", "apon", "apon", "", -1},
                    Typing{"NoEntryContainsIt", "zz", "zz", "", -1},
                    Typing{"TypedOnPastAnEntryFoundInside", "ak47x", "ak47x", "", -1}),
    [](const testing::TestParamInfo<Typing>& info) { return std::string(info.param.name); });

// The ability pickers match beginnings only, as the design has them.
class AbilityPickerTyping : public testing::TestWithParam<Typing> {};

TEST_P(AbilityPickerTyping, CompletesOnlyTheBeginningOfAnEntry)
{
    Picker abilities(abilityListTexts(), kPickerPrompt, Picker::Matching::Beginning);
    abilities.show();
    abilities.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&abilities));
    abilities.lineEdit()->selectAll();
    typeText(&abilities, GetParam().typed);
    EXPECT_EQ(abilities.currentText(), GetParam().shown);
    EXPECT_EQ(abilities.lineEdit()->selectedText(), GetParam().highlighted);
    EXPECT_EQ(abilities.currentIndex(), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbilityPickerTyping,
    testing::Values(Typing{"FirstOfTwo", "Взять", "Взять 16000$", " 16000$", 1},
                    Typing{"TypingOnNarrows", "взять н", "Взять набор гранат", "абор гранат", 2},
                    Typing{"WordInside", "шаги", "шаги", "", -1},
                    Typing{"NumberInside", "16000", "16000", "", -1},
                    Typing{"LatinInside", "clip", "clip", "", -1}),
    [](const testing::TestParamInfo<Typing>& info) { return std::string(info.param.name); });

// What typing finds is the picker's matching, whatever its list: a list
// whose entries share no beginning is searched inside where asked, and one
// whose entries all begin alike only at the beginning where not.
struct MatchingCase {
    const char* name;
    QStringList items;
    Picker::Matching matching;
    Typing typing;
};

void PrintTo(const MatchingCase& c, std::ostream* os) { *os << c.name; }

class PickerMatching : public testing::TestWithParam<MatchingCase> {};

TEST_P(PickerMatching, FindsWhatItsMatchingSays)
{
    const MatchingCase& c = GetParam();
    Picker picker(c.items, kPickerPrompt, c.matching);
    picker.show();
    picker.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    picker.lineEdit()->selectAll();
    typeText(&picker, c.typing.typed);
    EXPECT_EQ(picker.currentText(), c.typing.shown);
    EXPECT_EQ(picker.lineEdit()->selectedText(), c.typing.highlighted);
    EXPECT_EQ(picker.currentIndex(), c.typing.selected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickerMatching,
    testing::Values(
        MatchingCase{"AbilitiesAnyPartWordInside", abilityListTexts(), Picker::Matching::AnyPart,
                     {"", "шаги", "Бесшумные шаги", "Бесшумные шаги", 8}},
        MatchingCase{"AbilitiesAnyPartNumberInside", abilityListTexts(), Picker::Matching::AnyPart,
                     {"", "16000", "Взять 16000$", "Взять 16000$", 1}},
        MatchingCase{"AbilitiesAnyPartBeginningFirst", abilityListTexts(), Picker::Matching::AnyPart,
                     {"", "взять н", "Взять набор гранат", "абор гранат", 2}},
        MatchingCase{"WeaponsBeginningNothingInside", weaponListTexts(), Picker::Matching::Beginning,
                     {"", "ak47", "ak47", "", -1}},
        MatchingCase{"WeaponsBeginningCompletes", weaponListTexts(), Picker::Matching::Beginning,
                     {"", "weapon_ak", "weapon_ak47", "47", 5}}),
    [](const testing::TestParamInfo<MatchingCase>& info) { return std::string(info.param.name); });

TEST_F(PickerTest, CompletesCyrillicEntriesIgnoringCase)
{
    Picker abilities(abilityListTexts(), kPickerPrompt, Picker::Matching::Beginning);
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

class PickerTakingBack : public PickerTest, public testing::WithParamInterface<Qt::Key> {};

// Backspace or Delete after an entry found inside leaves what was typed, as
// they leave it after a completed beginning; typing on searches again.
TEST_P(PickerTakingBack, LeavesTheTypedTextWithNothingSelected)
{
    typeText(&picker, "ak47");
    ASSERT_EQ(picker.currentIndex(), 5);

    QTest::keyClick(&picker, GetParam());
    EXPECT_EQ(picker.currentText(), u"ak47");
    EXPECT_EQ(edit()->selectedText(), u"");
    EXPECT_EQ(edit()->cursorPosition(), 4);
    EXPECT_EQ(picker.currentIndex(), -1);

    QTest::keyClick(&picker, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(picker.currentText(), u"weapon_ak47");
    EXPECT_EQ(edit()->selectedText(), u"weapon_ak47");
    EXPECT_EQ(picker.currentIndex(), 5);
    QTest::keyClick(&picker, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(picker.currentText(), u"ak47");

    QTest::keyClick(&picker, Qt::Key_Backspace);
    EXPECT_EQ(picker.currentText(), u"ak4");
    typeText(&picker, "7");
    EXPECT_EQ(picker.currentText(), u"weapon_ak47");
    EXPECT_EQ(picker.currentIndex(), 5);
}

INSTANTIATE_TEST_SUITE_P(Keys, PickerTakingBack, testing::Values(Qt::Key_Backspace, Qt::Key_Delete),
                         [](const testing::TestParamInfo<Qt::Key>& info) {
                             return std::string(info.param == Qt::Key_Backspace ? "Backspace" : "Delete");
                         });

// The typing that found an entry undoes as one run, and redone, typing on
// still searches with it.
TEST_F(PickerTest, UndoAndRedoKeepWhatFoundTheEntry)
{
    typeText(&picker, "m3");
    ASSERT_EQ(picker.currentIndex(), 16);

    QTest::keyClick(&picker, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(picker.currentText(), u"Выберите");
    EXPECT_EQ(picker.currentIndex(), -1);

    QTest::keyClick(&picker, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(picker.currentText(), u"weapon_m3");
    EXPECT_EQ(edit()->selectedText(), u"weapon_m3");
    EXPECT_EQ(picker.currentIndex(), 16);

    typeText(&picker, "x");
    EXPECT_EQ(picker.currentText(), u"m3x");
    EXPECT_EQ(picker.currentIndex(), -1);
}

// Moving the caret takes the entry found as its text: typing then edits it.
TEST_F(PickerTest, CaretMovedAfterAnEntryFoundInsideKeepsItsText)
{
    typeText(&picker, "ump");
    ASSERT_EQ(picker.currentIndex(), 20);

    QTest::keyClick(&picker, Qt::Key_End);
    EXPECT_EQ(picker.currentText(), u"weapon_ump45");
    EXPECT_EQ(picker.currentIndex(), 20);
    typeText(&picker, "x");
    EXPECT_EQ(picker.currentText(), u"weapon_ump45x");
    EXPECT_EQ(picker.currentIndex(), -1);
}

// Orca 43 speaks the text a change puts in that was not typed, and what it
// newly selects: so a reader hears each entry found inside as it is found.
TEST_F(PickerTest, TellsAScreenReaderEachEntryFoundInside)
{
    struct Key {
        const char* typed;
        QString found;
    };
    for (const Key& key : {Key{"a", "weapon_awp"}, Key{"k", "weapon_ak47"}}) {
        AccessibleEvents events;
        typeText(&picker, key.typed);
        const auto told = std::find_if(events.events.begin(), events.events.end(), [&](const auto& event) {
            return event.object == edit() && event.inserted == key.found;
        });
        EXPECT_NE(told, events.events.end()) << key.typed;
        EXPECT_GE(events.indexOf(QAccessible::TextSelectionChanged, edit(), int(told - events.events.begin())), 0)
            << key.typed;
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(edit())->textInterface();
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        EXPECT_EQ(text->text(start, end), key.found) << key.typed;
    }
}

TEST_F(PickerTest, TextCutBackToAnEntrySelectsIt)
{
    typeText(&picker, "weapon_awpz");
    ASSERT_EQ(picker.currentIndex(), -1);

    QTest::keyClick(&picker, Qt::Key_Backspace);
    EXPECT_EQ(picker.currentText(), u"weapon_awp");
    EXPECT_EQ(picker.currentIndex(), 4);
}

// Typed, the caret moved by the arrow keys, then deleted down to "mycustom".
struct InsideEdit {
    const char* name;
    QString typed;
    int caret;
    Qt::Key key;
    int presses;
};

void PrintTo(const InsideEdit& e, std::ostream* os) { *os << e.name; }

class PickerInsideEdit : public PickerTest, public testing::WithParamInterface<InsideEdit> {};

// A run of the same deletion undoes as one, the caret back where it was;
// undoing on reaches the prompt, and both redo keys bring the edits back.
TEST_P(PickerInsideEdit, DeletingKeepsTheCaretAndUndoesAndRedoesAsOne)
{
    const InsideEdit& e = GetParam();
    typeText(&picker, e.typed);
    QTest::keyClick(&picker, Qt::Key_Home);
    for (int i = 0; i < e.caret; ++i)
        QTest::keyClick(&picker, Qt::Key_Right);
    for (int i = 0; i < e.presses; ++i)
        QTest::keyClick(&picker, e.key);
    typeText(&picker, "Q");
    EXPECT_EQ(picker.currentText(), u"myQcustom");

    QTest::keyClick(&picker, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(picker.currentText(), u"mycustom");
    QTest::keyClick(&picker, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(picker.currentText(), e.typed);
    EXPECT_EQ(edit()->cursorPosition(), e.caret);
    QTest::keyClick(&picker, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(picker.currentText(), u"Выберите");
    EXPECT_EQ(picker.currentIndex(), -1);

    QTest::keyClick(&picker, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(picker.currentText(), e.typed);
    QTest::keyClick(&picker, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(picker.currentText(), u"mycustom");
    EXPECT_EQ(edit()->cursorPosition(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickerInsideEdit,
                         testing::Values(InsideEdit{"Backspace", "my__custom", 4, Qt::Key_Backspace, 2},
                                         InsideEdit{"Delete", "my__custom", 2, Qt::Key_Delete, 2},
                                         InsideEdit{"OneBackspace", "my_custom", 3, Qt::Key_Backspace, 1}),
                         [](const testing::TestParamInfo<InsideEdit>& info) { return std::string(info.param.name); });

TEST_F(PickerTest, UndoneBackspaceBringsBackTheCompletedEntry)
{
    typeText(&picker, "weapon_d");
    QTest::keyClick(&picker, Qt::Key_Backspace);
    ASSERT_EQ(picker.currentIndex(), -1);

    QTest::keyClick(&picker, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(picker.currentText(), u"weapon_deagle");
    EXPECT_EQ(edit()->selectedText(), u"eagle");
    EXPECT_EQ(picker.currentIndex(), 8);

    // A new edit drops what could be redone.
    typeText(&picker, "x");
    QTest::keyClick(&picker, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(picker.currentText(), u"weapon_dx");
    EXPECT_EQ(picker.currentIndex(), -1);
}

TEST_F(PickerTest, ContextMenuUndoesThePickersEdits)
{
    typeText(&picker, "weapon_a");
    QTest::keyClick(&picker, Qt::Key_Backspace);
    const auto chooseFromMenu = [this](Qt::Key mnemonic) {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, edit()->rect().center(),
                                edit()->mapToGlobal(edit()->rect().center()));
        QApplication::sendEvent(&picker, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::keyClick(menu, mnemonic);
    };
    chooseFromMenu(Qt::Key_U);
    EXPECT_EQ(picker.currentText(), u"weapon_awp");
    EXPECT_EQ(picker.currentIndex(), 4);
    chooseFromMenu(Qt::Key_R);
    EXPECT_EQ(picker.currentText(), u"weapon_a");
    EXPECT_EQ(picker.currentIndex(), -1);
}

TEST_F(PickerTest, WheelChangesTheEntryOnlyWithTheFocus)
{
    QWidget window;
    Picker inner(weaponListTexts(), kPickerPrompt, Picker::Matching::AnyPart, &window);
    QLineEdit elsewhere(&window);
    // The window holds the whole picker, as wide as its longest entry, so
    // that the wheel turned over it reaches it.
    QVBoxLayout layout(&window);
    layout.addWidget(&elsewhere);
    layout.addWidget(&inner);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    elsewhere.setFocus();

    turnWheel(&inner, -1);
    EXPECT_EQ(inner.currentIndex(), -1);
    EXPECT_EQ(QApplication::focusWidget(), &elsewhere);

    inner.setFocus();
    turnWheel(&inner, -1);
    EXPECT_EQ(inner.currentIndex(), 0);
    QTest::keyClick(&inner, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(inner.currentIndex(), -1);
    EXPECT_EQ(inner.currentText(), u"Выберите");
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
    EXPECT_EQ(picker.count(), weaponListTexts().size());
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
