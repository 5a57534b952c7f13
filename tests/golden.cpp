/*
 * Compares test output with stored golden files and reports differences as line diffs.
 * expectMatchesGolden reads the file under VIPMENU_GOLDEN_DIR, and expectSameLines joins string
 * lists with line feeds; both hand mismatches to lineDiff. lineDiff fills a
 * longest-common-subsequence table and walks it to mark each line as kept, removed or added. It
 * then prints only the rows within three of a change.
 */
#include "golden.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QList>

#include <algorithm>
#include <vector>

namespace {

QString visible(const QByteArray& line)
{
    QString text = QString::fromUtf8(line);
    text.replace(QStringLiteral("\t"), QStringLiteral("\\t")).replace(QStringLiteral("\r"), QStringLiteral("\\r"));
    return text;
}

// A trailing stretch with no line end is kept, tagged "(no line end)", so a missing final line end
// shows in the diff. Text that ends on a line end gives no empty last line: "a\r\nb" split at
// "\r\n" gives "a" and "b  (no line end)".
QList<QByteArray> splitLines(const QByteArray& text, const QByteArray& lineEnd)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(lineEnd); at >= 0; at = text.indexOf(lineEnd, from)) {
        lines.append(text.mid(from, at - from));
        from = at + lineEnd.size();
    }
    if (from < text.size())
        lines.append(text.mid(from) + "  (no line end)");
    return lines;
}

} // namespace

QString lineDiff(const QByteArray& expected, const QByteArray& actual, const QByteArray& lineEnd)
{
    const QList<QByteArray> a = splitLines(expected, lineEnd);
    const QList<QByteArray> b = splitLines(actual, lineEnd);
    const qsizetype n = a.size(), m = b.size();
    // lcs[i][j]: length of the longest common run of a[i..] and b[j..].
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    // Filled from the end, so each cell reads neighbours below and to the right that are already
    // computed; the table holds (n+1)×(m+1) ints.
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);

    struct Row {
        char mark;
        qsizetype line; // 1-based, in the file the mark refers to
        QByteArray text;
    };
    std::vector<Row> rows;
    qsizetype i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            rows.push_back({' ', i + 1, a[i]});
            ++i, ++j;
        } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
            rows.push_back({'-', i + 1, a[i]});
            ++i;
        } else {
            rows.push_back({'+', j + 1, b[j]});
            ++j;
        }
    }

    constexpr qsizetype kContext = 3;
    QString diff = QStringLiteral("--- expected\n+++ actual\n");
    qsizetype lastShown = -1;
    // A row prints when any row within kContext of it is a change. A gap since the last printed
    // row opens a new hunk, headed by that row's line number; lastShown starting at -1 means the
    // first printed row always gets a header.
    for (qsizetype r = 0; r < qsizetype(rows.size()); ++r) {
        const auto changedNear = [&] {
            for (qsizetype k = std::max<qsizetype>(0, r - kContext);
                 k <= std::min<qsizetype>(rows.size() - 1, r + kContext); ++k)
                if (rows[k].mark != ' ')
                    return true;
            return false;
        };
        if (!changedNear())
            continue;
        if (lastShown != r - 1)
            diff += QStringLiteral("@@ line %1 @@\n").arg(rows[r].line);
        diff += QChar::fromLatin1(rows[r].mark) + visible(rows[r].text) + u'\n';
        lastShown = r;
    }
    return diff;
}

QString goldenFilePath(const QString& fileName)
{
    return QStringLiteral(VIPMENU_GOLDEN_DIR "/") + fileName;
}

QStringList goldenFolderFiles()
{
    return QDir(QStringLiteral(VIPMENU_GOLDEN_DIR)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void expectMatchesGolden(const QByteArray& actual, const QString& name)
{
    const QString path = goldenFilePath(name);
    QFile file(path);
    // An update run overwrites the file and returns without comparing, so it passes whatever the
    // output is.
    if (qEnvironmentVariableIntValue("UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(actual);
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly))
        << "missing golden file " << path.toStdString() << " (UPDATE_GOLDEN=1 writes it)";
    const QByteArray expected = file.readAll();
    // Golden files are split at CR LF, the line end that pluginFileBytes gives plugin files.
    if (expected != actual)
        ADD_FAILURE() << "output differs from " << path.toStdString()
                      << " (UPDATE_GOLDEN=1 rewrites it if the change is intended)\n"
                      << lineDiff(expected, actual, "\r\n").toStdString();
}

void expectSameLines(const QStringList& expected, const QStringList& actual)
{
    // A final line feed is appended to both joins so the last line is not tagged "(no line end)".
    if (expected != actual)
        ADD_FAILURE() << "lines differ\n"
                      << lineDiff(expected.join(u'\n').toUtf8() + '\n', actual.join(u'\n').toUtf8() + '\n', "\n")
                             .toStdString();
}
