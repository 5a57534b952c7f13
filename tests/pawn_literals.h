#pragma once

#include <QStringView>

// How a line of AMX Mod X Pawn source ends when the compiler reads it on its
// own. It reads each line as a C string, so a NUL ends the line. A '"' opens
// and closes a string literal, inside which '^' starts an escape: "^^" is a
// caret, "^"" a quote, and ^' ^% ^a ^b ^e ^f ^n ^r ^t ^v, ^x with hexadecimal
// digits and ^ with decimal digits are the others (a backslash is ordinary).
// Outside literals "//" comments out the rest of the line and "/*" opens a
// comment that "*/" closes. A line that does not end in Code runs on into the
// next.
enum class PawnLineEnd {
    Code,
    InStringLiteral,
    InBlockComment,
    // A '^' in a literal before a character that starts no escape: the
    // compiler stops there with error 027.
    UnknownEscape,
};

PawnLineEnd pawnLineEnd(QStringView line);
