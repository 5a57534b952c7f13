#include "window_fixture.h"

#include "qt_printers.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

const QColor kRed(255, 0, 0);

class MenuBytesLine : public WindowTest {
protected:
    QLabel* line() { return child<QLabel>("Label6"); }
    QColor lineColour() { return line()->palette().color(QPalette::WindowText); }
    QColor normalColour() const { return form.palette().color(QPalette::WindowText); }
};

TEST_F(MenuBytesLine, TypingIntoALabelChangesTheLineWhichTurnsRedPastTheLimit)
{
    EXPECT_EQ(line()->text(), u"Меню в игре: 502 из 511 байт");
    EXPECT_EQ(lineColour(), normalColour());

    // "Пункт 1" is 12 bytes: nine more make 511, ten 512.
    typeInto("pn1", "Пункт 1 abcdefgh");
    EXPECT_EQ(line()->text(), u"Меню в игре: 511 из 511 байт");
    EXPECT_EQ(lineColour(), normalColour());

    typeText(child<QWidget>("pn1"), "i");
    EXPECT_EQ(line()->text(), u"Меню в игре: 512 из 511 байт — конец меню не покажется");
    EXPECT_EQ(lineColour(), kRed);

    QTest::keyClick(child<QWidget>("pn1"), Qt::Key_Backspace);
    EXPECT_EQ(line()->text(), u"Меню в игре: 511 из 511 байт");
    EXPECT_EQ(lineColour(), normalColour());
}

TEST_F(MenuBytesLine, FollowsTheTitleTheAbilityAndTheRoundCount)
{
    typeInto("Edit1", "VIP");
    EXPECT_EQ(line()->text(), u"Меню в игре: 474 из 511 байт");

    // Without an ability the entry never shows its round count.
    typeInto("SpinEdit1", "10");
    EXPECT_EQ(line()->text(), u"Меню в игре: 474 из 511 байт");
    typeInto("ComboBox1", "взять 1");
    EXPECT_EQ(line()->text(), u"Меню в игре: 475 из 511 байт");

    QTest::keyClick(child<QWidget>("SpinEdit1"), Qt::Key_Down); // 9
    EXPECT_EQ(line()->text(), u"Меню в игре: 474 из 511 байт");
}

TEST_F(MenuBytesLine, CreateAndSaveStayAvailablePastTheLimit)
{
    typeInto("Edit1", QString(600, u'ж'));
    EXPECT_EQ(lineColour(), kRed);
    click("Button3");
    EXPECT_EQ(child<QLabel>("Label5")->text(), u"Создано");
    EXPECT_TRUE(child<QWidget>("Button4")->isEnabled());
}

// Below the group box, whole, inside the window even in red, and never
// given the focus.
TEST_F(MenuBytesLine, StandsBelowTheGroupBoxOutOfTheFocusOrder)
{
    typeInto("Edit1", QString(600, u'ж'));
    const QRect group = child<QGroupBox>("GroupBox1")->geometry();
    const QRect where = onForm(line());
    EXPECT_GT(where.top(), group.bottom());
    EXPECT_TRUE(form.rect().contains(where));
    EXPECT_LE(line()->sizeHint().width(), where.width());
    EXPECT_LE(line()->sizeHint().height(), where.height());
    EXPECT_EQ(line()->focusPolicy(), Qt::NoFocus);
    // The band has at least the room the design's window left below the
    // group box; the compile rows follow it.
    const QRect band = child<QWidget>("StatusBand")->geometry();
    EXPECT_EQ(child<QWidget>("CompilePanel")->y(), band.bottom() + 1);
    EXPECT_GE(band.bottom() + 1, int(std::lround(360 * form.layoutScale())));
}

} // namespace
