#pragma once

#include "plugin_source_generator.h"

#include <QString>
#include <QStringView>

#include <stdexcept>

class WriterIo;

// A plugin source file that could not be written, or one saved with a file
// left behind that the user is to learn of (saved()). The message, what() in
// UTF-8, is complete but for the final period, which the error box adds.
class SourceFileError : public std::runtime_error {
public:
    enum Outcome { NotSaved, Saved };

    explicit SourceFileError(const QString& message, Outcome outcome = NotSaved)
        : std::runtime_error(message.toStdString()), saved_(outcome == Saved)
    {
    }

    QString message() const { return QString::fromUtf8(what()); }
    // The new file is in place: only the removal of the old one failed.
    bool saved() const { return saved_; }

private:
    bool saved_;
};

// The ".sma" file an AMX Mod X compiler reads: each line as UTF-8 followed by
// CR LF, the last line too, and no byte-order mark (the compiler rejects one).
// The file at `path` (at the end of its links, if it is a link) is replaced
// only once every byte has been written and synced to the disk without an
// error, so after a failure a file that was there before is unchanged and no
// partial file remains. Throws SourceFileError: "Cannot create file" when the
// file cannot be made or put in place, "Stream write error" when its bytes do
// not all reach the disk; either goes on to name the temporary file left
// behind when that could not be removed, and where the old file is kept when
// it could not be put back at its name (Windows moves it aside to replace
// it). A save whose old file, moved aside, cannot be removed is done, and
// throws one that is saved() and names that file.
void savePluginSource(const SourceBuffer& lines, const QString& path);
// Whether the file at `path` holds exactly what savePluginSource would write
// for `lines`; false when it cannot be read.
bool holdsPluginSource(const QString& path, const SourceBuffer& lines);
// Lines reach the file in writes of about this many bytes: a plugin of the
// usual size in one, a huge one without a second copy of all of it in memory.
inline constexpr qsizetype kPluginSourceChunkBytes = 64 * 1024;

// The same through `io`, which tests use to make a system call fail.
void savePluginSource(const SourceBuffer& lines, const QString& path, WriterIo& io);

// A save in two steps, for files that are to change together: each is
// written in full beside its place first, with the same errors, and only
// then put in place. A file written but not to be put is discarded.
struct FinishedFile {
    QString temporary;
    // The file replaced: `path` at the end of its links.
    QString target;
    QString path;
};
FinishedFile writeFinishedFile(const QByteArray& bytes, const QString& path, WriterIo& io);
// The rest of a save, with its errors; after a failure the temporary file is
// gone.
void putInPlace(const FinishedFile& file, WriterIo& io);
void discard(const FinishedFile& file, WriterIo& io);
// The last step of a save for a file made by someone else (a compiler's
// output): `from`, finished and in the same folder, takes the place of
// `to`. After a failure `from` is removed and the old file is as it was, or
// the error names where it is kept.
void replaceWithFinishedFile(const QString& from, const QString& to, WriterIo& io);

// How a file's error message shows its path: absolute, cleaned, in the
// system's separators.
QString fileErrorPath(const QString& path);
// The system's reason as the end of one of the messages' sentences: without
// its trailing blanks and periods.
QString fileErrorReason(QString reason);

// The path to write for the Save dialog's choice. The first filter stands for
// ".sma", which is appended unless the name already ends in it (letter case
// ignored); with any other filter the name is taken as chosen.
QString pluginSourcePath(const QString& chosenName, int filterIndex);
