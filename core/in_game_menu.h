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
// - each text is escaped by pawnStringText and read as the Pawn compiler
//   reads a literal: an escape is one cell (^n, ^^, ^x41;, ^65), a BEL
//   (U+0007) is dropped, every other character is its UTF-8 bytes (an
//   unpaired surrogate as U+FFFD), one cell each; a cell above 0xFF is still
//   one byte, the one the server cuts it to;
// - formatex turns "%%" into one '%'; a cell 0 (^0, ^x0;) ends that formatex
//   call's text, so the rest of that line is not sent;
// - the figure is the entry's round count as %d writes it when the text is a
//   whole decimal number (digits after an optional minus sign, blanks around
//   them; the value wraps to a 32-bit cell, as in the compiler), otherwise
//   one digit; an entry without an ability shows 0. A negative count shows
//   its value right after use and then one more below it each round: those
//   later, possibly wider figures are not counted;
// - the plugin's buffer holds 1023 bytes and formatex stops there: the count
//   never passes 1023, and where a call fills the buffer in the middle of a
//   UTF-8 character, formatex drops that character's bytes, as the server's
//   own formatex does.
// A '%' that a numeric escape spells (^37, ^x25;) starts a formatex directive
// in the game; it is counted as one plain '%'.
int inGameMenuBytes(const MenuDefinition& definition);
