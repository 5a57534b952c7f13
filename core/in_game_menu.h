#pragma once

#include "menu_definition.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The Half-Life client keeps this many bytes of a menu's text (its buffer
// holds 512, the terminator included) and drops the rest.
inline constexpr int kInGameMenuLimit = 511;

// Which of the plugin's menus: every entry takes one of two forms, and these
// are the two a player meets with every entry alike.
enum class InGameMenuState {
    // A living VIP who can take every entry: "\rN.\w<label>" each.
    EveryEntryAvailable,
    // The longest form: every entry "\rN.\d<label> \rЖдите <figure>
    // раунд(ов)" ("раунд" for entry 1), as a player without the access flag,
    // a dead player, or a VIP who has used every ability entry and then died
    // sees it.
    EveryEntryClosed,
};

// The bytes show_menu gets in the Pawn machine for the menu in that state:
// what the server sends the player. Linear in the texts; nothing of the
// plugin is generated.
//
// It follows the plugin's own path, so it is what the server sends, byte for
// byte:
// - each format literal of adminmenu() (thisProgramsPlugin().formats),
//   with the texts escaped by pawnStringText, is read as the Pawn compiler
//   reads it from the saved file: an escape is one cell (^n, ^^, ^x41;, ^65),
//   a BEL is dropped, every other byte is one cell; the server cuts each
//   cell to its low byte;
// - formatex turns "%%" into one '%'; a cell 0 (^0, ^x0;) ends that call's
//   format, so the rest of that line is not sent;
// - the figure of a closed entry is its round count as %d writes it when the
//   text is a whole decimal number (digits after an optional minus sign,
//   blanks around them; the value wraps to a 32-bit cell, as in the
//   compiler), otherwise one digit; an entry without an ability shows 0. A
//   negative count shows its value right after use and then one more below
//   it each round: those later, possibly wider figures are not counted;
// - the buffer holds kMenuBufferCells - 1 bytes and formatex stops there:
//   where a call fills it in the middle of a UTF-8 character, formatex drops
//   that character's bytes, as the server's own formatex does;
// - show_menu reads the text up to its first zero byte, so a cell that is a
//   multiple of 256 (^256, ^x100;) ends the menu there.
// A '%' that a numeric escape spells (^37, ^x25;) starts a formatex directive
// in the game; it is taken as one plain '%'.
QByteArray inGameMenuText(const MenuDefinition& definition, InGameMenuState state);

// The length of the longest menu's text, EveryEntryClosed: the figure of the
// window's size line.
int inGameMenuBytes(const MenuDefinition& definition);

// How many leading bytes of a menu text the client draws: all of them up to
// kInGameMenuLimit. Where that cut falls inside a UTF-8 character, the
// character's first bytes are kept but cannot show as that character: what
// Counter-Strike's own client then draws is not known (nothing, or a stray
// mark), so those bytes are counted as not seen, and the player is taken to
// see only the whole characters before them.
qsizetype inGameMenuSeenBytes(QByteArrayView text);

// The colours of the client's menu codes; white at the start of a menu.
enum class MenuColour { White, Grey, Yellow, Red };
struct MenuRgb {
    int red, green, blue;
};
// The client's own: \w 255,255,255; \d 100,100,100; \y 255,210,64; \r 210,24,0.
MenuRgb menuColourRgb(MenuColour colour);

// A stretch of text the client draws in one go: between two codes or line
// ends, in one colour.
struct MenuTextRun {
    QString text;
    MenuColour colour = MenuColour::White;
    // 0 for the menu's first line.
    int line = 0;
    // After a \R on its line: drawn right to left. The first such run after
    // each \R ends at the middle of the screen (fromMiddle); each later one
    // ends where the run before it begins, so the runs after a \R stand in
    // reverse order on the screen.
    bool rightAligned = false;
    bool fromMiddle = false;
    // False past the client's cut: the player does not see it.
    bool seen = true;

    bool operator==(const MenuTextRun&) const = default;
};

// The runs the client draws for a menu text, as Half-Life's client
// (cl_dll/menu.cpp) reads it: \w, \d, \y and \r set the colour of what
// follows, across line ends too; \R right-aligns the rest of its line; a line
// end ends that; a backslash with any other character, a line end included,
// is dropped with it; a final backslash is dropped. The first `seenBytes`
// are the text the client keeps and are read as it reads them; the rest is
// read on from there with the colour reached, as the player would have seen
// it, each run marked unseen. Only the text is read, so the cost is linear in
// at most kMenuBufferCells bytes.
QList<MenuTextRun> menuTextRuns(QByteArrayView text, qsizetype seenBytes);

// One menu as the player gets it: the bytes sent, how many are seen, and the
// runs drawn.
struct InGameMenu {
    QByteArray text;
    qsizetype seenBytes = 0;
    QList<MenuTextRun> runs;
};
InGameMenu inGameMenu(const MenuDefinition& definition, InGameMenuState state);

// The menu's lines as the player reads them, left to right, without the
// codes: the seen ones, then those past the cut, where the first starts with
// "…" when the cut falls inside a line. Right-aligned text follows the text
// on its left after a space.
struct InGameMenuReading {
    QStringList seenLines;
    QStringList unseenLines;
};
InGameMenuReading inGameMenuReading(const QList<MenuTextRun>& runs);
