#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// An admin's addons/amxmodx in a temporary folder, as the server and the
// compiler see it: scripting/ with the compiler, its library and include/,
// plugins/ and configs/plugins.ini.
class ServerFolder {
public:
    // The folders and plugins.ini, with no compiler yet.
    ServerFolder();

    // Copies the compiler, its library and the include files from `from` (a
    // folder of AMX Mod X's build: amxxpc, amxxpc32.so, include/, or
    // amxxpc.exe and amxxpc32.dll on Windows); the compiler finds its
    // library only as the downloads' does.
    void installCompilerFrom(const QString& from) const;
    // The test's stand-in compiler, doing `mode` (see fake_amxxpc.cpp), with
    // an empty library and include/.
    void installFakeCompiler(const QString& mode) const;

    QString amxmodx() const { return root_.filePath(QStringLiteral("addons/amxmodx")); }
    QString scripting() const { return path(QStringLiteral("scripting")); }
    QString compiler() const;
    // A path below addons/amxmodx.
    QString path(const QString& relative) const;
    QByteArray read(const QString& relative) const;
    void write(const QString& relative, const QByteArray& bytes) const;
    void setFakeMode(const QString& mode) const;
    // The temporary folder the addons folder is in.
    QString root() const { return root_.path(); }

private:
    QTemporaryDir root_;
};

// The stand-in compiler built beside the test program.
QString fakeCompilerProgram();
