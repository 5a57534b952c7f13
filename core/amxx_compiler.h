#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>
#include <stdexcept>

class QProcess;
class QTimer;
class WriterIo;

// An AMX Mod X compiler that was not found, cannot run, or did not build the
// plugin. The message (Russian, as the window shows it) is complete but for
// the final period; what() holds it in UTF-8.
class AmxxError : public std::runtime_error {
public:
    explicit AmxxError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The compiler's file names on this system.
QString amxxCompilerName();
QString amxxLibraryName();

// An AMX Mod X folder as the admin has it: the `scripting` folder with the
// compiler, its library and include/, and, when that folder belongs to a
// server's addons/amxmodx (one holding plugins/ and configs/plugins.ini),
// that folder too. Paths are absolute.
struct AmxxFolder {
    QString scripting;
    QString compiler;
    QString include;
    // The addons/amxmodx a plugin can be installed into; empty when the
    // folder is not a server's.
    QString server;

    bool operator==(const AmxxFolder&) const = default;
};

// The folder the admin chose: addons/amxmodx, its scripting folder, or an
// unpacked AMX Mod X download (which holds addons/amxmodx). Throws AmxxError
// naming what is missing: the compiler, its library or include/.
AmxxFolder findAmxxFolder(const QString& chosen);

// The compiler of the `…/addons/amxmodx/scripting/` folder a plugin is saved
// in, if it is one and holds a compiler.
std::optional<AmxxFolder> amxxFolderOfPlugin(const QString& smaPath);

// Where the plugin compiled from `smaPath` goes: into `compiled/` beside it
// when the source is in a `scripting` folder, as the compiler's own
// compile.exe and compile.sh put it, else beside the source.
QString amxxOutputPath(const QString& smaPath);

// The version the compiler's banner names ("AMX Mod X Compiler 1.10.0.5468",
// or 1.8.2's "Welcome to the AMX Mod X 1.8.1-300 Compiler."), as
// "AMX Mod X 1.10.0.5468"; empty when the output has no banner.
QString amxxCompilerVersion(const QString& output);

struct AmxxCompileOutcome {
    // Empty on success, else why the plugin was not built (Russian) or
    // could not be put in place (English, as every file error).
    QString failure;
    // The compiler's own lines, in full, as it wrote them.
    QString output;
    QString version;
    QString smaPath;
    QString amxxPath;
    qint64 amxxBytes = 0;
    // The file the build left behind that the admin is to learn of, as the
    // sentences of a file message; empty when there is none. Only the old
    // .amxx that the replace moved aside (Windows) and could not remove is
    // left, and the build counts all the same.
    QString leftBehind;

    bool succeeded() const { return failure.isEmpty(); }
};

// Runs one compiler at a time, without blocking the caller's event loop.
// The plugin is built under a name of its own beside its final place, and
// replaces the old .amxx only when the compiler exited 0, printed "Done."
// (1.8.2 exits 0 after errors) and wrote a non-empty file; after any failure,
// a cancel or the time limit, the old .amxx is as it was and no new file is
// left.
class AmxxCompiler : public QObject {
    Q_OBJECT

public:
    // The compilers never take seconds on a plugin; 1.8.2 loops forever on a
    // source line over 511 characters.
    static constexpr std::chrono::milliseconds kDefaultTimeLimit{30'000};

    explicit AmxxCompiler(QObject* parent = nullptr);
    // The test seam for the final replace; the system's unless given.
    AmxxCompiler(WriterIo& io, QObject* parent = nullptr);
    ~AmxxCompiler() override;

    void setTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }

    // Starts compiling `smaPath` with `folder`'s compiler; `compiled` tells
    // the result, also for a compiler that cannot start. Not while running.
    void compile(const AmxxFolder& folder, const QString& smaPath);
    // Starts the compiler with no plugin, for its banner; `versionRead` tells
    // the version, or why there is none.
    void readVersion(const AmxxFolder& folder);
    // Stops the running compiler; its signal follows with a cancel's
    // failure.
    void cancel();
    bool isRunning() const;

signals:
    void compiled(const AmxxCompileOutcome& result);
    void versionRead(const QString& version, const QString& failure);

private:
    enum class Job { Compile, Version };
    void start(Job job, const AmxxFolder& folder, const QStringList& arguments);
    void stop(const QString& why);
    void finish(const QString& failure);
    QString runFailure() const;
    void removeStagedFiles();

    WriterIo& io_;
    std::chrono::milliseconds timeLimit_ = kDefaultTimeLimit;
    QProcess* process_ = nullptr;
    QTimer* timer_ = nullptr;
    Job job_ = Job::Compile;
    AmxxFolder folder_;
    QString stopped_;
    QByteArray outputBytes_;
    QString output_;
    AmxxCompileOutcome pending_;
    QString partPath_;
    // Where the compiler writes the plugin: partPath_, or beside the copy of
    // the source it builds when the source's own name cannot be given to it.
    QString compilerOutput_;
    QString stagedSource_;
};
