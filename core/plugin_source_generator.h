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

// The in-game menu as the plugin's adminmenu() builds it: `static
// menu[kMenuBufferCells]`, filled by one formatex call a line, whose formats
// are these literals (the text between the quotes). $title$ and $label$ stand
// for the texts as pawnStringText makes them for a format string, $n$ for the
// entry's number and $roundWord$ for menuRoundWord's. An entry the player
// cannot use shows its rounds left, the %d.
inline constexpr int kMenuBufferCells = 1024;
inline constexpr QStringView kMenuTitleFormat = u"$title$^n^n";
inline constexpr QStringView kMenuEntryFormat = uR"(\r$n$.\w$label$^n)";
inline constexpr QStringView kMenuUnavailableEntryFormat = uR"(\r$n$.\d$label$ \rЖдите %d $roundWord$^n)";
inline constexpr QStringView kMenuExitFormat = uR"(\r0.\yВыход)";

// "раунд" after the first entry's figure, "раунд(ов)" after the others'.
QStringView menuRoundWord(int entryIndex);
