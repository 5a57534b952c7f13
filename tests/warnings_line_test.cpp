#include "window_fixture.h"

#include "accessible_events.h"
#include "plugin_source_generator.h"
#include "qt_printers.h"
#include "source_lines.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

const QColor kRed(255, 0, 0);

// Its helpers are public for the table's steps.
class WarningsLine : public WindowTest {
public:
    using WindowTest::child;
    using WindowTest::paste;
    using WindowTest::typeInto;

    QLabel* line() { return child<QLabel>("Label7"); }

    // Moves the picker to the next entry of its list, as the Down key does.
    void pickNext(const QString& name)
    {
        QWidget* picker = child<QWidget>(name);
        picker->setFocus(Qt::TabFocusReason);
        QTest::keyClick(picker, Qt::Key_Down);
    }

    void giveEntry2AnAbility() { typeInto("ComboBox2", "взять 1"); }

    // The field's text is red, and a screen reader hears the sentence with
    // the field, from the field and from the edit that takes its focus.
    void expectMarked(const QString& name, const QString& sentence)
    {
        QCoreApplication::processEvents(); // descriptions follow once the fields settle
        QWidget* field = child<QWidget>(name);
        EXPECT_EQ(editOf(field)->palette().color(QPalette::Text), kRed) << name.toStdString();
        for (QObject* object : {static_cast<QObject*>(field), static_cast<QObject*>(editOf(field))})
            EXPECT_EQ(QAccessible::queryAccessibleInterface(object)->text(QAccessible::Description), sentence + u'.');
    }

    void expectUnmarked(const QString& name)
    {
        QCoreApplication::processEvents();
        QWidget* field = child<QWidget>(name);
        EXPECT_EQ(editOf(field)->palette().color(QPalette::Text),
                  child<QLineEdit>("Edit1")->palette().color(QPalette::Text))
            << name.toStdString();
        EXPECT_TRUE(field->accessibleDescription().isEmpty()) << name.toStdString();
        EXPECT_TRUE(editOf(field)->accessibleDescription().isEmpty()) << name.toStdString();
    }
};

// The label's text takes no more room than the label has, wrapped where the
// label wraps.
void expectWhole(const QLabel* label)
{
    const int flags = Qt::AlignLeft | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed =
        label->fontMetrics().boundingRect(QRect(QPoint(), QSize(label->width(), QWIDGETSIZE_MAX)), flags, label->text());
    EXPECT_LE(needed.width(), label->width()) << label->objectName().toStdString();
    EXPECT_LE(needed.height(), label->height()) << label->objectName().toStdString();
}

struct WarningCase {
    const char* name;
    std::function<void(WarningsLine&)> make;
    const char* field;
    QString sentence;
    // Mends it, as a user would.
    std::function<void(WarningsLine&)> mend;
};

void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class WarningsLineCase : public WarningsLine, public testing::WithParamInterface<WarningCase> {};

TEST_P(WarningsLineCase, ShowsTheSentenceAndMarksTheFieldUntilMended)
{
    const WarningCase& c = GetParam();
    EXPECT_TRUE(line()->isHidden());
    c.make(*this);
    EXPECT_TRUE(line()->isVisible());
    EXPECT_EQ(line()->text(), c.sentence);
    EXPECT_EQ(line()->palette().color(QPalette::WindowText), kRed);
    expectMarked(c.field, c.sentence);

    c.mend(*this);
    EXPECT_TRUE(line()->isHidden());
    expectUnmarked(c.field);
}

const auto withAbility = [](std::function<void(WarningsLine&)> make) {
    return [make](WarningsLine& t) {
        t.giveEntry2AnAbility();
        make(t);
    };
};
const auto typed = [](const char* name, const char* text) {
    return [name, text](WarningsLine& t) { t.typeInto(name, QString::fromUtf8(text)); };
};
const auto pasted = [](const char* name, const char* text) {
    return [name, text](WarningsLine& t) { t.paste(name, QString::fromUtf8(text)); };
};
const auto pastedText = [](const char* name, const QString& text) {
    return [name, text](WarningsLine& t) { t.paste(name, text); };
};

INSTANTIATE_TEST_SUITE_P(
    Cases, WarningsLineCase,
    testing::Values(
        WarningCase{"TypedMinusOne", withAbility(typed("SpinEdit2", "-1")), "SpinEdit2",
                    "Пункт 2 после первого выбора закроется навсегда", typed("SpinEdit2", "3")},
        WarningCase{"SteppedBelowZero",
                    withAbility([](WarningsLine& t) {
                        QWidget* spin = t.child<QWidget>("SpinEdit2");
                        spin->setFocus(Qt::TabFocusReason);
                        QTest::keyClick(spin, Qt::Key_Down);
                    }),
                    "SpinEdit2", "Пункт 2 после первого выбора закроется навсегда",
                    [](WarningsLine& t) { QTest::keyClick(t.child<QWidget>("SpinEdit2"), Qt::Key_Up); }},
        WarningCase{"PastedPointFraction", withAbility(pasted("SpinEdit2", "1.5")), "SpinEdit2",
                    "Пункт 2 закроется примерно на миллиард раундов, компилятор предупредит", typed("SpinEdit2", "1")},
        WarningCase{"PastedCommaFraction", withAbility(pasted("SpinEdit2", "1,5")), "SpinEdit2",
                    "Пункт 2 закроется на 1 раунд, компилятор предупредит", typed("SpinEdit2", "1")},
        WarningCase{"TypedPlus", withAbility(typed("SpinEdit2", "+2")), "SpinEdit2",
                    "Плагин не скомпилируется: в раундах пункта 2 не число", typed("SpinEdit2", "2")},
        WarningCase{"PastedLetters", withAbility(pasted("SpinEdit2", "abc")), "SpinEdit2",
                    "Плагин, скорее всего, не скомпилируется: в раундах пункта 2 не число", typed("SpinEdit2", "0")},
        WarningCase{"Emptied", withAbility(typed("SpinEdit2", "")), "SpinEdit2", "Пункт 2 никогда не закроется",
                    typed("SpinEdit2", "5")},
        WarningCase{"PastedRoundsTooLongFor182", pastedText("SpinEdit4", QString(600, u'0')),
                    "SpinEdit4", "Раунды пункта 4 длиннее, чем принимает компилятор AMX Mod X 1.8.2: он не скомпилирует плагин",
                    typed("SpinEdit4", "1")},
        WarningCase{"TypedWeaponOutsideTheList", typed("or3", "my_custom"), "or3",
                    "Оружие пункта 3 не из списка и не попадёт в плагин", typed("or3", "weapon_aw")},
        WarningCase{"PastedWeaponOutsideTheList", pasted("or3", "weapon_c4"), "or3",
                    "Оружие пункта 3 не из списка и не попадёт в плагин",
                    [](WarningsLine& t) { t.pickNext("or3"); }},
        WarningCase{"TypedAbilityOutsideTheList", typed("ComboBox3", "Гв"), "ComboBox3",
                    "Возможность пункта 3 не из списка и не попадёт в плагин", typed("ComboBox3", "Гр")},
        WarningCase{"PastedAbilityOutsideTheList", pasted("ComboBox3", "Гравитация"), "ComboBox3",
                    "Возможность пункта 3 не из списка и не попадёт в плагин",
                    [](WarningsLine& t) { t.pickNext("ComboBox3"); }},
        WarningCase{"AbilityEmptiedIsNoWarning", typed("ComboBox3", "Гв"), "ComboBox3",
                    "Возможность пункта 3 не из списка и не попадёт в плагин", typed("ComboBox3", "")}),
    [](const testing::TestParamInfo<WarningCase>& info) { return std::string(info.param.name); });

// What the client does not draw of a title or a label shows in the line
// only: the text itself goes into the plugin as typed.
TEST_F(WarningsLine, NamesALabelTheClientCutsShortAndAByteFF)
{
    typeInto("pn3", QString(40, u'Ж'));
    EXPECT_TRUE(line()->isVisible());
    EXPECT_EQ(line()->text(), u"Пункт 3: в игре видны первые 39 букв");
    typeInto("pn3", QString(39, u'Ж'));
    EXPECT_TRUE(line()->isHidden());

    typeInto("Edit1", QStringLiteral("VIP^255"));
    EXPECT_EQ(line()->text(), u"Название меню: знак с кодом 255 скроет в игре часть меню");
    typeInto("pn1", QString(80, u'a'));
    EXPECT_EQ(line()->text(), u"Название меню: знак с кодом 255 скроет в игре часть меню (и ещё 1)");
    typeInto("Edit1", QStringLiteral("VIP"));
    EXPECT_EQ(line()->text(), u"Пункт 1: в игре видны первые 79 букв");
}

// A label cut to what a line of 1.8.2 holds is told in the line, with the
// characters the plugin keeps; its runs are short, so only the cut is told.
TEST_F(WarningsLine, NamesALabelTooLongForTheCompilerOf182)
{
    paste("pn3", QStringLiteral("a^n").repeated(156));
    EXPECT_TRUE(line()->isVisible());
    EXPECT_EQ(line()->text(), u"Пункт 3: подпись длиннее, чем принимает компилятор AMX Mod X 1.8.2; в плагин попадут "
                              u"первые 463 знака");
    paste("pn3", QStringLiteral("a^n").repeated(154));
    EXPECT_TRUE(line()->isHidden());
}

// A count matters only where an ability sets the cooldown.
TEST_F(WarningsLine, PickingAnAbilityBringsTheRoundsWarningAndDroppingItTakesItAway)
{
    typeInto("SpinEdit2", "-1");
    EXPECT_TRUE(line()->isHidden());
    expectUnmarked("SpinEdit2");

    pickNext("ComboBox2");
    EXPECT_EQ(line()->text(), u"Пункт 2 после первого выбора закроется навсегда");
    expectMarked("SpinEdit2", "Пункт 2 после первого выбора закроется навсегда");

    typeInto("ComboBox2", "Выберите");
    EXPECT_TRUE(line()->isHidden());
    expectUnmarked("SpinEdit2");
}

// The first problem follows the size, on its line while it fits and on a
// second line of the same band when it does not; the window keeps its size.
TEST_F(WarningsLine, SaysHowManyMoreAndTakesASecondLineWithoutGrowingTheWindow)
{
    const QSize size = form.size();
    QLabel* bytes = child<QLabel>("Label6");
    giveEntry2AnAbility();
    // Three buttons share the band: one short warning stands beside the size.
    typeInto("SpinEdit2", "");
    EXPECT_EQ(line()->text(), u"Пункт 2 никогда не закроется");
    EXPECT_EQ(onForm(line()).y(), onForm(bytes).y());
    EXPECT_GT(onForm(line()).x(), onForm(bytes).right());
    EXPECT_LT(onForm(line()).right(), child<QWidget>("SettingsButton")->x());

    // Too long to stand between the size and the buttons.
    typeInto("SpinEdit2", "-1");
    typeInto("or5", "my_custom");
    typeInto("or6", "my_custom");
    EXPECT_EQ(line()->text(), u"Пункт 2 после первого выбора закроется навсегда (и ещё 2)");
    EXPECT_EQ(onForm(line()).x(), onForm(bytes).x());
    EXPECT_GT(onForm(line()).y(), onForm(bytes).bottom());

    typeInto("Edit1", QString(600, u'ж')); // the size line grows, in red
    EXPECT_EQ(onForm(line()).x(), onForm(bytes).x());
    EXPECT_GT(onForm(line()).y(), onForm(bytes).bottom());

    const QRect group = child<QGroupBox>("GroupBox1")->geometry();
    for (QLabel* label : {bytes, line()}) {
        EXPECT_GT(onForm(label).y(), group.bottom());
        EXPECT_TRUE(form.rect().contains(onForm(label))) << label->objectName().toStdString();
        // Whole where it stands, not cut by the band that holds it.
        EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry())) << label->objectName().toStdString();
        EXPECT_LE(label->sizeHint().width(), label->width());
        expectWhole(label);
    }
    EXPECT_EQ(form.size(), size);
    // The band has at least the room the design's window left below the
    // group box; the compile rows follow it.
    const QRect band = child<QWidget>("StatusBand")->geometry();
    EXPECT_EQ(child<QWidget>("CompilePanel")->y(), band.bottom() + 1);
    EXPECT_GE(band.bottom() + 1, int(std::lround(360 * form.layoutScale())));
}

// The first warning of a menu where every field has all the warnings it
// can have, so that "и ещё N" is as long as it gets.
struct LongWarning {
    const char* name;
    // Entry 1's label, ability, round count and weapon, or the title, which
    // give the first warning.
    QString title;
    QString label;
    QString ability;
    QString rounds;
    QString weapon;
    QString shown;
};

void PrintTo(const LongWarning& c, std::ostream* os) { *os << c.name; }

// A title or label beyond what the client draws of a run, with a byte 0xFF.
const QString kWorstText = QString(80, u'a') + QStringLiteral("^255");

class LongWarnings : public WarningsLine, public testing::WithParamInterface<LongWarning> {};

// Shown whole, wrapped below the size line where it must be, inside the
// band left of its buttons, over no other control.
TEST_P(LongWarnings, IsShownWholeInsideTheWindowOverNoOtherControl)
{
    const LongWarning& c = GetParam();
    for (int n = 2; n <= kEntryCount; ++n) {
        paste(QStringLiteral("pn%1").arg(n), kWorstText);
        paste(QStringLiteral("ComboBox%1").arg(n), QStringLiteral("Взять 16000$"));
        paste(QStringLiteral("SpinEdit%1").arg(n), QStringLiteral("abc"));
        paste(QStringLiteral("or%1").arg(n), QStringLiteral("my_gun"));
    }
    paste("Edit1", c.title);
    paste("pn1", c.label);
    paste("ComboBox1", c.ability);
    paste("SpinEdit1", c.rounds);
    paste("or1", c.weapon);
    ASSERT_EQ(line()->text(), c.shown);
    ASSERT_TRUE(line()->isVisible());

    const QRect where = onForm(line());
    expectWhole(line());
    EXPECT_TRUE(form.rect().contains(where)) << where;
    EXPECT_TRUE(line()->parentWidget()->rect().contains(line()->geometry())) << line()->geometry();
    for (const char* other : {"GroupBox1", "Label6", "SettingsButton", "PreviewButton", "Button5", "CompilePanel"})
        EXPECT_FALSE(where.intersects(onForm(child<QWidget>(other)))) << other << " " << where;
}

const QString kFine = QStringLiteral("Меню");

INSTANTIATE_TEST_SUITE_P(
    Longest, LongWarnings,
    testing::Values(
        LongWarning{"TitleCutAndByteFF", kWorstText, kWorstText, "Взять 16000$", "abc", "my_gun",
                    "Название меню: в игре видны первые 79 букв (и ещё 37)"},
        LongWarning{"TitleByteFF", "Меню^255", kWorstText, "Взять 16000$", "abc", "my_gun",
                    "Название меню: знак с кодом 255 скроет в игре часть меню (и ещё 36)"},
        LongWarning{"LabelCut", kFine, kWorstText, "Взять 16000$", "abc", "my_gun",
                    "Пункт 1: в игре видны первые 79 букв (и ещё 35)"},
        LongWarning{"NegativeFloat", kFine, "Пункт 1", "Взять 16000$", "-1.5", "my_gun",
                    "Пункт 1 после первого выбора закроется навсегда, компилятор предупредит (и ещё 33)"},
        LongWarning{"LatinWord", kFine, "Пункт 1", "Взять 16000$", "abc", "my_gun",
                    "Плагин, скорее всего, не скомпилируется: в раундах пункта 1 не число (и ещё 33)"},
        LongWarning{"NotAWholeNumber", kFine, "Пункт 1", "Взять 16000$", "-", "my_gun",
                    "Раунды пункта 1 не целое число: плагин может не скомпилироваться (и ещё 33)"},
        LongWarning{"FloatOfABillion", kFine, "Пункт 1", "Взять 16000$", "1.5", "my_gun",
                    "Пункт 1 закроется примерно на миллиард раундов, компилятор предупредит (и ещё 33)"},
        LongWarning{"LargeFloat", kFine, "Пункт 1", "Взять 16000$", "1.0e38", "my_gun",
                    "Пункт 1 закроется на 2123789977 раундов, компилятор предупредит (и ещё 33)"},
        LongWarning{"LargestComma", kFine, "Пункт 1", "Взять 16000$", "2147483647,5", "my_gun",
                    "Пункт 1 закроется на 2147483647 раундов, компилятор предупредит (и ещё 33)"},
        LongWarning{"AbilityOutsideTheList", kFine, "Пункт 1", "Гв", "0", "my_gun",
                    "Возможность пункта 1 не из списка и не попадёт в плагин (и ещё 33)"},
        LongWarning{"WeaponOutsideTheList", kFine, "Пункт 1", "Выберите", "0", "my_gun",
                    "Оружие пункта 1 не из списка и не попадёт в плагин (и ещё 32)"},
        LongWarning{"LabelByteFF", kFine, "Пункт 1^255", "Взять 16000$", "abc", "my_gun",
                    "Пункт 1: знак с кодом 255 скроет в игре часть меню (и ещё 34)"}),
    [](const testing::TestParamInfo<LongWarning>& info) { return std::string(info.param.name); });

// Warnings never stop anything, and the plugin gets the texts as typed.
TEST_F(WarningsLine, CreateAndSaveStayAvailableAndTakeTheTextsAsTyped)
{
    giveEntry2AnAbility();
    typeInto("SpinEdit2", "1.5");
    typeInto("or2", "my_custom");
    typeInto("ComboBox3", "Гв");
    click("Button3");
    EXPECT_EQ(child<QLabel>("Label5")->text(), u"Создано");
    EXPECT_TRUE(child<QWidget>("Button4")->isEnabled());
    EXPECT_EQ(cooldownLine(form.sourceBuffer(), 2), u"#define ITEM2\t\t1.5\t//2 пункт будет доступен через 1.5 раунд");
    EXPECT_FALSE(form.sourceBuffer().join(u'\n').contains(u"my_custom"));
    EXPECT_EQ(child<QComboBox>("or2")->currentText(), u"my_custom");
    // An ability of no list is none: the plugin is as for the prompt.
    MenuDefinition expected;
    expected.entries[1].ability = Ability::Money;
    expected.entries[1].rounds = QStringLiteral("1.5");
    EXPECT_EQ(form.sourceBuffer(), generatePluginSource(expected));
    EXPECT_EQ(child<QComboBox>("ComboBox3")->currentText(), u"Гв");
}

// What a screen reader is given. That Qt passes a changed description on
// as an event, which readers speak for the focused control, is seen
// through AT-SPI; here no platform bridge runs.
using ScreenReader = WarningsLine;

TEST_F(ScreenReader, WindowIsAFrameNamedByItsTitle)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), u"[Counter-Strike 1.6]Korrindel");
}

// Create changes the description of the button that has the focus, and the
// warnings come with the status.
TEST_F(ScreenReader, CreateTellsTheStatusAndTheWarningsThroughTheFocusedButton)
{
    QWidget* create = child<QWidget>("Button3");
    EXPECT_EQ(create->accessibleDescription(), u"Статус: Не создавалось.");
    giveEntry2AnAbility();
    typeInto("SpinEdit2", "-1");
    typeInto("or3", "my_custom");
    QCoreApplication::processEvents();
    EXPECT_EQ(create->accessibleDescription(),
              u"Статус: Не создавалось. Пункт 2 после первого выбора закроется навсегда (и ещё 1).");
    create->setFocus(Qt::TabFocusReason);
    QTest::keyClick(create, Qt::Key_Space);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(create)->text(QAccessible::Description),
              u"Статус: Создано. Пункт 2 после первого выбора закроется навсегда (и ещё 1).");
}

// Qt 6.4 hands a changed description to AT-SPI as the object, not the text,
// and Orca says nothing; what it speaks is a notification being shown.
TEST_F(ScreenReader, CreateIsToldAsANotificationWithTheStatusAndTheWarningsAndKeepsTheFocus)
{
    QWidget* create = child<QWidget>("Button3");
    create->setFocus(Qt::TabFocusReason);
    {
        AccessibleEvents events;
        QTest::keyClick(create, Qt::Key_Space);
        EXPECT_EQ(events.announcements(), QStringList{"Статус: Создано."});
    }
    giveEntry2AnAbility();
    typeInto("SpinEdit2", "-1");
    typeInto("or3", "my_custom");
    QCoreApplication::processEvents();
    create->setFocus(Qt::TabFocusReason);
    AccessibleEvents events;
    QTest::keyClick(create, Qt::Key_Return); // a second Create is told again
    EXPECT_EQ(events.announcements(),
              QStringList{"Статус: Создано. Пункт 2 после первого выбора закроется навсегда (и ещё 1)."});
    EXPECT_EQ(QApplication::focusWidget(), create);
}

// Each keystroke that brings a field a problem, or another one, tells its
// sentence; one that leaves the same problem tells nothing.
TEST_F(ScreenReader, AWarningIsToldAsItAppearsWhileTypingAndNotAgainWhileItStands)
{
    giveEntry2AnAbility();
    QWidget* rounds = child<QWidget>("SpinEdit2");
    rounds->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rounds, Qt::Key_A, Qt::ControlModifier);
    AccessibleEvents events;
    const auto told = [&] {
        QCoreApplication::processEvents();
        const QStringList said = events.announcements();
        events.events.clear();
        return said;
    };
    const QString foreverClosed = "Пункт 2 после первого выбора закроется навсегда.";
    const QString notANumber = "Раунды пункта 2 не целое число: плагин может не скомпилироваться.";
    typeText(rounds, "-");
    EXPECT_EQ(told(), QStringList{notANumber});
    typeText(rounds, "1");
    EXPECT_EQ(told(), QStringList{foreverClosed});
    typeText(rounds, "2");
    EXPECT_EQ(told(), QStringList{});
    QTest::keyClick(rounds, Qt::Key_Home);
    QTest::keyClick(rounds, Qt::Key_Delete); // "12" is mended
    EXPECT_EQ(told(), QStringList{});
    typeText(rounds, "-");
    EXPECT_EQ(told(), QStringList{foreverClosed});
}

// An ability picker's text of no list entry is told as a weapon picker's is,
// once, as it appears.
TEST_F(ScreenReader, AnAbilityOutsideTheListIsToldAsItAppears)
{
    QWidget* picker = child<QWidget>("ComboBox4");
    picker->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
    AccessibleEvents events;
    typeText(picker, "Гв");
    QCoreApplication::processEvents();
    EXPECT_EQ(events.announcements(), QStringList{"Возможность пункта 4 не из списка и не попадёт в плагин."});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(picker)->text(QAccessible::Description),
              u"Возможность пункта 4 не из списка и не попадёт в плагин.");
}

// A warning that another field's change brings is told as well.
TEST_F(ScreenReader, AWarningBroughtByPickingAnAbilityIsTold)
{
    typeInto("SpinEdit2", "-1");
    AccessibleEvents events;
    pickNext("ComboBox2");
    QCoreApplication::processEvents();
    EXPECT_EQ(events.announcements(), QStringList{"Пункт 2 после первого выбора закроется навсегда."});
}

// The notification stands outside the window's tree, and the warnings line is
// in it only while shown: nothing in the tree is nameless.
TEST_F(ScreenReader, EveryObjectInTheTreeHasANameAndTheWarningsLineIsThereOnlyWhileShown)
{
    const auto tree = [this] {
        std::vector<QAccessibleInterface*> all;
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* iface) {
            all.push_back(iface);
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface* child = iface->child(i);
                EXPECT_NE(child, nullptr);
                if (!child)
                    continue;
                EXPECT_EQ(iface->indexOfChild(child), i);
                walk(child);
            }
        };
        walk(QAccessible::queryAccessibleInterface(&form));
        return all;
    };
    const auto holds = [](const std::vector<QAccessibleInterface*>& all, const QObject* object) {
        return std::any_of(all.begin(), all.end(), [object](QAccessibleInterface* i) { return i->object() == object; });
    };
    const auto expectAllNamed = [](const std::vector<QAccessibleInterface*>& all) {
        for (QAccessibleInterface* iface : all)
            EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty()) << iface->object()->objectName().toStdString();
    };

    std::vector<QAccessibleInterface*> all = tree();
    EXPECT_FALSE(holds(all, line()));
    EXPECT_TRUE(holds(all, child<QLabel>("Label6")));
    expectAllNamed(all);

    giveEntry2AnAbility();
    typeInto("SpinEdit2", "-1");
    click("Button3"); // the notification has spoken
    all = tree();
    EXPECT_TRUE(holds(all, line()));
    expectAllNamed(all);
    EXPECT_FALSE(std::any_of(all.begin(), all.end(),
                             [](QAccessibleInterface* i) { return i->role() == QAccessible::Notification; }));

    typeInto("SpinEdit2", "1");
    EXPECT_FALSE(holds(tree(), line()));
}

TEST_F(ScreenReader, RoundFieldsReportTheNumberTheyShow)
{
    QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(child<QWidget>("SpinEdit2"))->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), 0.0);
    const std::pair<const char*, QVariant> shown[] = {
        {"7", 7.0}, {" 12 ", 12.0}, {"-1", -1.0}, {"1.5", 1.5}, {"abc", QVariant()}, {"", QVariant()},
    };
    for (const auto& [text, expected] : shown) {
        paste("SpinEdit2", QString::fromUtf8(text));
        EXPECT_EQ(value->currentValue(), expected) << text;
    }
}

} // namespace
