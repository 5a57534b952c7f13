#include "pawn_literals.h"

PawnLineEnd pawnLineEnd(QStringView line)
{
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
            if (c == u'^')
                ++i;
            else if (c == u'"')
                state = PawnLineEnd::Code;
            break;
        case PawnLineEnd::InBlockComment:
            if (c == u'*' && next == u'/') {
                state = PawnLineEnd::Code;
                ++i;
            }
            break;
        }
    }
    return state;
}
