#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Compares bytes with tests/golden/<name>; on a mismatch the failure shows a
// line diff. With UPDATE_GOLDEN=1 in the environment the golden file is
// rewritten instead, for a change of output that is intended.
void expectMatchesGolden(const QByteArray& actual, const QString& name);

// tests/golden/<fileName>.
QString goldenFilePath(const QString& fileName);
// The names of the files in tests/golden/, sorted.
QStringList goldenFolderFiles();

// Compares two lists of lines; on a mismatch the failure shows a line diff.
void expectSameLines(const QStringList& expected, const QStringList& actual);

// Line diff of two texts split at `lineEnd`, in unified form with three lines
// of context; tabs and carriage returns are shown as \t and \r.
QString lineDiff(const QByteArray& expected, const QByteArray& actual, const QByteArray& lineEnd);
