/*
 * Sets up an AMX Mod X folder for tests under amxmodx(): the constructor creates the scripting,
 * plugins and configs folders and writes the head of plugins.ini. The folder then gets either a
 * real compiler copied from a given directory or the fake compiler program together with a mode
 * file. Every path is resolved relative to amxmodx(), and a failed write or copy throws
 * std::runtime_error.
 */
#include "server_folder.h"

#include "amxx_compiler.h"
#include "files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <stdexcept>

namespace {

// Creates the target's parent folders, and removes any existing target first because QFile::copy
// does not overwrite an existing file.
void copyFile(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error(QStringLiteral("cannot copy %1 to %2").arg(from, to).toStdString());
}

} // namespace

ServerFolder::ServerFolder()
{
    for (const char* folder : {"scripting/include", "scripting/compiled", "plugins", "configs"})
        QDir().mkpath(path(QString::fromLatin1(folder)));
    // The head of AMX Mod X's own plugins.ini, with its line ends.
    write(QStringLiteral("configs/plugins.ini"),
          "; AMX Mod X plugins\r\n\r\n; Admin Base - Always one has to be activated\r\nadmin.amxx\t\t; admin base\r\n"
          "menufront.amxx\r\n");
}

void ServerFolder::installCompilerFrom(const QString& from) const
{
    const ServerFolder& folder = *this;
    const QDir source(from);
    copyFile(source.filePath(amxxCompilerName()), folder.compiler());
    copyFile(source.filePath(amxxLibraryName()), folder.path(QStringLiteral("scripting/") + amxxLibraryName()));
    // Walks include recursively and keeps each file's path relative to it under scripting/include.
    QDirIterator includes(source.filePath(QStringLiteral("include")), QDir::Files, QDirIterator::Subdirectories);
    while (includes.hasNext()) {
        const QString file = includes.next();
        copyFile(file, folder.path(QStringLiteral("scripting/include/") +
                                   QDir(source.filePath(QStringLiteral("include"))).relativeFilePath(file)));
    }
    // AMX Mod X's build lets amxxpc find its library beside itself (a
    // RUNPATH of $ORIGIN); the downloads admins have do not, and the
    // compiler finds it only as ./amxxpc32.so or on the library path. The
    // copy is made like them.
    QByteArray program = folder.read(QStringLiteral("scripting/") + amxxCompilerName());
    // "$ORIGIN" and "/-none-" are both seven bytes long, so the binary keeps its size and every
    // offset in it.
    program.replace("$ORIGIN", "/-none-");
    folder.write(QStringLiteral("scripting/") + amxxCompilerName(), program);
    // Gives the owner execute permission on the rewritten compiler.
    QFile::setPermissions(folder.compiler(), QFile::permissions(folder.compiler()) | QFile::ExeOwner);
}

void ServerFolder::installFakeCompiler(const QString& mode) const
{
    copyFile(fakeCompilerProgram(), compiler());
    // An empty file stands where the compiler library would be.
    write(QStringLiteral("scripting/") + amxxLibraryName(), {});
    setFakeMode(mode);
}

QString ServerFolder::compiler() const
{
    return path(QStringLiteral("scripting/") + amxxCompilerName());
}

QString ServerFolder::path(const QString& relative) const
{
    return QDir(amxmodx()).filePath(relative);
}

QByteArray ServerFolder::read(const QString& relative) const
{
    return fileContents(path(relative));
}

void ServerFolder::write(const QString& relative, const QByteArray& bytes) const
{
    if (!writeFileContents(path(relative), bytes))
        throw std::runtime_error(QStringLiteral("cannot write %1").arg(path(relative)).toStdString());
}

void ServerFolder::setFakeMode(const QString& mode) const
{
    write(QStringLiteral("scripting/fake-mode"), mode.toUtf8() + '\n');
}

// The name depends on the platform, and the program is looked up beside the running test
// executable.
QString fakeCompilerProgram()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("fake_amxxpc.exe");
#else
    const QString name = QStringLiteral("fake_amxxpc");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}
