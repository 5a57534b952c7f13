#include "line_edit_accessible.h"

#include "accessible_events.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A shown window with one line edit, read through the object a screen
// reader gets for it.
class LineEditAccessibleTest : public testing::Test {
protected:
    LineEditAccessibleTest()
    {
        installLineEditAccessibility();
        window.resize(240, 80);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        edit->setAccessibleName(QStringLiteral("Подпись"));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QAccessibleInterface* object() const { return QAccessible::queryAccessibleInterface(edit); }
    QAccessibleTextInterface* text() const { return object()->textInterface(); }

    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
};

TEST_F(LineEditAccessibleTest, ReadsAsAnEditableTextWithItsNameAndText)
{
    edit->setText(QStringLiteral("Пункт 1"));
    ASSERT_NE(object(), nullptr);
    EXPECT_EQ(object()->role(), QAccessible::EditableText);
    EXPECT_EQ(object()->text(QAccessible::Name), u"Подпись");
    EXPECT_EQ(object()->text(QAccessible::Value), u"Пункт 1");
    EXPECT_TRUE(object()->state().editable);
    EXPECT_TRUE(object()->state().selectableText);
    EXPECT_FALSE(object()->state().readOnly);
    ASSERT_NE(object()->editableTextInterface(), nullptr);
    EXPECT_EQ(text()->characterCount(), 7);
    EXPECT_EQ(text()->text(0, 5), u"Пункт");

    int start = 0;
    int end = 0;
    EXPECT_EQ(text()->textAtOffset(2, QAccessible::WordBoundary, &start, &end), u"Пункт");
    EXPECT_EQ(std::pair(start, end), std::pair(0, 5));
    // AT-SPI's "at the caret".
    edit->setCursorPosition(6);
    EXPECT_EQ(text()->textAtOffset(-2, QAccessible::CharBoundary, &start, &end), u"1");

    edit->setReadOnly(true);
    EXPECT_TRUE(object()->state().readOnly);
    EXPECT_FALSE(object()->state().editable);
}

TEST_F(LineEditAccessibleTest, APasswordIsReadAsStarsAndNotByItsText)
{
    edit->setText(QStringLiteral("секрет"));
    edit->setEchoMode(QLineEdit::Password);
    EXPECT_EQ(object()->text(QAccessible::Value), u"******");
    EXPECT_TRUE(object()->state().passwordEdit);
    EXPECT_EQ(text()->text(0, 6), QString());
    int start = 0;
    int end = 0;
    EXPECT_EQ(text()->textAtOffset(0, QAccessible::WordBoundary, &start, &end), QString());
    edit->setEchoMode(QLineEdit::NoEcho);
    EXPECT_EQ(object()->text(QAccessible::Value), QString());
}

// A reader selects, types and deletes through the object; the edit is what
// changes.
TEST_F(LineEditAccessibleTest, SelectionAndEditsThroughTheReaderChangeTheEdit)
{
    edit->setText(QStringLiteral("Пункт 1"));
    text()->setSelection(0, 1, 5);
    EXPECT_EQ(edit->selectedText(), u"ункт");
    int start = 0;
    int end = 0;
    ASSERT_EQ(text()->selectionCount(), 1);
    text()->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 5));
    text()->removeSelection(0);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(text()->selectionCount(), 0);

    object()->editableTextInterface()->insertText(5, QStringLiteral("ы"));
    EXPECT_EQ(edit->text(), u"Пункты 1");
    object()->editableTextInterface()->replaceText(7, 8, QStringLiteral("10"));
    EXPECT_EQ(edit->text(), u"Пункты 10");
    object()->editableTextInterface()->deleteText(5, 6);
    EXPECT_EQ(edit->text(), u"Пункт 10");
    object()->setText(QAccessible::Value, QStringLiteral("Другое"));
    EXPECT_EQ(edit->text(), u"Другое");
}

// Where each character stands on the screen, as a reader's flat review and
// mouse review ask: the point a quarter into a character's box is at that
// character, whether the text starts at the edit's left or is scrolled to
// show the caret at its end.
TEST_F(LineEditAccessibleTest, EachCharacterBoxLiesOverItsCharacter)
{
    struct Case {
        const char* name;
        QString text;
        int caret;
    };
    const Case cases[] = {
        {"short, caret at the start", QStringLiteral("Пункт 1"), 0},
        {"short, caret at the end", QStringLiteral("Пункт 1"), 7},
        {"scrolled to the caret at the end", QString(200, u'ж') + QStringLiteral("конец"), 205},
    };
    for (const Case& c : cases) {
        edit->setText(c.text);
        edit->setCursorPosition(c.caret);
        const QRect shown(edit->mapToGlobal(QPoint(0, 0)), edit->size());
        int inside = 0;
        for (int i = 0; i < int(c.text.size()); ++i) {
            const QRect box = text()->characterRect(i);
            ASSERT_FALSE(box.isEmpty()) << c.name << " at " << i;
            const QPoint quarter(box.left() + box.width() / 4, box.center().y());
            if (!shown.contains(quarter))
                continue;
            ++inside;
            EXPECT_EQ(text()->offsetAtPoint(quarter), i) << c.name << " at " << i;
        }
        EXPECT_GE(inside, 5) << c.name;
        EXPECT_TRUE(text()->characterRect(int(c.text.size())).isEmpty()) << c.name;
    }
}

TEST_F(LineEditAccessibleTest, AChangeMadeUnheardIsNotTold)
{
    edit->setText(QStringLiteral("Пункт 1"));
    edit->setFocus();
    AccessibleEvents events;
    changeUnheard(edit, [this] {
        edit->selectAll();
        // Nested, as a hushed change may call another.
        changeUnheard(edit, [this] { edit->setSelection(0, 5); });
        edit->selectAll();
    });
    EXPECT_EQ(edit->selectedText(), u"Пункт 1");
    EXPECT_EQ(events.indexOf(QAccessible::TextSelectionChanged, edit), -1);
    EXPECT_TRUE(object()->isValid());

    edit->deselect();
    EXPECT_GE(events.indexOf(QAccessible::TextSelectionChanged, edit), 0);
}

// Qt gives a spin box's edit no accessible object of its own; the spin box
// is read as one, with its value.
TEST_F(LineEditAccessibleTest, ASpinBoxKeepsItsEditToItself)
{
    QSpinBox spin(&window);
    spin.setValue(7);
    QLineEdit* inner = spin.findChild<QLineEdit*>();
    ASSERT_NE(inner, nullptr);
    QAccessibleInterface* innerObject = QAccessible::queryAccessibleInterface(inner);
    EXPECT_TRUE(!innerObject || innerObject->role() != QAccessible::EditableText);
    QAccessibleInterface* spinObject = QAccessible::queryAccessibleInterface(&spin);
    ASSERT_NE(spinObject, nullptr);
    EXPECT_EQ(spinObject->role(), QAccessible::SpinBox);
    ASSERT_NE(spinObject->textInterface(), nullptr);
    EXPECT_EQ(spinObject->textInterface()->text(0, 1), u"7");
}

} // namespace
