#pragma once

#include <QString>

#include <vector>

// One process as the system lists it.
struct ProcessEntry {
    qint64 id = 0;
    qint64 parent = 0;
    // The program's name: "amxxpc.exe" or "conhost.exe" on Windows (and in
    // Wine), the kernel's short name ("amxxpc") elsewhere.
    QString name;
};

// Every process the system lists now, a zombie too where it has them: a
// process that has ended but was not waited for.
std::vector<ProcessEntry> runningProcesses();
