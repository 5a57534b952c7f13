#include "writer_io.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The name's random part: its 8 letters and digits make a collision with a
// file already there rare enough that a few retries always find a free name.
QString temporaryName()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name = QStringLiteral(".vipmenu-");
    for (int i = 0; i < 8; ++i)
        name += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet - 1))]);
    return name + QStringLiteral(".tmp");
}

constexpr int kNameAttempts = 100;

#ifdef Q_OS_WIN

std::wstring native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

class SystemWriterIo final : public WriterIo {
public:
    int createTemporary(const QString& folder, const QString&, QString& path, Handle& handle) override
    {
        DWORD error = ERROR_FILE_EXISTS;
        for (int attempt = 0; attempt < kNameAttempts && error == ERROR_FILE_EXISTS; ++attempt) {
            path = QDir(folder).filePath(temporaryName());
            const HANDLE file = CreateFileW(native(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                handle = reinterpret_cast<Handle>(file);
                return 0;
            }
            error = GetLastError();
        }
        return int(error);
    }

    int write(Handle handle, const char* data, qint64 size, qint64& written) override
    {
        DWORD done = 0;
        const DWORD piece = DWORD(qMin<qint64>(size, 1 << 30));
        if (!WriteFile(reinterpret_cast<HANDLE>(handle), data, piece, &done, nullptr))
            return int(GetLastError());
        written = done;
        return done > 0 ? 0 : int(ERROR_DISK_FULL);
    }

    int sync(Handle handle) override
    {
        return FlushFileBuffers(reinterpret_cast<HANDLE>(handle)) ? 0 : int(GetLastError());
    }

    int close(Handle handle) override
    {
        return CloseHandle(reinterpret_cast<HANDLE>(handle)) ? 0 : int(GetLastError());
    }

    int replace(const QString& from, const QString& to) override
    {
        return MoveFileExW(native(from).c_str(), native(to).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : int(GetLastError());
    }

    void remove(const QString& path) override { DeleteFileW(native(path).c_str()); }

    QString errorText(int error) const override { return qt_error_string(error); }
};

#else

class SystemWriterIo final : public WriterIo {
public:
    int createTemporary(const QString& folder, const QString& like, QString& path, Handle& handle) override
    {
        struct stat existing{};
        const bool keepMode = ::stat(QFile::encodeName(like).constData(), &existing) == 0;
        int error = EEXIST;
        for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
            path = QDir(folder).filePath(temporaryName());
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                // A plugin saved over keeps the access rights it had.
                if (keepMode && ::fchmod(fd, existing.st_mode & 07777) != 0) {
                    error = errno;
                    ::close(fd);
                    ::unlink(QFile::encodeName(path).constData());
                    return error;
                }
                handle = fd;
                return 0;
            }
            error = errno;
        }
        return error;
    }

    int write(Handle handle, const char* data, qint64 size, qint64& written) override
    {
        ssize_t done;
        do
            done = ::write(int(handle), data, size_t(size));
        while (done < 0 && errno == EINTR);
        if (done < 0)
            return errno;
        written = done;
        // No progress on a regular file means no room.
        return done > 0 ? 0 : ENOSPC;
    }

    int sync(Handle handle) override { return ::fsync(int(handle)) == 0 ? 0 : errno; }

    // Not retried on EINTR: the descriptor is released whatever close says.
    int close(Handle handle) override { return ::close(int(handle)) == 0 ? 0 : errno; }

    int replace(const QString& from, const QString& to) override
    {
        return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
    }

    void remove(const QString& path) override { ::unlink(QFile::encodeName(path).constData()); }

    QString errorText(int error) const override { return qt_error_string(error); }
};

#endif

} // namespace

int accessDeniedError()
{
#ifdef Q_OS_WIN
    return ERROR_ACCESS_DENIED;
#else
    return EACCES;
#endif
}

WriterIo& systemWriterIo()
{
    static SystemWriterIo io;
    return io;
}
