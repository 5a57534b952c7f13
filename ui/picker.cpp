#include "picker.h"

#include "picker_accessible.h"
#include "wheel_focus.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QUndoStack>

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

// The length of the beginning all of `items` share, letter case ignored; 0
// for fewer than two.
qsizetype sharedBeginning(const QStringList& items)
{
    if (items.size() < 2)
        return 0;
    // Character by character, so that the length counts the entries' own
    // characters: folding a whole text may change its length.
    const QString& first = items.front();
    qsizetype length = first.size();
    for (const QString& item : items) {
        qsizetype same = 0;
        while (same < length && same < item.size() && item[same].toCaseFolded() == first[same].toCaseFolded())
            ++same;
        length = same;
    }
    return length;
}

} // namespace

class Picker::Edit : public QUndoCommand {
public:
    Edit(Picker& picker, const State& before, const State& after, EditKind kind)
        : picker_(picker), before_(before), after_(after), kind_(kind)
    {
        // A key of a run may leave the text as it was (typing on along the
        // completed entry): it only extends the run, or is dropped.
        setObsolete(before_.text == after_.text);
    }

    int id() const override { return kind_ == EditKind::Other ? -1 : int(kind_); }

    bool mergeWith(const QUndoCommand* next) override
    {
        const auto* edit = static_cast<const Edit*>(next);
        if (!picker_.extendable_ || edit->before_ != after_)
            return false;
        after_ = edit->after_;
        setObsolete(before_.text == after_.text);
        return true;
    }

    void undo() override { picker_.restore(before_); }

    void redo() override
    {
        // Pushed once it is already shown.
        if (!pushed_)
            picker_.restore(after_);
        pushed_ = false;
    }

private:
    Picker& picker_;
    State before_;
    State after_;
    EditKind kind_;
    bool pushed_ = true;
};

Picker::Picker(const QStringList& items, QStringView prompt, Matching matching, QWidget* parent)
    : QComboBox(parent), history_(new QUndoStack(this)), matching_(matching)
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
    sharedBeginning_ = sharedBeginning(items);
    setState({prompt.toString(), int(prompt.size()), int(prompt.size())});
    settled_ = state();

    // Edits other than typing: Backspace, Delete, paste, cut, drops.
    connect(edit, &QLineEdit::textEdited, this, [this] {
        if (changing_)
            return;
        sought_.clear();
        {
            const QScopedValueRollback changing(changing_, true);
            setState(state());
        }
        record(keyEditKind_);
    });
    // An entry chosen from the list, by the arrow keys or by the wheel.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (changing_)
            return;
        sought_.clear();
        record(EditKind::Other);
    });
    connect(edit, &QLineEdit::cursorPositionChanged, this, &Picker::noteCaretMove);
    connect(edit, &QLineEdit::selectionChanged, this, &Picker::noteCaretMove);
}

void Picker::showText(const QString& text)
{
    {
        const QScopedValueRollback changing(changing_, true);
        setState({text, int(text.size()), int(text.size())});
    }
    record(EditKind::Other);
}

void Picker::keyPressEvent(QKeyEvent* event)
{
    if (isRedo(event)) {
        history_->redo();
        return;
    }
    if (isUndo(event)) {
        history_->undo();
        return;
    }
    if (isTyping(event)) {
        {
            const QScopedValueRollback changing(changing_, true);
            State typed;
            if (sought_.isEmpty()) {
                lineEdit()->insert(event->text());
                typed = state();
            } else {
                const QString text = sought_ + event->text();
                typed = {text, int(text.size()), int(text.size())};
            }
            completeTyped(typed);
        }
        record(EditKind::Typing);
        return;
    }
    EditKind kind = EditKind::Other;
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Backspace)
        kind = EditKind::Backspace;
    else if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Delete)
        kind = EditKind::Delete;
    if (kind != EditKind::Other && !sought_.isEmpty()) {
        {
            const QScopedValueRollback changing(changing_, true);
            const int end = int(sought_.size());
            setState({sought_, end, end});
        }
        record(kind);
        return;
    }
    const QScopedValueRollback editKind(keyEditKind_, kind);
    QComboBox::keyPressEvent(event);
}

void Picker::wheelEvent(QWheelEvent* event)
{
    if (takesWheel(this, event))
        QComboBox::wheelEvent(event);
}

void Picker::contextMenuEvent(QContextMenuEvent* event)
{
    QLineEdit* edit = lineEdit();
    QMenu* menu = edit->createStandardContextMenu();
    // The edit's own Undo and Redo would know only what came after
    // QComboBox last rewrote its text: they become the picker's. Qt 6.4
    // connects them by name, later versions may by address.
    const auto takeOver = [edit](QAction* action, const char* slot, void (QLineEdit::*method)()) {
        return disconnect(action, SIGNAL(triggered()), edit, slot) ||
               disconnect(action, &QAction::triggered, edit, method);
    };
    for (QAction* action : menu->actions()) {
        if (takeOver(action, SLOT(undo()), &QLineEdit::undo)) {
            action->setEnabled(history_->canUndo());
            connect(action, &QAction::triggered, history_, &QUndoStack::undo);
        } else if (takeOver(action, SLOT(redo()), &QLineEdit::redo)) {
            action->setEnabled(history_->canRedo());
            connect(action, &QAction::triggered, history_, &QUndoStack::redo);
        }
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
    return {edit->text(), cursor, anchor, sought_};
}

void Picker::setState(const State& state)
{
    sought_ = state.sought;
    setCurrentIndex(findText(state.text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    QLineEdit* edit = lineEdit();
    if (edit->text() != state.text)
        edit->setText(state.text);
    if (state.anchor == state.cursor)
        edit->setCursorPosition(state.cursor);
    else
        edit->setSelection(state.anchor, state.cursor - state.anchor);
}

void Picker::completeTyped(const State& typed)
{
    if (typed.cursor == typed.text.size()) {
        for (int i = 0; i < count(); ++i) {
            const QString item = itemText(i);
            if (item.startsWith(typed.text, Qt::CaseInsensitive)) {
                // Caret after the typed part, the completed rest highlighted.
                setState({item, typed.cursor, int(item.size())});
                return;
            }
        }
        if (const int found = entryContaining(typed.text); found >= 0) {
            const QString item = itemText(found);
            setState({item, int(item.size()), 0, typed.text});
            return;
        }
    }
    setState(typed);
}

int Picker::entryContaining(const QString& typed) const
{
    if (matching_ == Matching::Beginning)
        return -1;
    int containing = -1;
    for (int i = 0; i < count(); ++i) {
        const QString item = itemText(i);
        const QStringView rest = QStringView(item).mid(sharedBeginning_);
        if (rest.startsWith(typed, Qt::CaseInsensitive))
            return i;
        if (containing < 0 && rest.contains(typed, Qt::CaseInsensitive))
            containing = i;
    }
    return containing;
}

void Picker::record(EditKind kind)
{
    const State now = state();
    const int top = history_->index();
    history_->push(new Edit(*this, settled_, now, kind));
    if (history_->index() != top)
        extendable_ = true;
    settled_ = now;
}

void Picker::noteCaretMove()
{
    if (changing_)
        return;
    // The caret leaves an entry found inside: typing on edits its text.
    sought_.clear();
    // Mid-edit the text already differs; the edit itself is recorded next.
    const State now = state();
    if (now.text == settled_.text)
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
