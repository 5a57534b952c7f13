#pragma once

#include "menu_definition.h"

#include <QByteArray>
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

// One line as the saved file holds it and the compiler reads it, without its
// line end: UTF-8, an unpaired surrogate as U+FFFD, so the bytes are always
// valid UTF-8. The append form lets the writer fill its chunk in place.
void appendPluginSourceLineBytes(QByteArray& bytes, QStringView line);
QByteArray pluginSourceLineBytes(QStringView line);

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

// The escapes of a Pawn string literal that are one character after the '^',
// with the character each stands for. The others are 'x' with hexadecimal
// digits and a decimal digit with more of them, each with an optional ';'.
// After any other character the compiler stops with error 027.
struct PawnEscape {
    char16_t letter;
    char16_t value;
};
inline constexpr PawnEscape kPawnCharacterEscapes[] = {
    {u'^', u'^'},  {u'"', u'"'},   {u'\'', u'\''},  {u'%', u'%'},  {u'a', u'\a'}, {u'b', u'\b'},
    {u'e', u'\x1b'}, {u'f', u'\f'}, {u'n', u'\n'}, {u'r', u'\r'}, {u't', u'\t'}, {u'v', u'\v'},
};

// Whether the compiler reads a '^' before `c` as the start of an escape.
bool startsPawnEscape(QChar c);

// A round count as the compilers read it in its `#define ITEMn` line:
// without the blanks around it, every character up to the space being one.
QStringView withoutPawnBlanks(QStringView rounds);
// The cell the compilers make of a decimal number (`digits` all '0'..'9',
// negated when `negative`): its low 32 bits.
qint32 pawnDecimalCell(QStringView digits, bool negative);

enum class PawnLiteral {
    Plain,
    // Passed to formatex as its format, where '%' starts a directive.
    FormatString,
};

// Typed text made into the inside of one Pawn string literal (between its
// quotes) that shows what was typed. A '^' that starts an escape
// (startsPawnEscape) is the user's own escape and is kept; any other '^', one
// that ends the text or stands before a line break included, becomes "^^".
// In a format string a user's "^%" becomes "%%", as does a bare '%'. A '"'
// becomes ^", line breaks become ^n and ^r, since one source line cannot hold
// them, and a NUL is left out. Everything else, menu colour codes like \r and
// \y included, is kept.
QString pawnStringText(QStringView typed, PawnLiteral kind);
