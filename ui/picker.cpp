#include "picker.h"

#include "picker_accessible.h"

#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

constexpr int kVisibleItems = 8;

bool isTyping(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    for (QChar c : text)
        if (!c.isPrint())
            return false;
    return true;
}

// Lent to each picker's edit while it is made, and owned by the application.
QCompleter* placeholderCompleter()
{
    static QPointer<QCompleter> completer;
    if (!completer)
        completer = new QCompleter(qApp);
    return completer;
}

} // namespace

Picker::Picker(const QStringList& items, QStringView prompt, QWidget* parent) : QComboBox(parent)
{
    installPickerAccessibility();
    // Completion is this class's own: Qt's inline completer keeps the typed
    // letter case and does not select the entry. An edit that comes with a
    // completer gets no default one, which would cost start-up only to be
    // dropped; nor is the popup made before it is first needed, as
    // setEditable() would.
    auto* edit = new QLineEdit(this);
    edit->setCompleter(placeholderCompleter());
    setLineEdit(edit);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(kVisibleItems);
    // The size hint is worked out from the entries the first time it is
    // asked for, so the window can size its layout to fit the longest one
    // before the picker is shown; the entries never change after that.
    // (AdjustToContents would build the popup at once to watch them.)
    addItems(items);
    select(-1, prompt.toString());

    // Edits other than typing and Backspace (Delete, paste, cut) select the
    // entry the text now spells exactly, or none.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!editingByKey_)
            selectExactMatch();
    });
}

void Picker::keyPressEvent(QKeyEvent* event)
{
    QLineEdit* edit = lineEdit();
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        editingByKey_ = true;
        if (edit->hasSelectedText())
            edit->del();
        else
            edit->backspace();
        editingByKey_ = false;
        select(-1, edit->text());
        return;
    }
    if (isTyping(event)) {
        editingByKey_ = true;
        edit->insert(event->text());
        editingByKey_ = false;
        completeTyped();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void Picker::completeTyped()
{
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const int typedLength = edit->cursorPosition();
    if (typedLength != text.size()) {
        // Typing inside the text, not at its end: nothing to complete.
        selectExactMatch();
        return;
    }
    for (int i = 0; i < count(); ++i) {
        const QString item = itemText(i);
        if (item.startsWith(text, Qt::CaseInsensitive)) {
            select(i, item);
            // Caret after the typed part, the completed rest highlighted.
            edit->setSelection(item.size(), typedLength - item.size());
            return;
        }
    }
    select(-1, text);
}

void Picker::selectExactMatch()
{
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    select(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive), text);
    edit->setCursorPosition(cursor);
}

void Picker::select(int index, const QString& text)
{
    // QComboBox rewrites the edit text to the item's text (empty for -1).
    setCurrentIndex(index);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}
