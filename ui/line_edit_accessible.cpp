#include "line_edit_accessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QScopeGuard>
#include <QValidator>

namespace {

// Qt 6.4.2 reports a line edit's attributes as an empty run at the offset
// asked. Orca 43 joins such runs into the ranges it reads a text by, each
// ending where the last began, so it reads the text without its last letter
// ("Пункт 1" as "Пункт "). The newest qtbase source read still reports the
// empty run; the bound is where to record the release that stops.
constexpr bool kWholeTextAttributeRun = QT_VERSION < QT_VERSION_CHECK(7, 0, 0);

// Edits whose changes are being made unheard, with how deeply.
QHash<const QObject*, int>& unheardEdits()
{
    static QHash<const QObject*, int> edits;
    return edits;
}

class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    bool isValid() const override { return QAccessibleWidget::isValid() && !unheardEdits().contains(object()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        QString text;
        // A password reads as many stars as it has characters.
        if (t == QAccessible::Value && edit()->echoMode() == QLineEdit::Normal)
            text = edit()->text();
        else if (t == QAccessible::Value && edit()->echoMode() != QLineEdit::NoEcho)
            text = QString(edit()->text().size(), u'*');
        if (text.isEmpty())
            text = QAccessibleWidget::text(t);
        if (text.isEmpty() && t == QAccessible::Description)
            text = edit()->placeholderText();
        return text;
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        QString changed = text;
        int position = 0;
        if (edit()->validator() && edit()->validator()->validate(changed, position) != QValidator::Acceptable)
            return;
        edit()->setText(changed);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (edit()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        if (edit()->echoMode() != QLineEdit::Normal)
            state.passwordEdit = true;
        state.selectableText = true;
        return state;
    }

    // The edit has one look throughout, so its one run of attributes (none)
    // is the whole text.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int length = characterCount();
        if (kWholeTextAttributeRun && offset >= 0 && offset <= length) {
            *startOffset = 0;
            *endOffset = length;
        } else {
            *startOffset = *endOffset = offset;
        }
        return {};
    }

    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }

    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }

    // What the edit shows of its text: nothing of a password.
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset || edit()->echoMode() != QLineEdit::Normal)
            return {};
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override
    {
        if (edit()->echoMode() != QLineEdit::Normal) {
            *startOffset = *endOffset = -1;
            return {};
        }
        return QAccessibleTextInterface::textBeforeOffset(atCursor(offset), boundaryType, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override
    {
        if (edit()->echoMode() != QLineEdit::Normal) {
            *startOffset = *endOffset = -1;
            return {};
        }
        return QAccessibleTextInterface::textAfterOffset(atCursor(offset), boundaryType, startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override
    {
        if (edit()->echoMode() != QLineEdit::Normal) {
            *startOffset = *endOffset = -1;
            return {};
        }
        return QAccessibleTextInterface::textAtOffset(atCursor(offset), boundaryType, startOffset, endOffset);
    }

    int characterCount() const override { return int(edit()->text().size()); }

    // On the screen. Measured from the caret, the one position whose place
    // QLineEdit tells (its scroll is its own), by the width of the text
    // between; the caret's rectangle is centred on it.
    QRect characterRect(int offset) const override
    {
        const QString character = shown(offset, offset + 1);
        if (character.isEmpty())
            return {};
        const QFontMetrics metrics(edit()->font());
        const int caret = edit()->cursorPosition();
        const int caretX = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        const int x = caretX + (offset >= caret ? metrics.horizontalAdvance(shown(caret, offset))
                                                : -metrics.horizontalAdvance(shown(offset, caret)));
        const QRect inside = edit()->contentsRect();
        const QRect rect(x, inside.center().y() - metrics.height() / 2, metrics.horizontalAdvance(character),
                         metrics.height());
        return QRect(edit()->mapToGlobal(rect.topLeft()), rect.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    void deleteText(int startOffset, int endOffset) override
    {
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }

    void insertText(int offset, const QString& text) override
    {
        edit()->setText(edit()->text().insert(offset, text));
    }

    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

    // AT-SPI asks for the text at the caret as offset -2.
    int atCursor(int offset) const { return offset == -2 ? cursorPosition() : offset; }

    // The text between two offsets as the edit displays it.
    QString shown(int startOffset, int endOffset) const
    {
        return edit()->displayText().mid(startOffset, endOffset - startOffset);
    }
};

QAccessibleInterface* lineEditFactory(const QString& key, QObject* object)
{
    if (key != QLatin1String(QLineEdit::staticMetaObject.className()) || !object || !object->isWidgetType())
        return nullptr;
    if (object->objectName() == QLatin1String("qt_spinbox_lineedit"))
        return nullptr;
    return new LineEditAccessible(static_cast<QLineEdit*>(object));
}

} // namespace

void installLineEditAccessibility()
{
    static const bool installed = (QAccessible::installFactory(lineEditFactory), true);
    Q_UNUSED(installed);
}

void changeUnheard(QLineEdit* edit, const std::function<void()>& change)
{
    ++unheardEdits()[edit];
    const auto heardAgain = qScopeGuard([edit] {
        if (--unheardEdits()[edit] == 0)
            unheardEdits().remove(edit);
    });
    change();
}
