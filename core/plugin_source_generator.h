#pragma once

#include "menu_definition.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// Lines of plugin source in order, without line terminators: what the
// generator returns, the window holds, and the writer stores.
using SourceBuffer = QStringList;

// The complete AMX Mod X plugin (Pawn) for the menu. Pure: the same
// definition always gives the same lines; it never fails. Whatever the texts,
// every line ends outside string literals and comments, holds no NUL, and
// has no escape in a literal that the compiler does not know.
SourceBuffer generatePluginSource(const MenuDefinition& definition);

enum class PawnLiteral {
    Plain,
    // Passed to formatex as its format, where '%' starts a directive.
    FormatString,
};

// Typed text made into the inside of one Pawn string literal (between its
// quotes) that shows what was typed. A '^' followed by a character the
// compiler reads as an escape (^ " ' % a b e f n r t v, x and a hexadecimal
// code, a digit and a decimal code) is the user's own escape and is kept; any
// other '^', one that ends the text or stands before a line break included,
// becomes "^^". In a format string a user's "^%" becomes "%%", as does a bare
// '%'. A '"' becomes ^", line breaks become ^n and ^r, since one source line
// cannot hold them, and a NUL is left out. Everything else, menu colour codes
// like \r and \y included, is kept.
QString pawnStringText(QStringView typed, PawnLiteral kind);
