#pragma once

#include "menu_definition.h"

// The Half-Life client keeps this many bytes of a menu's text (its buffer
// holds 512, the terminator included) and drops the rest.
inline constexpr int kInGameMenuLimit = 511;

// The length in bytes of the longest menu text the generated plugin sends a
// player: every entry in its unavailable form ("\rN.\d<label> \rЖдите <figure>
// раунд(ов)", "раунд" for entry 1), which a VIP who has used every ability
// entry and then dies sees. Linear in the texts; nothing of the plugin is generated.
//
// The count follows the plugin's own path, so it is what the server sends,
// byte for byte:
// - each format literal of adminmenu() (kMenuTitleFormat and the others),
//   with the texts escaped by pawnStringText, is read as the Pawn compiler
//   reads it from the saved file: an escape is one cell (^n, ^^, ^x41;, ^65),
//   a BEL is dropped, every other byte is one cell; the server cuts each
//   cell to its low byte;
// - formatex turns "%%" into one '%'; a cell 0 (^0, ^x0;) ends that call's
//   format, so the rest of that line is not sent;
// - the figure is the entry's round count as %d writes it when the text is a
//   whole decimal number (digits after an optional minus sign, blanks around
//   them; the value wraps to a 32-bit cell, as in the compiler), otherwise
//   one digit; an entry without an ability shows 0. A negative count shows
//   its value right after use and then one more below it each round: those
//   later, possibly wider figures are not counted;
// - the buffer holds kMenuBufferCells - 1 bytes and formatex stops there:
//   where a call fills it in the middle of a UTF-8 character, formatex drops
//   that character's bytes, as the server's own formatex does;
// - show_menu reads the text up to its first zero byte, so a cell that is a
//   multiple of 256 (^256, ^x100;) ends the menu there.
// A '%' that a numeric escape spells (^37, ^x25;) starts a formatex directive
// in the game; it is counted as one plain '%'.
int inGameMenuBytes(const MenuDefinition& definition);
