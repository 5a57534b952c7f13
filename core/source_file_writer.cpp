#include "source_file_writer.h"

#include "pawn_text.h"
#include "writer_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

constexpr QStringView kExtension = u".sma";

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

// Hands the file bytes of `lines` (UTF-8, CR LF after each) to `take` in
// chunks of about kPluginSourceChunkBytes; false as soon as `take` is.
bool forEachChunk(const SourceBuffer& lines, const std::function<bool(const QByteArray&)>& take)
{
    QByteArray chunk;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        appendPluginSourceLineBytes(chunk, lines[i]);
        chunk.append("\r\n", 2);
        if (chunk.size() >= kPluginSourceChunkBytes || i + 1 == lines.size()) {
            if (!take(chunk))
                return false;
            chunk.resize(0);
        }
    }
    return true;
}

QString cannotCreateText(const QString& path, int error)
{
    return QStringLiteral("Cannot create file \"%1\". %2")
        .arg(fileErrorPath(path), fileErrorReason(systemErrorText(error)));
}

// A save that failed after its temporary file was made removes that file,
// and says so when it cannot: the user is to learn of a file left behind.
[[noreturn]] void removeAndThrow(WriterIo& io, const QString& temporary, QString message)
{
    if (const int error = io.remove(temporary)) {
        message += QStringLiteral(". The temporary file \"%1\" is left behind, as it could not be removed: %2")
                       .arg(fileErrorPath(temporary), fileErrorReason(systemErrorText(error)));
    }
    throw SourceFileError(message);
}

// Saving over a link replaces the file at the end of its chain of links, made
// there if it is missing, as QSaveFile does; a chain that never ends (a
// cycle) gives way to a file in the link's own place.
QString linkChainEnd(const QString& path)
{
    constexpr int kMostLinks = 128;
    QFileInfo info(path);
    for (int links = 0; links < kMostLinks && info.isSymLink(); ++links)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// The finished file `temporary` takes the place of `target` (`path` at the
// end of its links); a failure removes it and throws, leaving the old file
// where it was or saying where it is kept.
void replaceTarget(WriterIo& io, const QString& temporary, const QString& target, const QString& path)
{
    const WriterIo::Replacement replacement = io.replace(temporary, target);
    if (replacement.error) {
        QString message = cannotCreateText(path, replacement.error);
        // The old file was moved aside and the new one could not take its
        // place: it goes back, or the admin learns where it is.
        if (!replacement.backup.isEmpty() && io.move(replacement.backup, target) != 0)
            message += QStringLiteral(". The previous file is kept as \"%1\"").arg(fileErrorPath(replacement.backup));
        removeAndThrow(io, temporary, message);
    }
    if (replacement.backup.isEmpty())
        return;
    if (const int error = io.remove(replacement.backup)) {
        throw SourceFileError(QStringLiteral("The file \"%1\" is saved. The previous file \"%2\" is left behind, as "
                                             "it could not be removed: %3")
                                  .arg(fileErrorPath(path), fileErrorPath(replacement.backup),
                                       fileErrorReason(systemErrorText(error))),
                              SourceFileError::Saved);
    }
}

// `writeBody` writes the file's bytes through the handle, false on an error.
FinishedFile writeFinished(const QString& path, WriterIo& io, const std::function<bool(WriterIo::Handle)>& writeBody)
{
    const QString target = linkChainEnd(path);
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && !targetInfo.isDir() && !targetInfo.isWritable())
        throw SourceFileError(cannotCreateText(path, accessDeniedError()));

    // The new file is written beside the old one under a short name of its
    // own, and takes its place only once every byte is on the disk: a save
    // that fails at any step leaves the old file as it was.
    const WriterIo::Temporary temporary = io.createTemporary(targetInfo.absolutePath(), target);
    if (temporary.error)
        throw SourceFileError(cannotCreateText(path, temporary.error));

    const int rightsError = io.keepAccessRights(temporary.handle, target);
    bool written = rightsError == 0 && writeBody(temporary.handle);
    written = written && io.sync(temporary.handle) == 0;
    // Closing can be where a write error first shows (on network file
    // systems), so it counts like one.
    written = io.close(temporary.handle) == 0 && written;
    if (rightsError)
        removeAndThrow(io, temporary.path, cannotCreateText(path, rightsError));
    if (!written)
        removeAndThrow(io, temporary.path, QStringLiteral("Stream write error"));
    return {temporary.path, target, path};
}

} // namespace

QString fileErrorPath(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QString fileErrorReason(QString reason)
{
    while (!reason.isEmpty() && (reason.back().isSpace() || reason.back() == u'.'))
        reason.chop(1);
    return reason;
}

void savePluginSource(const SourceBuffer& lines, const QString& path)
{
    savePluginSource(lines, path, systemWriterIo());
}

void savePluginSource(const SourceBuffer& lines, const QString& path, WriterIo& io)
{
    const FinishedFile file = writeFinished(path, io, [&lines, &io](WriterIo::Handle handle) {
        return forEachChunk(lines, [&io, handle](const QByteArray& chunk) { return writeAll(io, handle, chunk); });
    });
    putInPlace(file, io);
}

bool holdsPluginSource(const QString& path, const SourceBuffer& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Compared a chunk at a time, as a save writes it, so that a huge plugin
    // is never held twice.
    return forEachChunk(lines,
                        [&file](const QByteArray& expected) {
                            return file.pos() + expected.size() <= file.size() && file.read(expected.size()) == expected;
                        }) &&
           file.atEnd();
}

FinishedFile writeFinishedFile(const QByteArray& bytes, const QString& path, WriterIo& io)
{
    return writeFinished(path, io, [&bytes, &io](WriterIo::Handle handle) { return writeAll(io, handle, bytes); });
}

void putInPlace(const FinishedFile& file, WriterIo& io)
{
    replaceTarget(io, file.temporary, file.target, file.path);
}

void discard(const FinishedFile& file, WriterIo& io)
{
    io.remove(file.temporary);
}

void replaceWithFinishedFile(const QString& from, const QString& to, WriterIo& io)
{
    replaceTarget(io, from, linkChainEnd(to), to);
}

QString pluginSourcePath(const QString& chosenName, int filterIndex)
{
    if (filterIndex != 1 || chosenName.endsWith(kExtension, Qt::CaseInsensitive))
        return chosenName;
    return chosenName + kExtension.toString();
}
