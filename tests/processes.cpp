#include "processes.h"

#ifdef Q_OS_WIN
#include <windows.h>
#include <tlhelp32.h>
#elif defined(Q_OS_MACOS)
#include <sys/types.h>
#include <sys/sysctl.h>
#else
#include <QDir>
#include <QFile>
#endif

#ifdef Q_OS_WIN

std::vector<ProcessEntry> runningProcesses()
{
    std::vector<ProcessEntry> processes;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        processes.push_back({qint64(entry.th32ProcessID), qint64(entry.th32ParentProcessID),
                             QString::fromWCharArray(entry.szExeFile)});
    }
    CloseHandle(snapshot);
    return processes;
}

#elif defined(Q_OS_MACOS)

std::vector<ProcessEntry> runningProcesses()
{
    int all[] = {CTL_KERN, KERN_PROC, KERN_PROC_ALL};
    size_t size = 0;
    if (sysctl(all, 3, nullptr, &size, nullptr, 0) != 0)
        return {};
    // Room for processes started between the two calls.
    std::vector<kinfo_proc> listed(size / sizeof(kinfo_proc) + 64);
    size = listed.size() * sizeof(kinfo_proc);
    if (sysctl(all, 3, listed.data(), &size, nullptr, 0) != 0)
        return {};
    listed.resize(size / sizeof(kinfo_proc));
    std::vector<ProcessEntry> processes;
    for (const kinfo_proc& process : listed) {
        processes.push_back({qint64(process.kp_proc.p_pid), qint64(process.kp_eproc.e_ppid),
                             QString::fromLocal8Bit(process.kp_proc.p_comm)});
    }
    return processes;
}

#else

// From /proc/PID/stat: "PID (NAME) STATE PARENT ...", where NAME may hold
// blanks and parentheses itself.
std::vector<ProcessEntry> runningProcesses()
{
    std::vector<ProcessEntry> processes;
    const QStringList ids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& id : ids) {
        bool number = false;
        const qint64 pid = id.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // ended since the folder was listed
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> rest = line.mid(close + 1).simplified().split(' ');
        if (rest.size() < 2)
            continue;
        processes.push_back({pid, rest.at(1).toLongLong(), QString::fromLocal8Bit(line.mid(open + 1, close - open - 1))});
    }
    return processes;
}

#endif
