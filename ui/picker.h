#pragma once

#include <QComboBox>

class QUndoStack;

// An editable drop-down list whose typing completes to the first list entry
// that begins with what was typed (letter case ignored); the completed rest
// is highlighted, so typing on replaces it. The selected entry is always the
// one the text spells exactly (none: -1); no entry of a picker's list begins
// with another, so a text cut short by Backspace selects none. Typed text
// never becomes a new list entry.
//
// A picker that matches any part (Matching::AnyPart) searches inside its
// entries too: when no entry begins with the typed text, it completes to the
// first entry whose rest after the beginning all entries share (the weapon
// entity names' "weapon_", which tells none apart; none where they share
// none) begins with it, else to the first whose rest contains it ("ak47",
// "m3"). The whole entry is then shown and highlighted, and typing on
// searches again with the typed text one longer; Backspace or Delete takes
// the completion back, leaving the typed text with nothing selected; moving
// the caret keeps the entry's text, to be edited as any text. One that
// matches beginnings (Matching::Beginning) completes by beginnings only.
//
// The completed text takes the entry's own spelling, typed part included:
// the text is what gets generated, and weapon entity names are
// case-sensitive on the server.
//
// Undo and redo (Ctrl+Z; Ctrl+Shift+Z or Ctrl+Y; the context menu) step back
// and forth through the edits, each restoring the text, its caret and so the
// entry. The wheel changes the entry only while the picker has the focus.
class Picker : public QComboBox {
    Q_OBJECT

public:
    // What typing finds.
    enum class Matching {
        // The first entry that begins with the typed text.
        Beginning,
        // That, else the first entry found inside by it.
        AnyPart,
    };

    Picker(const QStringList& items, QStringView prompt, Matching matching, QWidget* parent = nullptr);

    // Shows `text` with the entry it spells selected, as one edit that undo
    // takes back.
    void showText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // What the picker shows: the text, and the caret with the selection's
    // other end (`anchor`, the caret itself when nothing is selected).
    struct State {
        QString text;
        int cursor = 0;
        int anchor = 0;
        // What was typed, while the text is an entry found inside by it;
        // empty otherwise.
        QString sought = {};
        bool operator==(const State&) const = default;
    };
    // Runs of typing, of Backspace and of Delete each undo as one, as in a
    // plain QLineEdit.
    enum class EditKind { Typing, Backspace, Delete, Other };
    class Edit;

    State state() const;
    // Shows `state` and selects the entry its text spells.
    void setState(const State& state);
    // Shows `typed` completed to the entry it finds, or as it is.
    void completeTyped(const State& typed);
    // The entry found inside by `typed`, or -1.
    int entryContaining(const QString& typed) const;
    // Takes the change from `settled_` to what is shown now into the history.
    void record(EditKind kind);
    void noteCaretMove();
    void restore(const State& state);

    // QComboBox rewrites the edit's text whenever it sets the selected entry
    // (to the entry's text, or empty for none), and that clears the edit's
    // own undo history; so the picker keeps its own.
    QUndoStack* history_;
    Matching matching_;
    // The length of the entries' shared beginning, letter case ignored; 0
    // when they share none. A search inside an entry skips it.
    qsizetype sharedBeginning_ = 0;
    // State::sought of what is shown.
    QString sought_;
    // As last recorded, restored or moved to by the caret.
    State settled_;
    // The last edit may take in the next one of its kind: not once undone,
    // redone or followed by a caret move.
    bool extendable_ = false;
    // The kind of edit made by the key QComboBox is handling, if it edits.
    EditKind keyEditKind_ = EditKind::Other;
    // The picker is changing what it shows itself.
    bool changing_ = false;
};
