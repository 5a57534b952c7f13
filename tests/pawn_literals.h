#pragma once

#include <QStringView>

// How a line of AMX Mod X Pawn source ends when it is read on its own. A '"'
// opens and closes a string literal, inside which '^' escapes the character
// after it ("^"" is a quote, "^^" a caret; a backslash is ordinary). Outside
// literals "//" comments out the rest of the line and "/*" opens a comment
// that "*/" closes. A line that does not end in Code runs on into the next.
enum class PawnLineEnd {
    Code,
    InStringLiteral,
    InBlockComment,
};

PawnLineEnd pawnLineEnd(QStringView line);
