#pragma once

#include <QComboBox>

// An editable drop-down list whose typing completes to the first list entry
// that begins with what was typed (letter case ignored) and selects it; the
// completed rest is highlighted, so typing on replaces it. Typed text never
// becomes a new list entry.
//
// The completed text takes the entry's own spelling, typed part included:
// the text is what gets generated, and weapon entity names are
// case-sensitive on the server.
class Picker : public QComboBox {
    Q_OBJECT

public:
    Picker(const QStringList& items, QStringView prompt, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void completeTyped();
    void selectExactMatch();
    // Selects `index` (-1: none) while the edit shows `text`.
    void select(int index, const QString& text);

    bool editingByKey_ = false;
};
