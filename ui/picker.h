#pragma once

#include <QComboBox>
#include <QList>

// An editable drop-down list whose typing completes to the first list entry
// that begins with what was typed (letter case ignored) and selects it; the
// completed rest is highlighted, so typing on replaces it. Typed text never
// becomes a new list entry.
//
// The completed text takes the entry's own spelling, typed part included:
// the text is what gets generated, and weapon entity names are
// case-sensitive on the server.
//
// Undo and redo (Ctrl+Z; Ctrl+Shift+Z or Ctrl+Y; the context menu) step back
// and forth through the edits, each restoring the text, its caret and the
// entry that was selected with it. The wheel changes the entry only while
// the picker has the focus.
class Picker : public QComboBox {
    Q_OBJECT

public:
    Picker(const QStringList& items, QStringView prompt, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // What the picker shows: the text, the caret with the selection's other
    // end (`anchor`, the caret itself when nothing is selected), and the
    // selected entry (-1: none).
    struct State {
        QString text;
        int cursor = 0;
        int anchor = 0;
        int index = -1;
        bool operator==(const State&) const = default;
    };
    // Runs of typing, of Backspace and of Delete each undo as one, as in a
    // plain QLineEdit.
    enum class EditKind { Typing, Backspace, Delete, Other };
    struct Edit {
        State before, after;
        EditKind kind;
    };

    State state() const;
    void setState(const State& state);
    void completeTyped();
    void selectExactMatch();
    // Takes the change from `settled_` to what is shown now into the history.
    void record(EditKind kind);
    void noteCaretMove();
    void restore(const State& state);
    void undo();
    void redo();

    // QComboBox rewrites the edit's text whenever it sets the selected entry
    // (to the entry's text, or empty for none), and that clears the edit's
    // own undo history; so the picker keeps its own.
    QList<Edit> undoStack_;
    QList<Edit> redoStack_;
    // As last recorded, restored or moved to by the caret.
    State settled_;
    bool extendable_ = false;
    // The kind of edit made by the key QComboBox is handling, if it edits.
    EditKind keyEditKind_ = EditKind::Other;
    // The picker is changing what it shows itself.
    bool changing_ = false;
};
