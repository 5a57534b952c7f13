/*
 * Reads, writes and lists files for tests, and builds the bytes a saved plugin should hold: each
 * line converted by pluginSourceLineBytes and ended with CR LF.
 */
#include "files.h"

#include "pawn_text.h"
#include "source_file_writer.h"
#include "writer_io.h"

#include <QDir>
#include <QFile>

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFileContents(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The write counts as failed unless the file opens, every byte is written and the flush
    // succeeds, so a short write returns false.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QByteArray pluginFileBytes(const SourceBuffer& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += pluginSourceLineBytes(line) + "\r\n";
    return bytes;
}

QByteArray designFileBytes(const SourceBuffer& lines)
{
    return "\xEF\xBB\xBF" + pluginFileBytes(lines);
}

QString reasonAsShown(int error)
{
    QString text = systemErrorText(error);
    // Strips blanks and periods from the end one character at a time, so "No such file.\r\n"
    // becomes "No such file"; an empty text stays empty.
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == u'.'))
        text.chop(1);
    return text;
}
