#include "source_file_writer.h"

#include "writer_io.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr QStringView kExtension = u".sma";

QString expandedPath(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

// The system's reason reads as the end of our own sentence.
QString reasonText(QString reason)
{
    while (!reason.isEmpty() && (reason.back().isSpace() || reason.back() == u'.'))
        reason.chop(1);
    return reason;
}

bool writeAll(WriterIo& io, WriterIo::Handle handle, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        qint64 written = 0;
        if (io.write(handle, data, left, written) != 0 || written <= 0 || written > left)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

[[noreturn]] void throwCannotCreate(const QString& path, const QString& reason)
{
    throw SourceFileError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(expandedPath(path), reasonText(reason)));
}

} // namespace

void savePluginSource(const SourceBuffer& lines, const QString& path)
{
    savePluginSource(lines, path, systemWriterIo());
}

void savePluginSource(const SourceBuffer& lines, const QString& path, WriterIo& io)
{
    // Saving over a link replaces the file it points to, not the link.
    const QFileInfo given(path);
    QString target = path;
    if (given.isSymLink())
        target = given.exists() ? given.canonicalFilePath() : given.symLinkTarget();
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && !targetInfo.isDir() && !targetInfo.isWritable())
        throwCannotCreate(path, io.errorText(accessDeniedError()));

    // The new file is written beside the old one under a short name of its
    // own, and takes its place only once every byte is on the disk: a save
    // that fails at any step leaves the old file as it was.
    QString temporary;
    WriterIo::Handle handle{};
    if (const int error = io.createTemporary(targetInfo.absolutePath(), target, temporary, handle))
        throwCannotCreate(path, io.errorText(error));

    bool written = true;
    QByteArray chunk;
    for (qsizetype i = 0; written && i < lines.size(); ++i) {
        appendPluginSourceLineBytes(chunk, lines[i]);
        chunk.append("\r\n", 2);
        if (chunk.size() >= kPluginSourceChunkBytes || i + 1 == lines.size()) {
            written = writeAll(io, handle, chunk);
            chunk.resize(0);
        }
    }
    written = written && io.sync(handle) == 0;
    // Closing can be where a write error first shows (on network file
    // systems), so it counts like one.
    written = io.close(handle) == 0 && written;
    if (!written) {
        io.remove(temporary);
        throw SourceFileError(QStringLiteral("Stream write error"));
    }
    if (const int error = io.replace(temporary, target)) {
        io.remove(temporary);
        throwCannotCreate(path, io.errorText(error));
    }
}

QString pluginSourcePath(const QString& chosenName, int filterIndex)
{
    if (filterIndex != 1 || chosenName.endsWith(kExtension, Qt::CaseInsensitive))
        return chosenName;
    return chosenName + kExtension.toString();
}
