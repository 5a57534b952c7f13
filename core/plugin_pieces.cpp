/*
 * Expands named pieces in template text. composedText replaces each $name$ that names an entry of
 * the piece table with that piece's text, expanded again in turn, and leaves every other $...$
 * hole as written. pieceLines splits each text into template lines and composes each line.
 */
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
    // Static, because the table holds a QStringView of this text, which must live as long as the
    // table.
    static const QString text = QString::number(kMenuBufferCells);
    return text;
}

const std::array<Piece, 12>& pieces()
{
    static const std::array<Piece, 12> table = {{
        {u"menuCells", menuCellsText()},
        {u"titleFormat", kTitleFormat},
        {u"openEntry", kOpenEntryFormat},
        {u"closedLabel", kClosedLabelFormat},
        {u"closedEntry", kClosedEntryFormat},
        {u"fromRoundEntry", kFromRoundEntryFormat},
        {u"takenEntry", kTakenEntryFormat},
        {u"exitFormat", kExitFormat},
        {u"cooldownOrNoFlag", kCooldownOrNoFlag},
        {u"noFlag", kNoFlag},
        {u"usedUp", kUsedUpTest},
        {u"beforeRound", kBeforeRoundTest},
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

QString composedText(QStringView text, QStringView name, QStringView instead)
{
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    qsizetype open = text.indexOf(u'$');
    while (open >= 0) {
        const qsizetype close = text.indexOf(u'$', open + 1);
        if (close < 0)
            break;
        // In "$n$.$titleFormat$" the name "n" is no piece, so the scan resumes after its closing
        // '$' and next finds "titleFormat".
        const QStringView named = text.sliced(open + 1, close - open - 1);
        if (const Piece* piece = pieceOfName(named)) {
            result += text.sliced(from, open - from);
            // The same name and instead are passed down, so a piece reached through another is
            // replaced too. For example, kClosedTest with name "noFlag" and instead "false"
            // composes to "blockset[id][$n$] || false || !is_user_alive(id)".
            result += composedText(!name.isEmpty() && named == name ? instead : piece->text, name, instead);
            from = close + 1;
        }
        // A hole's name is kept, and its closing '$' opens nothing.
        open = text.indexOf(u'$', close + 1);
    }
    // Text after the last replaced piece, including an unmatched '$', is copied unchanged.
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
