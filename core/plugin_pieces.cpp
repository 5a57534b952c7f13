#include "plugin_pieces.h"

#include "plugin_description.h"

#include <array>

namespace {

struct Piece {
    QStringView name;
    QStringView text;
};

const QString& menuCellsText()
{
    static const QString text = QString::number(kMenuBufferCells);
    return text;
}

const std::array<Piece, 6>& pieces()
{
    static const std::array<Piece, 6> table = {{
        {u"menuCells", menuCellsText()},
        {u"titleFormat", kTitleFormat},
        {u"openEntry", kOpenEntryFormat},
        {u"closedEntry", kClosedEntryFormat},
        {u"exitFormat", kExitFormat},
        {u"cooldownOrNoFlag", kCooldownOrNoFlag},
    }};
    return table;
}

const Piece* pieceOfName(QStringView name)
{
    for (const Piece& piece : pieces())
        if (piece.name == name)
            return &piece;
    return nullptr;
}

} // namespace

QString composedText(QStringView text)
{
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    qsizetype open = text.indexOf(u'$');
    while (open >= 0) {
        const qsizetype close = text.indexOf(u'$', open + 1);
        if (close < 0)
            break;
        if (const Piece* piece = pieceOfName(text.sliced(open + 1, close - open - 1))) {
            result += text.sliced(from, open - from);
            result += composedText(piece->text);
            from = close + 1;
        }
        // A hole's name is kept, and its closing '$' opens nothing.
        open = text.indexOf(u'$', close + 1);
    }
    result += text.sliced(from);
    return result;
}

QStringList pieceLines(std::initializer_list<QStringView> texts)
{
    QStringList lines;
    for (QStringView text : texts)
        for (const QString& line : templateLines(text))
            lines.append(composedText(line));
    return lines;
}
