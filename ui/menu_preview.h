#pragma once

#include "in_game_menu.h"
#include "menu_definition.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QRadioButton;

// The menu as the game client draws it, on a game-like 4:3 screen: the runs
// of an InGameMenu in their colours, a red upright bar where a run's end
// past its byte limit is not drawn, and below a marked line, faint, what the
// client does not draw (those run ends, the rest of a piece after 0xFF, the
// text past the cut). Only paints; the model makes the runs. A screen reader
// gets the lines as its accessible description.
class MenuPicture : public QWidget {
    Q_OBJECT

public:
    explicit MenuPicture(QWidget* parent = nullptr);

    void setMenu(InGameMenu menu);
    const InGameMenu& menu() const { return menu_; }
    // The lines the player reads, then "Игрок этого не увидит:" and the
    // lines cut off, one a line.
    QString reading() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InGameMenu menu_;
};

// The top-level window "Меню в игре", a dialog that does not block the main
// window: the picture of one of the menus a player meets, switched by radio
// buttons, and its size in bytes. The menu after everything is taken has its
// button only where an entry is taken so many times a map: it alone shows
// "уже взято".
class MenuPreview : public QDialog {
    Q_OBJECT

public:
    explicit MenuPreview(QWidget* parent = nullptr);

    // Draws the menu of `definition` in the state chosen, at once: linear in
    // the texts, as the size line's count, and the picture itself holds at
    // most the menu buffer's bytes.
    void setDefinition(const MenuDefinition& definition);
    InGameMenuState state() const;
    void setState(InGameMenuState state);

private:
    void showMenu();

    MenuDefinition definition_;
    MenuPicture* picture_ = nullptr;
    QRadioButton* available_ = nullptr;
    QRadioButton* taken_ = nullptr;
    QRadioButton* closed_ = nullptr;
    QLabel* bytes_ = nullptr;
};
