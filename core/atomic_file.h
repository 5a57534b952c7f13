#pragma once

#include "file_messages.h"

#include <QByteArray>
#include <QString>

#include <functional>

class WriterIo;

// A file replaced whole or not at all: the `.sma` a save writes, the `.amxx`
// a compile builds, the `plugins.ini` an install changes. The new bytes are
// written beside the file under a short name of their own, synced to the
// disk, and only then put in the file's place (at the end of its links, if
// it is a link), so after a failure a file that was there before is
// unchanged and no partial file remains. Every call goes through `io`, which
// tests use to make a system call fail.
//
// The errors are SourceFileErrors: "Cannot create file" when the file cannot
// be made or put in place, "Stream write error" when its bytes do not all
// reach the disk; either goes on to name the temporary file left behind when
// that could not be removed, and where the old file is kept when it could not
// be put back at its name (Windows moves it aside to replace it). A replace
// whose old file, moved aside, cannot be removed is done, and throws one that
// is saved() and names that file.

// A file written in full beside its place and not yet put there; a save in
// two steps, for files that are to change together.
struct FinishedFile {
    QString temporary;
    // The file replaced: `path` at the end of its links.
    QString target;
    QString path;
};

// Writes a piece of the file's bytes; false when it could not.
using FileBytesWriter = std::function<bool(const QByteArray& bytes)>;

// The first step: the file's bytes, which `writeBytes` hands to its writer
// in pieces (false as soon as the writer is), or `bytes` whole.
FinishedFile writeFinishedFile(const std::function<bool(const FileBytesWriter&)>& writeBytes, const QString& path,
                               WriterIo& io);
FinishedFile writeFinishedFile(const QByteArray& bytes, const QString& path, WriterIo& io);
// The second step, with its errors; after a failure the temporary file is
// gone, or the error names it.
void putInPlace(const FinishedFile& file, WriterIo& io);
// Removes a file written but not to be put in place. Empty when it is gone,
// else the sentence that the message of the failure that led here goes on
// with, naming the file left behind.
[[nodiscard]] QString discard(const FinishedFile& file, WriterIo& io);

// The last step for a file made by someone else (a compiler's output):
// `from`, finished and in the same folder, takes the place of `to`. After a
// failure `from` is removed and the old file is as it was, or the error names
// where it is kept.
void replaceWithFinishedFile(const QString& from, const QString& to, WriterIo& io);
