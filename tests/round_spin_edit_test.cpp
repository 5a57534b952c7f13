/*
 * Tests for RoundSpinEdit, driven the way a user would drive it: simulated keys, clipboard pastes,
 * the mouse wheel and clicks on the step buttons, each checked by the text the field shows
 * afterwards. The fixture shows a window holding the spin edit and a plain line edit, waits until
 * the window is active and gives the spin the focus, so key clicks reach it. Two parameter tables
 * cover what typing takes under each modifier and how a step reads the current text.
 */
#include "round_spin_edit.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QStyle>
#include "key_input.h"

#include <QTest>

namespace {

class RoundSpinEditTest : public testing::Test {
protected:
    // The tests below need keyboard focus, so the window has to be active before the spin is
    // focused.
    RoundSpinEditTest()
    {
        window.resize(300, 60);
        // The button clicks in ButtonsStepByOne are placed from this width and height.
        spin.setGeometry(10, 10, 127, 22);
        // The line edit is where Tab sends the focus in LeavingTheFieldNeverCorrectsItsText.
        other.setGeometry(150, 10, 100, 22);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        spin.setFocus(Qt::TabFocusReason);
    }

    // Replaces the whole text with a select-all followed by a paste, so the text skips the filter
    // that typing goes through. Empty text is cleared with Delete instead of being pasted. This
    // overwrites the system clipboard.
    void setText(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(&spin, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(&spin, Qt::Key_Delete);
        else
            QTest::keyClick(&spin, Qt::Key_V, Qt::ControlModifier);
    }

    // The window is declared first so it exists before the two children that take it as their
    // parent.
    QWidget window;
    RoundSpinEdit spin{&window};
    QLineEdit other{&window};
};

TEST_F(RoundSpinEditTest, StartsAtZero)
{
    EXPECT_EQ(spin.text(), u"0");
}

TEST_F(RoundSpinEditTest, TypingTakesOnlyDigitsSignsAndTheDecimalSeparator)
{
    // Selecting all first makes the typed text replace the initial "0".
    QTest::keyClick(&spin, Qt::Key_A, Qt::ControlModifier);
    const QString decimalPoint = spin.locale().decimalPoint();
    typeText(&spin, QStringLiteral("1a2 +-x3") + decimalPoint + QStringLiteral("5/Ц"));
    EXPECT_EQ(spin.text(), QStringLiteral("12+-3") + decimalPoint + QStringLiteral("5"));

    // Return keeps the text as typed; it neither evaluates nor corrects it.
    QTest::keyClick(&spin, Qt::Key_Return);
    EXPECT_EQ(spin.text(), QStringLiteral("12+-3") + decimalPoint + QStringLiteral("5"));
}

// In a row's key: one notch of the wheel away from the user instead of a key.
constexpr Qt::Key kWheelNotch = Qt::Key_unknown;

// One row of the modifier table; name gives both the test's suffix and its printed form.
struct ModifiedKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    // For example, AltDigit gives "05", and CtrlBackspace erases the "0" and leaves "".
    QString after; // pressed at the end of "0"
};

void PrintTo(const ModifiedKey& k, std::ostream* os) { *os << k.name; }

class RoundSpinEditModifiedKey : public RoundSpinEditTest, public testing::WithParamInterface<ModifiedKey> {};

// A modifier changes neither what typing takes nor the step, and the page
// keys, with which Qt steps by ten, step nothing.
TEST_P(RoundSpinEditModifiedKey, TypesTheSameCharactersAndStepsByOneWhateverModifierIsHeld)
{
    // Moving the cursor after the "0" makes any insertion append, which is what `after` expects.
    QTest::keyClick(&spin, Qt::Key_End);
    if (GetParam().key == kWheelNotch)
        turnWheel(&spin, 1, GetParam().modifiers);
    else
        QTest::sendKeyEvent(QTest::Click, &spin, GetParam().key, GetParam().text, GetParam().modifiers);
    EXPECT_EQ(spin.text(), GetParam().after);
}

// The generator turns each row's name into the test name, so every name must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundSpinEditModifiedKey,
    testing::Values(ModifiedKey{"AltLetter", Qt::Key_X, Qt::AltModifier, "x", "0"},
                    ModifiedKey{"SuperLetter", Qt::Key_Z, Qt::MetaModifier, "z", "0"},
                    ModifiedKey{"ShiftAltLetter", Qt::Key_X, Qt::ShiftModifier | Qt::AltModifier, "X", "0"},
                    // AltGr as Windows reports it: Ctrl+Alt.
                    ModifiedKey{"AltGrSign", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@", "0"},
                    ModifiedKey{"AltGrEuro", Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, "€", "0"},
                    ModifiedKey{"CtrlKeypadStar", Qt::Key_Asterisk, Qt::ControlModifier | Qt::KeypadModifier, "*", "0"},
                    ModifiedKey{"AltDigit", Qt::Key_5, Qt::AltModifier, "5", "05"},
                    ModifiedKey{"AltGrMinus", Qt::Key_Minus, Qt::ControlModifier | Qt::AltModifier, "-", "0-"},
                    // Shortcuts that insert nothing go through.
                    ModifiedKey{"CtrlBackspace", Qt::Key_Backspace, Qt::ControlModifier, "\b", ""},
                    // Where Qt steps by ten.
                    ModifiedKey{"PageUp", Qt::Key_PageUp, Qt::NoModifier, "", "0"},
                    ModifiedKey{"PageDown", Qt::Key_PageDown, Qt::NoModifier, "", "0"},
                    ModifiedKey{"CtrlUp", Qt::Key_Up, Qt::ControlModifier, "", "0"},
                    ModifiedKey{"CtrlDown", Qt::Key_Down, Qt::ControlModifier, "", "0"},
                    ModifiedKey{"Wheel", kWheelNotch, Qt::NoModifier, "", "1"},
                    ModifiedKey{"CtrlWheel", kWheelNotch, Qt::ControlModifier, "", "1"}),
    [](const testing::TestParamInfo<ModifiedKey>& info) { return std::string(info.param.name); });

// Shortcuts that insert nothing still work; a paste is taken as it is.
TEST_F(RoundSpinEditTest, ClipboardShortcutsWorkAndPastedTextIsTakenUnfiltered)
{
    setText("x1 y");
    EXPECT_EQ(spin.text(), u"x1 y");

    QTest::keyClick(&spin, Qt::Key_A, Qt::ControlModifier);
    typeText(&spin, "12");
    QTest::keyClick(&spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&spin, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&spin, Qt::Key_End);
    QTest::keyClick(&spin, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(spin.text(), u"1212");
    QGuiApplication::clipboard()->setText("x");
    QTest::keyClick(&spin, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(spin.text(), u"1212x");
}

struct Step {
    QString before;
    Qt::Key key;
    QString after;
};

// Only up and down are used as keys, so any key other than Up prints as "down".
void PrintTo(const Step& s, std::ostream* os)
{
    *os << '"' << s.before.toStdString() << "\" " << (s.key == Qt::Key_Up ? "up" : "down");
}

class RoundSpinEditStep : public RoundSpinEditTest, public testing::WithParamInterface<Step> {};

TEST_P(RoundSpinEditStep, ArrowKeyStepsTheTextReadAsAWholeNumber)
{
    setText(GetParam().before);
    QTest::keyClick(&spin, GetParam().key);
    EXPECT_EQ(spin.text(), GetParam().after);
}

// Text that is not a whole number is read as zero: "", "abc" and "1.5" step to 1, -1 and 1. Steps
// go past the 32-bit range, but a step up from the 64-bit maximum leaves the text unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, RoundSpinEditStep,
                         testing::Values(Step{"41", Qt::Key_Up, "42"}, Step{"0", Qt::Key_Down, "-1"},
                                         Step{"+7", Qt::Key_Up, "8"}, Step{"", Qt::Key_Up, "1"},
                                         Step{"abc", Qt::Key_Down, "-1"}, Step{"1.5", Qt::Key_Up, "1"},
                                         Step{"-2147483648", Qt::Key_Down, "-2147483649"},
                                         Step{"9223372036854775807", Qt::Key_Up, "9223372036854775807"}));

TEST_F(RoundSpinEditTest, ButtonsStepByOne)
{
    setText("5");
    // x = width - 4 lands in the button column at the right edge, and quarter and three-quarter
    // height pick its upper and lower halves: (123, 5) and (123, 16) for the 127x22 field.
    const QPoint up(spin.width() - 4, spin.height() / 4);
    const QPoint down(spin.width() - 4, spin.height() * 3 / 4);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, up);
    EXPECT_EQ(spin.text(), u"6");
    QTest::mouseClick(&spin, Qt::LeftButton, {}, down);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, down);
    EXPECT_EQ(spin.text(), u"4");
}

TEST_F(RoundSpinEditTest, HeldButtonRepeatsAfter400MsThenEvery100Ms)
{
    // The auto-repeat timing is checked through the style hints only; no button is held down.
    EXPECT_EQ(spin.style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, &spin), 400);
    EXPECT_EQ(spin.style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, &spin), 100);
}

TEST_F(RoundSpinEditTest, LeavingTheFieldNeverCorrectsItsText)
{
    // None of these texts is a valid number, and each must survive losing focus unchanged; the
    // focus is given back to the spin before the next text.
    for (const QString& text : {QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("1,,2")}) {
        setText(text);
        QTest::keyClick(&spin, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), &other);
        EXPECT_EQ(spin.text(), text);
        spin.setFocus(Qt::TabFocusReason);
    }
}

} // namespace
