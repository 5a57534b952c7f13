#include "amxx_compiler.h"

#include "amxx_layout.h"
#include "atomic_file.h"
#include "writer_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The Debian command that lets a 64-bit system run the 32-bit Linux amxxpc
// that AMX Mod X's own downloads hold: its loader and C library are in
// libc6:i386, its C++ library in libstdc++6:i386.
const QString kInstall32BitCommand =
    QStringLiteral("sudo dpkg --add-architecture i386 && sudo apt-get update && "
                   "sudo apt-get install libc6:i386 libstdc++6:i386");

// The loader a 32-bit x86 Linux executable names (its PT_INTERP), or
// nullopt for any other file. On a 64-bit x86 system the kernel runs such a
// program once that loader is installed.
std::optional<QString> elfI386Loader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(64 * 1024);
    const auto u16 = [&bytes](qsizetype at) { return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8); };
    const auto u32 = [&bytes, &u16](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    // ELFCLASS32, little-endian, EM_386.
    if (bytes.size() < 52 || !bytes.startsWith("\x7f" "ELF") || bytes[4] != 1 || bytes[5] != 1 || u16(18) != 3)
        return std::nullopt;
    constexpr quint32 kInterpreter = 3;
    const quint32 tableAt = u32(28);
    const quint16 entrySize = u16(42), entries = u16(44);
    for (quint32 i = 0; i < entries; ++i) {
        const qsizetype at = qsizetype(tableAt) + qsizetype(i) * entrySize;
        if (entrySize < 32 || at + 32 > bytes.size())
            break;
        if (u32(at) != kInterpreter)
            continue;
        const qsizetype offset = u32(at + 4), size = u32(at + 16);
        if (offset + size > bytes.size())
            break;
        return QString::fromLocal8Bit(bytes.mid(offset, size)).section(QChar(0), 0, 0);
    }
    return QString();
}

// The library the system's loader names in "error while loading shared
// libraries: NAME: cannot open shared object file".
QString missingLibrary(const QString& output)
{
    static const QRegularExpression loading(QStringLiteral(R"(error while loading shared libraries: ([^:\s]+))"));
    return loading.match(output).captured(1);
}

QString cannot32Bit(const QString& compiler, const QString& missing)
{
    return QStringLiteral("Компилятор «%1» 32-битный, а этой 64-битной системе не хватает 32-битных библиотек: "
                          "нет %2. В Debian и Ubuntu их ставит команда: %3")
        .arg(shown(compiler), missing, kInstall32BitCommand);
}

// The compiler's name for the temporary output beside `amxxPath`. It must
// end in ".amxx": the compiler writes an ".amx" under the name with its
// extension switched, and its ".amxx" only where the name holds ".amxx".
QString partPath(const QString& amxxPath)
{
    const QFileInfo info(amxxPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".compiling.amxx"));
}

QString amxPath(const QString& amxxPath)
{
    return amxxPath.left(amxxPath.size() - 1);
}

// A path as the compiler is given it: relative to its working folder where it
// is inside it. amxxpc takes its arguments in the system's 8-bit code page on
// Windows, which cannot hold every folder's name (Cyrillic ones on an English
// Windows); the names inside an AMX Mod X folder are plain.
QString argumentPath(const QString& path, const QString& workingFolder)
{
    const QString relative = QDir(workingFolder).relativeFilePath(path);
    if (relative.startsWith(QStringLiteral("..")) || QDir::isAbsolutePath(relative))
        return QDir::toNativeSeparators(path);
    return QDir::toNativeSeparators(relative);
}

// Whether amxxpc takes `argument` as it stands. On Windows it reads its
// arguments in the system's 8-bit code page, where a letter that page lacks
// arrives as "?"; elsewhere it takes the bytes it is given.
bool compilerCanRead(const QString& argument)
{
#ifdef Q_OS_WIN
    const std::wstring wide = argument.toStdWString();
    BOOL lost = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), int(wide.size()), nullptr, 0, nullptr, &lost);
    return !lost;
#else
    Q_UNUSED(argument);
    return true;
#endif
}

bool hasDoneLine(const QString& output)
{
    static const QRegularExpression done(QStringLiteral(R"(^Done\.\r?$)"), QRegularExpression::MultilineOption);
    return done.match(output).hasMatch();
}

bool hasErrorLine(const QString& output)
{
    static const QRegularExpression error(QStringLiteral(R"(\) : (fatal )?error \d+:)"));
    return error.match(output).hasMatch();
}

} // namespace

QString amxxCompilerName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("amxxpc.exe");
#else
    return QStringLiteral("amxxpc");
#endif
}

QString amxxLibraryName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("amxxpc32.dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("amxxpc32.dylib");
#else
    return QStringLiteral("amxxpc32.so");
#endif
}

AmxxFolder findAmxxFolder(const QString& chosen)
{
    const QDir root(QFileInfo(chosen).absoluteFilePath());
    QString scripting;
    for (const QString& folder : amxxScriptingCandidates(root.path())) {
        if (QFileInfo(QDir(folder).filePath(amxxCompilerName())).isFile()) {
            scripting = folder;
            break;
        }
    }
    if (scripting.isEmpty()) {
        throw AmxxError(QStringLiteral("В папке «%1» нет компилятора AMX Mod X (%2): выберите папку addons/amxmodx, "
                                       "её папку scripting или папку распакованного AMX Mod X")
                            .arg(shown(root.path()), amxxCompilerName()));
    }
    const QDir dir(scripting);
    AmxxFolder folder;
    folder.scripting = scripting;
    folder.compiler = dir.filePath(amxxCompilerName());
    folder.include = amxxIncludeFolder(scripting);
    if (!QFileInfo(dir.filePath(amxxLibraryName())).isFile()) {
        throw AmxxError(QStringLiteral("Рядом с компилятором «%1» нет его библиотеки %2")
                            .arg(shown(folder.compiler), amxxLibraryName()));
    }
    if (!QFileInfo(folder.include).isDir()) {
        throw AmxxError(
            QStringLiteral("Рядом с компилятором «%1» нет папки include с его файлами").arg(shown(folder.compiler)));
    }
    folder.server = amxxServerOfScripting(scripting);
    return folder;
}

std::optional<AmxxFolder> amxxFolderOfPlugin(const QString& smaPath)
{
    const QString scripting = QFileInfo(smaPath).absolutePath();
    if (!isAmxxServerScriptingFolder(scripting))
        return std::nullopt;
    try {
        return findAmxxFolder(scripting);
    } catch (const AmxxError&) {
        return std::nullopt;
    }
}

QString amxxOutputPath(const QString& smaPath)
{
    const QFileInfo source(smaPath);
    const QString folder = source.absolutePath();
    const QString name = source.completeBaseName() + QStringLiteral(".amxx");
    return QDir(isAmxxScriptingFolder(folder) ? amxxCompiledFolder(folder) : folder).filePath(name);
}

QString amxxCompilerVersion(const QString& output)
{
    static const QRegularExpression banner(
        QStringLiteral(R"(^(?:AMX Mod X Compiler (\S+)|Welcome to the AMX Mod X (\S+) Compiler\.)\r?$)"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = banner.match(output);
    if (!match.hasMatch())
        return {};
    return QStringLiteral("AMX Mod X ") + (match.hasCaptured(1) ? match.captured(1) : match.captured(2));
}

AmxxCompiler::AmxxCompiler(QObject* parent) : AmxxCompiler(systemWriterIo(), parent) {}

AmxxCompiler::AmxxCompiler(WriterIo& io, QObject* parent) : QObject(parent), io_(io)
{
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        stop(QStringLiteral("Компилятор не закончил за %1 с и остановлен")
                 .arg(std::chrono::duration_cast<std::chrono::seconds>(timeLimit_).count()));
    });
}

// A compiler still running is killed with its owner (QProcess's destructor).
AmxxCompiler::~AmxxCompiler() = default;

bool AmxxCompiler::isRunning() const
{
    return process_ != nullptr;
}

void AmxxCompiler::compile(const AmxxFolder& folder, const QString& smaPath)
{
    Q_ASSERT(!isRunning());
    pending_ = {};
    pending_.smaPath = QFileInfo(smaPath).absoluteFilePath();
    pending_.amxxPath = amxxOutputPath(pending_.smaPath);
    partPath_ = partPath(pending_.amxxPath);

    const QString outputFolder = QFileInfo(pending_.amxxPath).absolutePath();
    if (!QDir().mkpath(outputFolder)) {
        pending_.failure = QStringLiteral("Cannot create folder \"%1\"").arg(fileErrorPath(outputFolder));
        emit compiled(pending_);
        return;
    }
    const QFileInfo outputInfo(outputFolder);
    if (!outputInfo.isWritable()) {
        pending_.failure = cannotCreateFileMessage(pending_.amxxPath, systemErrorText(accessDeniedError()));
        emit compiled(pending_);
        return;
    }
    // Left by a compile that was cut short (the program killed with it).
    QFile::remove(partPath_);
    stagedSource_.clear();
    compilerOutput_ = partPath_;
    if (!compilerCanRead(argumentPath(pending_.smaPath, folder.scripting))
        || !compilerCanRead(argumentPath(partPath_, folder.scripting))) {
        // A name the compiler cannot be given (a Cyrillic folder on an
        // English Windows): it builds a copy of the source under a plain name
        // in its own folder, whose name it is given relative to it.
        const QString stem = QStringLiteral("vipmenu-compiling-%1").arg(QCoreApplication::applicationPid());
        stagedSource_ = QDir(folder.scripting).filePath(stem + QStringLiteral(".sma"));
        compilerOutput_ = QDir(folder.scripting).filePath(stem + QStringLiteral(".amxx"));
        removeStagedFiles();
        QFile copy(pending_.smaPath);
        if (!copy.copy(stagedSource_)) {
            pending_.failure = cannotCreateFileMessage(stagedSource_, copy.errorString());
            removeStagedFiles();
            emit compiled(pending_);
            return;
        }
    }
    start(Job::Compile, folder,
          {argumentPath(stagedSource_.isEmpty() ? pending_.smaPath : stagedSource_, folder.scripting),
           QStringLiteral("-i") + argumentPath(folder.include, folder.scripting),
           QStringLiteral("-o") + argumentPath(compilerOutput_, folder.scripting)});
}

void AmxxCompiler::removeStagedFiles()
{
    if (stagedSource_.isEmpty())
        return;
    QFile::remove(stagedSource_);
    QFile::remove(compilerOutput_);
    QFile::remove(amxPath(compilerOutput_));
}

void AmxxCompiler::readVersion(const AmxxFolder& folder)
{
    Q_ASSERT(!isRunning());
    start(Job::Version, folder, {});
}

void AmxxCompiler::start(Job job, const AmxxFolder& folder, const QStringList& arguments)
{
    job_ = job;
    folder_ = folder;
    stopped_.clear();
    output_.clear();
    outputBytes_.clear();

    const QFileInfo compiler(folder.compiler);
    if (!compiler.isFile()) {
        finish(QStringLiteral("Компилятора «%1» больше нет").arg(shown(folder.compiler)));
        return;
    }
#ifndef Q_OS_WIN
    if (!compiler.isExecutable()) {
        finish(QStringLiteral("Компилятор «%1» не отмечен как программа: разрешите его запуск командой chmod +x %2")
                   .arg(shown(folder.compiler), amxxCompilerName()));
        return;
    }
#endif

    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // amxxpc loads its library from the working folder ("./amxxpc32.so"),
    // else where the system's loader looks; Windows looks beside the
    // program first.
    process_->setWorkingDirectory(folder.scripting);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
#ifndef Q_OS_WIN
    const QString libraryPath = environment.value(QStringLiteral("LD_LIBRARY_PATH"));
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"),
                       libraryPath.isEmpty() ? folder.scripting : folder.scripting + u':' + libraryPath);
#endif
    process_->setProcessEnvironment(environment);
#ifdef Q_OS_WIN
    // Without a console of its own, the compiler writes to the pipes that Qt
    // hands it in STARTUPINFO all the same, and reads its key from the closed
    // input pipe; it asks the console nothing. Qt starts it from a program
    // without a console with CREATE_NO_WINDOW, for which Windows makes a hidden
    // console and Wine (8.0) a console host of its own: a host that never ends
    // when the compiler is stopped in its first tens of milliseconds, keeping
    // open the output the program was started with. CREATE_NO_WINDOW is
    // ignored beside DETACHED_PROCESS, and dropped so the flags say what is
    // meant.
    process_->setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
        arguments->flags = (arguments->flags & ~DWORD(CREATE_NO_WINDOW)) | DETACHED_PROCESS;
    });
#endif
    // Decoded whole at the end, so that no character is split between reads.
    connect(process_, &QProcess::readyRead, this, [this] { outputBytes_ += process_->readAll(); });
    connect(process_, &QProcess::finished, this, [this] {
        outputBytes_ += process_->readAll();
        output_ = QString::fromLocal8Bit(outputBytes_);
        finish(runFailure());
    });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        const std::optional<QString> loader = elfI386Loader(folder_.compiler);
        if (loader && !loader->isEmpty() && !QFileInfo::exists(*loader))
            finish(cannot32Bit(folder_.compiler, QStringLiteral("загрузчика %1").arg(*loader)));
        else
            finish(QStringLiteral("Компилятор «%1» не запускается: %2")
                       .arg(shown(folder_.compiler), process_->errorString()));
    });
    process_->start(folder.compiler, arguments);
    // Without a plugin, amxxpc waits for a key once it has shown its usage.
    process_->closeWriteChannel();
    timer_->start(timeLimit_);
}

void AmxxCompiler::cancel()
{
    stop(QStringLiteral("Компиляция отменена"));
}

void AmxxCompiler::stop(const QString& why)
{
    if (!process_ || process_->state() == QProcess::NotRunning)
        return;
    stopped_ = why;
    process_->kill();
}

QString AmxxCompiler::runFailure() const
{
    if (!stopped_.isEmpty())
        return stopped_;
    if (process_->exitStatus() == QProcess::CrashExit)
        return QStringLiteral("Компилятор «%1» аварийно завершился").arg(shown(folder_.compiler));
    const QString library = missingLibrary(output_);
    if (!library.isEmpty()) {
        if (elfI386Loader(folder_.compiler))
            return cannot32Bit(folder_.compiler, library);
        return QStringLiteral("Компилятору «%1» не хватает библиотеки %2").arg(shown(folder_.compiler), library);
    }
    // amxxpc's own words when it cannot load its library.
    if (output_.contains(QStringLiteral("compiler failed to instantiate")))
        return QStringLiteral("Компилятор «%1» не загрузил свою библиотеку %2").arg(shown(folder_.compiler), amxxLibraryName());
    if (job_ == Job::Version)
        return {};
    if (hasErrorLine(output_))
        return QStringLiteral("Компилятор нашёл ошибки в плагине");
    if (process_->exitCode() != 0)
        return QStringLiteral("Компилятор завершился с кодом %1").arg(process_->exitCode());
    if (!hasDoneLine(output_))
        return QStringLiteral("Компилятор не сказал «Done.», то есть не закончил работу");
    if (QFileInfo(compilerOutput_).size() <= 0)
        return QStringLiteral("Компилятор не записал файл .amxx");
    return {};
}

void AmxxCompiler::finish(const QString& failure)
{
    timer_->stop();
    if (process_) {
        process_->disconnect(this);
        process_->deleteLater();
        process_ = nullptr;
    }
    if (job_ == Job::Version) {
        const QString version = amxxCompilerVersion(output_);
        QString why = failure;
        if (why.isEmpty() && version.isEmpty())
            why = QStringLiteral("Программа «%1» не назвала себя компилятором AMX Mod X").arg(shown(folder_.compiler));
        emit versionRead(why.isEmpty() ? version : QString(), why);
        return;
    }
    AmxxCompileOutcome result = pending_;
    result.failure = failure;
    result.output = output_;
    if (!stagedSource_.isEmpty()) {
        // The compiler's lines name the source it was given: the admin's is
        // the one it was copied from.
        result.output.replace(QFileInfo(stagedSource_).fileName(), QFileInfo(pending_.smaPath).fileName());
        if (result.succeeded()) {
            QFile built(compilerOutput_);
            if (!built.copy(partPath_))
                result.failure = cannotCreateFileMessage(partPath_, built.errorString());
        }
        removeStagedFiles();
    }
    result.version = amxxCompilerVersion(output_);
    if (result.succeeded()) {
        result.amxxBytes = QFileInfo(partPath_).size();
        try {
            replaceWithFinishedFile(partPath_, result.amxxPath, io_);
        } catch (const SourceFileError& error) {
            // Saved, with only the old file left aside: built all the same.
            if (error.saved())
                result.leftBehind = error.message();
            else
                result.failure = error.message();
        }
    }
    if (!result.succeeded())
        QFile::remove(partPath_);
    QFile::remove(amxPath(partPath_));
    emit compiled(result);
}
