#include "picker.h"

#include "picker_accessible.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWheelEvent>

#include <limits>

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

// Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y as on Windows, besides the platform's own.
bool isUndo(const QKeyEvent* event)
{
    return event->matches(QKeySequence::Undo) || event->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Z);
}

bool isRedo(const QKeyEvent* event)
{
    const QKeyCombination key = event->keyCombination();
    return event->matches(QKeySequence::Redo) || key == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z) ||
           key == QKeyCombination(Qt::CTRL, Qt::Key_Y);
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
    // No text limit, unlike QLineEdit's 32767 characters; lifted while the
    // edit is still empty, as lifting it lays the text out again.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setCompleter(placeholderCompleter());
    setLineEdit(edit);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(kVisibleItems);
    // The size hint is worked out from the entries the first time it is
    // asked for, so the window can size its layout to fit the longest one
    // before the picker is shown; the entries never change after that.
    // (AdjustToContents would build the popup at once to watch them.)
    // Not Qt's WheelFocus: the wheel turned over a picker on the way to
    // another control must leave it alone.
    setFocusPolicy(Qt::StrongFocus);
    addItems(items);
    setState({prompt.toString(), int(prompt.size()), int(prompt.size()), -1});
    settled_ = state();

    // Edits other than typing and Backspace (Delete, paste, cut, drops)
    // select the entry the text now spells exactly, or none.
    connect(edit, &QLineEdit::textEdited, this, [this] {
        if (changing_)
            return;
        {
            const QScopedValueRollback changing(changing_, true);
            selectExactMatch();
        }
        record(keyEditKind_);
    });
    // An entry chosen from the list, by the arrow keys or by the wheel.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!changing_)
            record(EditKind::Other);
    });
    connect(edit, &QLineEdit::cursorPositionChanged, this, &Picker::noteCaretMove);
    connect(edit, &QLineEdit::selectionChanged, this, &Picker::noteCaretMove);
}

void Picker::keyPressEvent(QKeyEvent* event)
{
    if (isRedo(event)) {
        redo();
        return;
    }
    if (isUndo(event)) {
        undo();
        return;
    }
    QLineEdit* edit = lineEdit();
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        {
            const QScopedValueRollback changing(changing_, true);
            edit->backspace();
            State unselected = state();
            unselected.index = -1;
            setState(unselected);
        }
        record(EditKind::Backspace);
        return;
    }
    if (isTyping(event)) {
        {
            const QScopedValueRollback changing(changing_, true);
            edit->insert(event->text());
            completeTyped();
        }
        record(EditKind::Typing);
        return;
    }
    const bool plainDelete = event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier;
    const QScopedValueRollback kind(keyEditKind_, plainDelete ? EditKind::Delete : EditKind::Other);
    QComboBox::keyPressEvent(event);
}

void Picker::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void Picker::contextMenuEvent(QContextMenuEvent* event)
{
    QLineEdit* edit = lineEdit();
    QMenu* menu = edit->createStandardContextMenu();
    // The edit's own Undo and Redo would know only what came after
    // QComboBox last rewrote its text. Qt 6.4 names the menu's actions by
    // their text alone, which it translates in QLineEdit's context.
    const QString undoText = QLineEdit::tr("&Undo");
    const QString redoText = QLineEdit::tr("&Redo");
    for (QAction* action : menu->actions()) {
        const bool undoAction = action->text().startsWith(undoText);
        if (!undoAction && !action->text().startsWith(redoText))
            continue;
        action->disconnect(edit);
        action->setEnabled(!(undoAction ? undoStack_ : redoStack_).isEmpty());
        connect(action, &QAction::triggered, this, undoAction ? &Picker::undo : &Picker::redo);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

Picker::State Picker::state() const
{
    const QLineEdit* edit = lineEdit();
    const int cursor = edit->cursorPosition();
    int anchor = cursor;
    if (edit->hasSelectedText())
        anchor = edit->selectionStart() == cursor ? edit->selectionEnd() : edit->selectionStart();
    return {edit->text(), cursor, anchor, currentIndex()};
}

void Picker::setState(const State& state)
{
    setCurrentIndex(state.index);
    QLineEdit* edit = lineEdit();
    if (edit->text() != state.text)
        edit->setText(state.text);
    if (state.anchor == state.cursor)
        edit->setCursorPosition(state.cursor);
    else
        edit->setSelection(state.anchor, state.cursor - state.anchor);
}

void Picker::completeTyped()
{
    const State typed = state();
    if (typed.cursor != typed.text.size()) {
        // Typing inside the text, not at its end: nothing to complete.
        selectExactMatch();
        return;
    }
    for (int i = 0; i < count(); ++i) {
        const QString item = itemText(i);
        if (item.startsWith(typed.text, Qt::CaseInsensitive)) {
            // Caret after the typed part, the completed rest highlighted.
            setState({item, typed.cursor, int(item.size()), i});
            return;
        }
    }
    setState({typed.text, typed.cursor, typed.cursor, -1});
}

void Picker::selectExactMatch()
{
    State matched = state();
    matched.index = findText(matched.text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setState(matched);
}

void Picker::record(EditKind kind)
{
    const State now = state();
    if (extendable_ && kind != EditKind::Other && !undoStack_.isEmpty() && undoStack_.last().kind == kind &&
        undoStack_.last().after == settled_) {
        undoStack_.last().after = now;
    } else if (now.text != settled_.text || now.index != settled_.index) {
        redoStack_.clear();
        undoStack_.append({settled_, now, kind});
        extendable_ = true;
    }
    settled_ = now;
}

void Picker::noteCaretMove()
{
    if (changing_)
        return;
    // Mid-edit the text already differs; the edit itself is recorded next.
    const State now = state();
    if (now.text == settled_.text && now.index == settled_.index)
        settled_ = now;
}

void Picker::restore(const State& state)
{
    {
        const QScopedValueRollback changing(changing_, true);
        setState(state);
    }
    settled_ = this->state();
    extendable_ = false;
}

void Picker::undo()
{
    if (undoStack_.isEmpty())
        return;
    const Edit edit = undoStack_.takeLast();
    restore(edit.before);
    redoStack_.append(edit);
}

void Picker::redo()
{
    if (redoStack_.isEmpty())
        return;
    const Edit edit = redoStack_.takeLast();
    restore(edit.after);
    undoStack_.append(edit);
}
