#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>

// The few file system calls a save makes, each reporting the system's own
// error code (errno, or GetLastError on Windows), 0 on success. The writer
// goes through this interface so that tests can make any one call fail;
// the program itself only ever uses systemWriterIo().
class WriterIo {
public:
    // A file descriptor, or a HANDLE on Windows.
    using Handle = std::intptr_t;

    virtual ~WriterIo() = default;

    // Creates a new, empty file with a name of its own choosing in `folder`,
    // short enough to fit any file system whatever the name it will replace,
    // and opens it for writing. It takes the permissions of `like` if that
    // file exists (on Windows its attributes; the access rights go with
    // replace). On Windows a name that Windows would not keep as given (a
    // device, a trailing dot) fails here, before anything is made.
    virtual int createTemporary(const QString& folder, const QString& like, QString& path, Handle& handle) = 0;
    // Writes some of the bytes, at least one; `written` says how many.
    virtual int write(Handle handle, const char* data, qint64 size, qint64& written) = 0;
    // Waits until what was written is on the disk.
    virtual int sync(Handle handle) = 0;
    virtual int close(Handle handle) = 0;
    // Puts `from` in the place of `to` in one step, replacing what was there.
    // On Windows a file replaced hands on its access rights.
    virtual int replace(const QString& from, const QString& to) = 0;
    virtual void remove(const QString& path) = 0;
    // The system's own text for an error code.
    virtual QString errorText(int error) const = 0;
};

WriterIo& systemWriterIo();

// The system's error code for "permission denied".
int accessDeniedError();
