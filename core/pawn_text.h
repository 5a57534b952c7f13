#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// What the program knows of Pawn source text as the AMX Mod X compilers
// (1.8.2, 1.9 and 1.10) and the server read it: the escapes of a string
// literal, typed text made into a literal, the cells the compiler stores for
// one, a source line's bytes, and a round count's value. The generator, the
// in-game count and the warnings all read these facts here, so they never
// disagree on what a text means.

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

// The inverse: a typed text that pawnStringText makes into exactly `inside`,
// or nothing when no text becomes it (a bare '"', a line break, a NUL, a '^'
// that starts no escape and, in a format string, a lone '%' or a "^%").
// pawnStringText is not one-to-one: "^" and "^^" both give "^^", a '"' and
// "^\"" both give "^\"", a line break and "^n" both give "^n", and in a
// format string "%" and "^%" both give "%%". Of those this gives the one that
// reads as the game shows it: a '"' for "^\"", a lone '^' for a "^^" that
// no escape letter follows, and a '%' for "%%"; every other escape ("^n",
// "^^n", "^x41;") is kept as it stands, since a field cannot hold the
// character it makes or would read it as another escape.
std::optional<QString> pawnTypedText(QStringView inside, PawnLiteral kind);

// The size of the longest start of `inside`, the inside of a literal as
// pawnStringText writes it, whose UTF-8 bytes (pluginSourceLineBytes) are at
// most `mostBytes` and that ends between two whole pieces of it: a
// character (a surrogate pair is one), an escape with all that the compiler
// reads into it ("^n", "^x41;", "^65"), a backslash and the character after
// it, which the client reads together (a colour code, "\\y"), and in a
// format string a "%%". So the start is a literal of its own, and shows
// what the whole does up to there.
qsizetype pawnLiteralCut(QStringView inside, PawnLiteral kind, qsizetype mostBytes);

// One line as the saved file holds it and the compiler reads it, without its
// line end: UTF-8, an unpaired surrogate as U+FFFD, so the bytes are always
// valid UTF-8. The append form lets the writer fill its chunk in place.
void appendPluginSourceLineBytes(QByteArray& bytes, QStringView line);
QByteArray pluginSourceLineBytes(QStringView line);

// A Pawn cell: 32 bits, arithmetic wrapping as on the compiler's and the
// server's machines.
using PawnCell = std::uint32_t;

// The cells the compiler stores for a string literal, one at a time, read
// from the inside of the literal as the saved file holds it (UTF-8, see
// pluginSourceLineBytes): an escape is one cell (^n, ^^, ^x41;, ^65), every
// other byte is one cell, and a BEL, where the compiler joined continued
// lines, is skipped. A '^' that starts no escape, which the compiler refuses,
// is read as itself. Reading stops wherever the caller stops asking, so a
// megabyte literal costs only what is read of it.
class PawnLiteralCells {
public:
    explicit PawnLiteralCells(QByteArrayView source) : source_(source) {}

    // The next cell, or nothing past the end.
    std::optional<PawnCell> next();

private:
    PawnCell escaped();

    QByteArrayView source_;
    qsizetype at_ = 0;
};

// Blanks as the compiler skips them around a token: every character up to
// the space.
bool isPawnBlank(QChar c);
QStringView withoutPawnBlanks(QStringView text);

// A round count as the compilers read it where the plugin uses it, in
// `blockset[id][n]=ITEMn` after the `#define ITEMn` that holds it.
struct PawnRoundCount {
    enum class Form {
        // Nothing but blanks: the assignment takes its value from the next
        // line, "adminmenu(id)", which returns nothing, so the cell is 0.
        Empty,
        // Decimal digits, with a minus and blanks before them if any.
        Whole,
        // Digits, a point and digits: a float, whose bits the cooldown
        // takes; the compilers warn of the tag mismatch.
        Float,
        // Two whole numbers and a comma between them: the comma operator,
        // so the cooldown takes the first; the compilers warn that the second
        // has no effect.
        Comma,
        // Anything else: no number the compilers read as such.
        Other,
    };
    Form form = Form::Other;
    // What the cooldown is set to, for Whole, Float and Comma; 0 otherwise.
    qint32 cell = 0;
    // Whole and Comma: the digits are past the largest cell, so the cell
    // holds their low 32 bits.
    bool wraps = false;
};
PawnRoundCount readPawnRoundCount(QStringView rounds);
