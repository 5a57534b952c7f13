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
// every line ends outside string literals and comments.
SourceBuffer generatePluginSource(const MenuDefinition& definition);

enum class PawnLiteral {
    Plain,
    // Passed to formatex as its format, where '%' starts a directive.
    FormatString,
};

// Typed text made into the inside of one Pawn string literal (between its
// quotes) that shows what was typed. A '^' followed by a character is the
// user's own escape and is kept; a '"' and a trailing '^' are escaped; line
// breaks become ^n and ^r, since one source line cannot hold them; in a
// format string '%' becomes "%%". Everything else, menu colour codes like
// \r and \y included, is kept.
QString pawnStringText(QStringView typed, PawnLiteral kind);
