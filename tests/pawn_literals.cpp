#include "pawn_literals.h"

#include "pawn_text.h"

PawnLineEnd pawnLineEnd(QStringView line)
{
    const qsizetype end = line.indexOf(QChar(u'\0'));
    if (end >= 0)
        line = line.first(end);
    PawnLineEnd state = PawnLineEnd::Code;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        const QChar next = i + 1 < line.size() ? line[i + 1] : QChar();
        switch (state) {
        case PawnLineEnd::Code:
            if (c == u'"') {
                state = PawnLineEnd::InStringLiteral;
            } else if (c == u'/' && next == u'/') {
                return PawnLineEnd::Code;
            } else if (c == u'/' && next == u'*') {
                state = PawnLineEnd::InBlockComment;
                ++i; // "/*/" opens a comment without closing it
            }
            break;
        case PawnLineEnd::InStringLiteral:
            if (c == u'^') {
                if (i + 1 < line.size() && !startsPawnEscape(next))
                    return PawnLineEnd::UnknownEscape;
                ++i; // the digits of ^x41 and ^65 are ordinary characters
            } else if (c == u'"') {
                state = PawnLineEnd::Code;
            }
            break;
        case PawnLineEnd::InBlockComment:
            if (c == u'*' && next == u'/') {
                state = PawnLineEnd::Code;
                ++i;
            }
            break;
        case PawnLineEnd::UnknownEscape:
            Q_UNREACHABLE(); // returned as soon as it is found
        }
    }
    return state;
}
