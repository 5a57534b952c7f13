#include "writer_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
QString randomName(const QString& prefix, const QString& suffix)
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name = prefix;
    for (int i = 0; i < 8; ++i)
        name += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet - 1))]);
    return name + suffix;
}

QString temporaryName()
{
    return randomName(QStringLiteral(".vipmenu-"), QStringLiteral(".tmp"));
}

constexpr int kNameAttempts = 100;

#ifdef Q_OS_WIN

// An absolute path with the \\?\ prefix, under which Windows takes the path
// as it is, past MAX_PATH (260 characters) too, instead of trimming or
// rewriting it; names it would trim are refused before (forbiddenName).
std::wstring native(const QString& path)
{
    QString absolute = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (absolute.startsWith(QLatin1String("\\\\?\\")))
        return absolute.toStdWString();
    if (absolute.startsWith(QLatin1String("\\\\")))
        absolute = QStringLiteral("UNC") + absolute.mid(1);
    return (QStringLiteral("\\\\?\\") + absolute).toStdWString();
}

// The error Windows gives for a file name it does not take as a file of that
// name, or 0 for a name it does. It would save some under another name or
// into something else: a trailing dot or space dropped, "a:b" as a stream b
// of file a, "CON.sma" into the console on Windows 10. The rest it refuses
// itself, but only at the rename, after the temporary file is made.
DWORD forbiddenName(const QString& name)
{
    for (const QChar c : name) {
        if (c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c))
            return ERROR_INVALID_NAME;
    }
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return ERROR_INVALID_NAME;
    // A device keeps its name whatever extension follows, and spaces before it.
    QString stem = name.section(u'.', 0, 0).toUpper();
    while (stem.endsWith(u' '))
        stem.chop(1);
    static const QStringList kDevices = [] {
        QStringList devices{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
        for (const QString& port : {QStringLiteral("COM"), QStringLiteral("LPT")}) {
            for (const QChar digit : QStringView(u"0123456789\u00B9\u00B2\u00B3"))
                devices.append(port + digit);
        }
        return devices;
    }();
    return kDevices.contains(stem) ? ERROR_BAD_DEVICE : 0;
}

class SystemWriterIo final : public WriterIo {
public:
    Temporary createTemporary(const QString& folder, const QString& like) override
    {
        if (const DWORD error = forbiddenName(QFileInfo(like).fileName()))
            return {int(error), {}, {}};
        // A plugin saved over stays hidden, or a system file, as it was; it
        // is never read-only here, and the write needs it not to be.
        const DWORD existing = GetFileAttributesW(native(like).c_str());
        const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
                           | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        DWORD attributes = existing == INVALID_FILE_ATTRIBUTES || (existing & FILE_ATTRIBUTE_DIRECTORY)
                               ? 0
                               : existing & kept;
        if (attributes == 0)
            attributes = FILE_ATTRIBUTE_NORMAL;
        DWORD error = ERROR_FILE_EXISTS;
        for (int attempt = 0; attempt < kNameAttempts && error == ERROR_FILE_EXISTS; ++attempt) {
            const QString path = QDir(folder).filePath(temporaryName());
            const HANDLE file = CreateFileW(native(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            attributes, nullptr);
            if (file != INVALID_HANDLE_VALUE)
                return {0, path, reinterpret_cast<Handle>(file)};
            error = GetLastError();
        }
        return {int(error), {}, {}};
    }

    int keepAccessRights(Handle, const QString&) override { return 0; }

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

    // Over a file, ReplaceFileW gives the new file the old one's access
    // rights (MoveFileExW would give it the folder's). The old file is moved
    // to a backup name first, so that it is never lost: ReplaceFileW without
    // one may fail after removing it.
    Replacement replace(const QString& from, const QString& to) override
    {
        const DWORD existing = GetFileAttributesW(native(to).c_str());
        if (existing != INVALID_FILE_ATTRIBUTES && !(existing & FILE_ATTRIBUTE_DIRECTORY)) {
            const QString backup = backupPath(to);
            if (ReplaceFileW(native(to).c_str(), native(from).c_str(), native(backup).c_str(),
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
                return {0, backup};
            const DWORD error = GetLastError();
            // The old file is at the backup name and the new one at its own.
            if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
                return {int(error), backup};
            // Gone since it was looked at: there is nothing to save over.
            if (error != ERROR_FILE_NOT_FOUND)
                return {int(error), {}};
        }
        return {move(from, to), {}};
    }

    int move(const QString& from, const QString& to) override
    {
        return MoveFileExW(native(from).c_str(), native(to).c_str(), MOVEFILE_WRITE_THROUGH) ? 0
                                                                                           : int(GetLastError());
    }

    int remove(const QString& path) override { return DeleteFileW(native(path).c_str()) ? 0 : int(GetLastError()); }
};

#else

class SystemWriterIo final : public WriterIo {
public:
    Temporary createTemporary(const QString& folder, const QString&) override
    {
        int error = EEXIST;
        for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
            const QString path = QDir(folder).filePath(temporaryName());
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0)
                return {0, path, fd};
            error = errno;
        }
        return {error, {}, {}};
    }

    int keepAccessRights(Handle handle, const QString& like) override
    {
        struct stat existing{};
        if (::stat(QFile::encodeName(like).constData(), &existing) != 0)
            return 0;
        return ::fchmod(int(handle), existing.st_mode & 07777) == 0 ? 0 : errno;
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

    Replacement replace(const QString& from, const QString& to) override { return {move(from, to), {}}; }

    int move(const QString& from, const QString& to) override
    {
        return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
    }

    int remove(const QString& path) override { return ::unlink(QFile::encodeName(path).constData()) == 0 ? 0 : errno; }
};

#endif

} // namespace

QString systemErrorText(int error)
{
    return qt_error_string(error);
}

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

QString backupPath(const QString& to)
{
    return QDir(QFileInfo(to).absolutePath()).filePath(randomName(QStringLiteral("vipmenu-previous-"),
                                                                  QStringLiteral(".bak")));
}
