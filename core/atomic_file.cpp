#include "atomic_file.h"

#include "writer_io.h"

#include <QFileInfo>

namespace {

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

QString cannotCreate(const QString& path, int error)
{
    return cannotCreateFileMessage(path, systemErrorText(error));
}

// Removes the temporary file of a save that failed; empty when it is gone,
// else the sentence that tells the user of the file left behind.
QString removeTemporary(WriterIo& io, const QString& temporary)
{
    if (const int error = io.remove(temporary)) {
        return QStringLiteral(". The temporary file \"%1\" is left behind, as it could not be removed: %2")
            .arg(fileErrorPath(temporary), fileErrorReason(systemErrorText(error)));
    }
    return {};
}

[[noreturn]] void removeAndThrow(WriterIo& io, const QString& temporary, const QString& message)
{
    throw SourceFileError(message + removeTemporary(io, temporary));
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
        QString message = cannotCreate(path, replacement.error);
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

} // namespace

FinishedFile writeFinishedFile(const std::function<bool(const FileBytesWriter&)>& writeBytes, const QString& path,
                               WriterIo& io)
{
    const QString target = linkChainEnd(path);
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && !targetInfo.isDir() && !targetInfo.isWritable())
        throw SourceFileError(cannotCreate(path, accessDeniedError()));

    // The new file is written beside the old one under a short name of its
    // own, and takes its place only once every byte is on the disk: a save
    // that fails at any step leaves the old file as it was.
    const WriterIo::Temporary temporary = io.createTemporary(targetInfo.absolutePath(), target);
    if (temporary.error)
        throw SourceFileError(cannotCreate(path, temporary.error));

    const int rightsError = io.keepAccessRights(temporary.handle, target);
    bool written = rightsError == 0 && writeBytes([&io, &temporary](const QByteArray& bytes) {
        return writeAll(io, temporary.handle, bytes);
    });
    written = written && io.sync(temporary.handle) == 0;
    // Closing can be where a write error first shows (on network file
    // systems), so it counts like one.
    written = io.close(temporary.handle) == 0 && written;
    if (rightsError)
        removeAndThrow(io, temporary.path, cannotCreate(path, rightsError));
    if (!written)
        removeAndThrow(io, temporary.path, QStringLiteral("Stream write error"));
    return {temporary.path, target, path};
}

FinishedFile writeFinishedFile(const QByteArray& bytes, const QString& path, WriterIo& io)
{
    return writeFinishedFile([&bytes](const FileBytesWriter& write) { return write(bytes); }, path, io);
}

void putInPlace(const FinishedFile& file, WriterIo& io)
{
    replaceTarget(io, file.temporary, file.target, file.path);
}

QString discard(const FinishedFile& file, WriterIo& io)
{
    return removeTemporary(io, file.temporary);
}

void replaceWithFinishedFile(const QString& from, const QString& to, WriterIo& io)
{
    replaceTarget(io, from, linkChainEnd(to), to);
}
