#pragma once

#include "system_io.h"

#include <QFileInfo>
#include <QtGlobal>

#include <cerrno>
#include <optional>
#include <ostream>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

// The calls a WriterIo makes, by kind.
enum class Call { CreateTemporary, KeepAccessRights, Write, Sync, Close, Replace, Move, Remove };
inline constexpr int kCallKinds = 8;

inline void PrintTo(Call call, std::ostream* os)
{
    constexpr const char* kNames[kCallKinds] = {"CreateTemporary", "KeepAccessRights", "Write", "Sync",
                                                "Close",           "Replace",          "Move",  "Remove"};
    *os << kNames[int(call)];
}

// A transient fault fails one call; a persistent one that call and every
// later one, as a disk that went away does.
enum class Fault { Transient, Persistent };

inline void PrintTo(Fault fault, std::ostream* os)
{
    *os << (fault == Fault::Transient ? "Transient" : "Persistent");
}

// The error with which Windows's ReplaceFileW says that it moved the file
// replaced to the backup name but could not put the new one in its place.
#ifdef Q_OS_WIN
inline constexpr int kMovedAsideError = ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
#else
inline constexpr int kMovedAsideError = EIO;
#endif

// The system's own calls, except that the `at`-th call (from 0) of the
// `failing` kind, or of any kind, fails with EIO; with Fault::Persistent every
// later call of that kind, or of any kind, fails too. A failing close still
// releases the file.
class FailingIo : public SystemIo {
public:
    FailingIo(Call failing, int at, Fault fault = Fault::Transient) : failing_(failing), at_(at), fault_(fault) {}
    FailingIo(int at, Fault fault) : at_(at), fault_(fault) {}

    // A write takes at most `bytes` at a time, as a write may; with 0 it
    // makes no progress at all.
    void limitWrites(qint64 bytes) { writeLimit_ = bytes; }
    // Every removal fails too, which then leaves the file.
    void failEveryRemoval() { everyRemovalFails_ = true; }
    // Every move fails too.
    void failEveryMove() { everyMoveFails_ = true; }
    // A replace over a file moves it to a backup name first, on every system,
    // as ReplaceFileW does, and a failing replace fails after that move, with
    // kMovedAsideError.
    void replaceAsWindowsDoes() { replacesAside_ = true; }

    // Whether the first failing call was reached.
    bool failed() const { return counted_ > at_; }

    Temporary createTemporary(const QString& folder, const QString& like) override
    {
        return fails(Call::CreateTemporary) ? Temporary{EIO, {}, {}} : SystemIo::createTemporary(folder, like);
    }
    int keepAccessRights(Handle handle, const QString& like) override
    {
        return fails(Call::KeepAccessRights) ? EIO : SystemIo::keepAccessRights(handle, like);
    }
    int write(Handle handle, const char* data, qint64 size, qint64& written) override
    {
        if (fails(Call::Write))
            return EIO;
        if (writeLimit_ == 0) {
            written = 0;
            return 0;
        }
        return SystemIo::write(handle, data, writeLimit_ ? qMin(size, *writeLimit_) : size, written);
    }
    int sync(Handle handle) override { return fails(Call::Sync) ? EIO : SystemIo::sync(handle); }
    int close(Handle handle) override
    {
        const int error = SystemIo::close(handle);
        return fails(Call::Close) ? EIO : error;
    }
    Replacement replace(const QString& from, const QString& to) override
    {
        if (!replacesAside_ || !QFileInfo(to).isFile())
            return fails(Call::Replace) ? Replacement{EIO, {}} : SystemIo::replace(from, to);
        const QString backup = backupPath(to);
        if (const int error = SystemIo::move(to, backup))
            return {error, {}};
        if (fails(Call::Replace))
            return {kMovedAsideError, backup};
        return {SystemIo::move(from, to), backup};
    }
    int move(const QString& from, const QString& to) override
    {
        const bool planned = fails(Call::Move);
        return planned || everyMoveFails_ ? EIO : SystemIo::move(from, to);
    }
    int remove(const QString& path) override
    {
        const bool planned = fails(Call::Remove);
        return planned || everyRemovalFails_ ? EIO : SystemIo::remove(path);
    }

private:
    bool fails(Call call)
    {
        if (failing_ && *failing_ != call)
            return false;
        const int position = counted_++;
        return fault_ == Fault::Persistent ? position >= at_ : position == at_;
    }

    std::optional<Call> failing_;
    int at_;
    Fault fault_;
    int counted_ = 0;
    std::optional<qint64> writeLimit_;
    bool everyRemovalFails_ = false;
    bool everyMoveFails_ = false;
    bool replacesAside_ = false;
};
