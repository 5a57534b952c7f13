#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>

// The few file system calls a save makes, each reporting the system's own
// error code (errno, or GetLastError on Windows), 0 on success. The writer
// goes through this interface so that tests can make any one call fail;
// the program itself only ever uses systemWriterIo().
//
// Not QSaveFile: Qt 6.4's commit() ignores the error of the final flush, its
// temporary name (the file's own and 7 more bytes) does not fit beside a name
// of 249 to 255 bytes, and it offers no place to make one call fail.
class WriterIo {
public:
    // A file descriptor, or a HANDLE on Windows.
    using Handle = std::intptr_t;

    // What createTemporary made: the file's path and open handle, or the
    // error that stopped it, with no file made.
    struct Temporary {
        int error = 0;
        QString path;
        Handle handle{};
    };

    virtual ~WriterIo() = default;

    // Creates a new, empty file with a name of its own choosing in `folder`,
    // short enough to fit any file system whatever the name it will replace,
    // and opens it for writing. On Windows it takes the attributes of `like`
    // if that file exists, and a name that Windows would not keep as given
    // (a device, a trailing dot) fails here, before anything is made.
    virtual Temporary createTemporary(const QString& folder, const QString& like) = 0;
    // Gives the new file the access rights of `like` if that file exists.
    // Nothing to do on Windows, where the access rights go with replace.
    virtual int keepAccessRights(Handle handle, const QString& like) = 0;
    // Writes some of the bytes, at least one; `written` says how many.
    virtual int write(Handle handle, const char* data, qint64 size, qint64& written) = 0;
    // Waits until what was written is on the disk.
    virtual int sync(Handle handle) = 0;
    virtual int close(Handle handle) = 0;
    // What replace did. `backup` is set where the file replaced was moved
    // there first (Windows): after a success the caller removes it, and
    // after a failure the old file is there instead of at `to`.
    struct Replacement {
        int error = 0;
        QString backup;
    };
    // Puts `from` in the place of `to`, replacing what was there: in one step,
    // or on Windows over a file by first moving the old one to
    // backupPath(to), where a file replaced hands on its access rights.
    virtual Replacement replace(const QString& from, const QString& to) = 0;
    // Renames `from` to `to`. On Windows it fails where `to` exists, and a
    // file put there meanwhile stays.
    virtual int move(const QString& from, const QString& to) = 0;
    virtual int remove(const QString& path) = 0;
};

WriterIo& systemWriterIo();

// A new name beside `to` for the file a replace moves out of the way: short
// enough to fit any file system, and one that Windows Explorer and Wine show
// (no leading dot) and that no cleaner of temporary files takes (no ".tmp"),
// since an admin may have to find the old plugin there.
QString backupPath(const QString& to);

// The system's own text for an error code of a WriterIo call.
QString systemErrorText(int error);

// The system's error code for "permission denied".
int accessDeniedError();
