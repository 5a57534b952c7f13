#pragma once

#include "menu_definition.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The Half-Life client keeps this many bytes of a menu's text (its buffer
// holds 512, the terminator included) and drops the rest.
inline constexpr int kInGameMenuLimit = 511;

// Which of the plugin's menus: every entry takes one of its forms, open,
// closed with its cooldown's figure, or closed by a rule of when it may be
// taken, and these are the menus the preview shows.
enum class InGameMenuState {
    // A living VIP with no cooldown, in the first round of the map:
    // "\rN.\w<label>" each, but an entry closed to every living player
    // (closedToTheLiving, a Respawn entry) closed with the figure 0, and one
    // that opens from a later round "\rN.\d<label> \rс <round> раунда".
    EveryEntryAvailable,
    // The longest form: every entry "\rN.\d<label> \r<notice>", each with
    // the longest notice it can show: "Ждите <figure> раунд(ов)" ("раунд"
    // for entry 1), the figure its round count when a use can leave it
    // closed for that long (it leaves it used up in an entry taken once a
    // map) and 0 otherwise, or "с <round> раунда" where that is longer. What
    // a VIP who has just used every entry with an ability sees once he is a
    // spectator, and, while the cooldowns last, once he is dead. A player
    // without the access flag sees it with every figure 0.
    EveryEntryClosed,
    // A living VIP just after he took each entry as often as he may, in a
    // round that every entry is open from: an entry taken so many times a
    // map "\rN.\d<label> \rуже взято" (unless a round count below 0 closed
    // it for good after the first use), one with an ability closed with the
    // figure of its round count (open where that is 0, but one closed to the
    // living), the others open.
    EveryEntryTaken,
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
// - an entry that entryIsShown leaves out has no line;
// - the figure of a closed entry is its round count as %d writes it when the
//   text is a whole decimal number (digits after an optional minus sign,
//   blanks around them; the value wraps to a 32-bit cell, as in the
//   compiler), otherwise one digit; an entry without an ability shows 0. A
//   negative count shows its value right after use and then one more below
//   it each round: those later, possibly wider figures are not counted;
// - the buffer holds the description's menuBufferCells - 1 bytes and
//   formatex stops there:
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

// AMX Mod X's UTIL_ShowMenu sends a menu in messages of this many bytes, each
// one string, and the client appends each to what it holds. The client's
// READ_STRING reads signed bytes and stops at -1 as at 0: a byte 0xFF ends
// its own piece, and the next piece is still appended.
inline constexpr int kMenuPieceBytes = 175;

// The client (cl_dll/menu.cpp) copies each run into a buffer of 80 bytes and
// draws at most this many of them.
inline constexpr int kMenuRunLimit = 79;

// What the client holds of a menu text: each piece up to its first 0xFF, the
// pieces joined, and of that the first kInGameMenuLimit bytes.
QByteArray inGameMenuClientText(QByteArrayView text);

// Of a menu text sent, how many bytes the client holds and the player can
// see as characters: all it holds (inGameMenuClientText), but where the
// kInGameMenuLimit cut falls inside a UTF-8 character, the character's first
// bytes are kept but cannot show as that character. What Counter-Strike's
// own client then draws is not known (nothing, or a stray mark), so those
// bytes are counted as not seen.
qsizetype inGameMenuSeenBytes(QByteArrayView text);

// The colours of the client's menu codes; white at the start of a menu.
enum class MenuColour { White, Grey, Yellow, Red };
struct MenuRgb {
    int red, green, blue;
};
// The client's own: \w 255,255,255; \d 100,100,100; \y 255,210,64; \r 210,24,0.
MenuRgb menuColourRgb(MenuColour colour);

// Whether the client draws a stretch of the text sent, or why not.
enum class MenuTextFate {
    Drawn,
    // Past the first kMenuRunLimit bytes of its run. Where that limit falls
    // inside a UTF-8 character, the whole character counts as not drawn, as
    // at the kInGameMenuLimit cut.
    PastRunLimit,
    // After a byte 0xFF in its piece; the 0xFF itself is in no run.
    PieceEnded,
    // Past what the client holds.
    PastCut,
};

// A stretch of text the client draws in one go: between two codes or line
// ends, in one colour. A run the client draws only in part is split where
// its fate changes, and a run that spans the end of a piece where the rest
// of the piece lies between.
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
    MenuTextFate fate = MenuTextFate::Drawn;

    bool operator==(const MenuTextRun&) const = default;
};

// The runs of a menu text as Half-Life's client (cl_dll/menu.cpp) reads
// it: \w, \d, \y and \r set the colour of what follows, across line ends
// too; \R right-aligns the rest of its line; a line end ends that; a
// backslash with any other byte, a line end included, is dropped with it; a
// final backslash is dropped. The client reads what it holds
// (inGameMenuClientText) in one go, runs that span the end of a piece
// included, and each run stops at kMenuRunLimit bytes. What it does not hold
// is read on as the player would have seen it, each run marked with why it
// is not drawn: the rest of a piece after 0xFF from the state reached before
// it (the client then goes on as if it were not there), and the text past
// the cut from the state reached there, so a code the cut splits is still a
// code. Linear in the text's bytes, at most the menu buffer's cells.
QList<MenuTextRun> menuTextRuns(QByteArrayView text);

// One menu as the player gets it: the bytes sent, how many are seen, and the
// runs drawn.
struct InGameMenu {
    QByteArray text;
    // What the client holds: inGameMenuClientText.
    QByteArray clientText;
    qsizetype seenBytes = 0;
    QList<MenuTextRun> runs;
};
InGameMenu inGameMenu(const MenuDefinition& definition, InGameMenuState state);

// The menu's lines as the player reads them, left to right, without the
// codes. seenLines are the lines the client draws, blank ones too. On a
// line, the text on the left comes first; then each \R's runs, which the
// client lays from the middle leftwards, so they read in reverse of their
// order in the text, with a blank where two of them meet without one, as
// they were not typed side by side. Every \R's runs end at the middle, so
// the runs of two \R overlap: the one that reaches further left reads
// first, the others as " (поверх: ...)". `width` gives a text's width on
// the screen; by default its count of UTF-16 units stands in.
//
// unseenLines are what is not drawn, stretch by stretch (undrawnStretches),
// each read in the same way; a stretch that continues a drawn line starts
// with "…".
struct InGameMenuReading {
    QStringList seenLines;
    QStringList unseenLines;
};
InGameMenuReading inGameMenuReading(const QList<MenuTextRun>& runs,
                                    const std::function<qreal(QStringView)>& width = {});

// What the client does not draw of a menu, one stretch as the text holds it:
// the runs of one fate in a row (a run's part past kMenuRunLimit bytes, the
// rest of a piece after 0xFF, the text past the cut).
struct UndrawnStretch {
    MenuTextFate fate = MenuTextFate::PastCut;
    // It starts on a line the client draws text on, so it is read and shown
    // after "…".
    bool continuesADrawnLine = false;
    // Its runs as the client would draw them on lines of their own: Drawn,
    // and where a line of the stretch starts with \R text, that run from the
    // middle.
    QList<MenuTextRun> runs;

    bool operator==(const UndrawnStretch&) const = default;
};
QList<UndrawnStretch> undrawnStretches(const QList<MenuTextRun>& runs);

// What the client loses of one text of the menu, the title or a label, read
// on its own line in either state, wherever the line falls in the menu.
struct InGameTextLoss {
    // How many of the text's characters the client draws before the first
    // it does not draw because that character's run passes kMenuRunLimit
    // bytes; of the two states, the one that draws fewer. -1 when it draws
    // them all (a blank after the text may still be lost).
    int charactersBeforeRunLimit = -1;
    // The text sends a byte 0xFF, which ends its piece of the menu.
    bool sendsPieceEnd = false;
};
// `entry` is 0 for the title, 1..9 for that entry's label.
InGameTextLoss inGameTextLoss(const MenuDefinition& definition, int entry);
