/*
 * Compiles a generated plugin with the toolchain's 1.10 compiler and plays events in the amxrun
 * runner, collecting its log and the menus it showed. runPlugin checks that the runner exists,
 * saves the source in a temporary folder, compiles it there and hands the .amxx to
 * runCompiledPlugin. Any step that fails stops there and puts its message in result.failure.
 * runCompiledPlugin runs the runner with --dump into a temporary menus folder, reads menu lengths
 * from the log and menu texts from numbered files, and reports it when their counts differ. Both
 * use run, which merges the two output streams and kills a process that outlasts the time limit.
 */
#include "amxrun.h"

#include "source_file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A single limit serves both compiler and runner: a process still running after 60 seconds counts
// as unfinished.
constexpr int kTimeoutMs = 60'000;

struct Run {
    bool finished = false;
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    // A process that ends in time but crashes has a CrashExit status, so it also counts as
    // unfinished.
    result.finished = process.waitForFinished(kTimeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (!result.finished)
        process.kill();
    // The exit code and merged output are taken in every case, so a failure message can quote what
    // the process printed.
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

} // namespace

AmxrunResult runPlugin(const AmxxToolchain& toolchain, const SourceBuffer& source, const QStringList& events)
{
    const QDir build(toolchain.buildDir);
    const QString compiler = build.filePath(QStringLiteral("1.10/amxxpc"));
    const QString runner = build.filePath(QStringLiteral("vm/amxrun"));
    AmxrunResult result;
    if (!QFileInfo(runner).isExecutable()) {
        result.failure = QStringLiteral("%1 is missing: build the VM runner into AMXX_BUILD/vm").arg(runner);
        return result;
    }
    // The folder and the compiled plugin in it are removed when dir goes out of scope, and that
    // happens only after runCompiledPlugin has returned.
    const QTemporaryDir dir;
    const QString sma = dir.filePath(QStringLiteral("plugin.sma"));
    const QString amxx = dir.filePath(QStringLiteral("plugin.amxx"));
    savePluginSource(source, sma);

    const QString include = build.filePath(QStringLiteral("1.10/include"));
    const Run compiled = run(compiler, {sma, QStringLiteral("-i") + include, QStringLiteral("-o") + amxx},
                             dir.path());
    // A zero exit code is not enough: the .amxx file must also exist.
    if (!compiled.finished || compiled.exitCode != 0 || !QFileInfo::exists(amxx)) {
        result.failure = QStringLiteral("the 1.10 compiler refused the plugin:\n") + compiled.output;
        return result;
    }

    return runCompiledPlugin(runner, amxx, events);
}

AmxrunResult runCompiledPlugin(const QString& runner, const QString& amxx, const QStringList& events)
{
    AmxrunResult result;
    const QTemporaryDir dir;
    const QString menus = dir.filePath(QStringLiteral("menus"));
    // Arguments are --dump with the menus path, then the plugin, then each event as an argument of
    // its own.
    const Run played = run(runner, QStringList{QStringLiteral("--dump"), menus, amxx} + events, dir.path());
    result.log = played.output;
    if (!played.finished || played.exitCode != 0) {
        result.failure = QStringLiteral("amxrun failed (exit %1):\n%2").arg(played.exitCode).arg(played.output);
        return result;
    }
    static const QRegularExpression shown(QStringLiteral(R"(^show_menu\(.*<menu text, (\d+) bytes>)"),
                                          QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : shown.globalMatch(played.output))
        result.menuLengths.append(match.captured(1).toInt());
    // menu01.txt, menu02.txt, ..., menu100.txt: numbered in the order shown.
    for (int n = 1;; ++n) {
        // The width of 2 only pads: n = 1 gives menu01.txt and n = 100 gives menu100.txt. The loop
        // stops at the first file that is missing, so files after a gap are not read.
        QFile file(QDir(menus).filePath(QStringLiteral("menu%1.txt").arg(n, 2, 10, QChar(u'0'))));
        if (!file.open(QIODevice::ReadOnly))
            break;
        result.menuTexts.append(file.readAll());
    }
    // On a mismatch the log and both lists are still returned, but the run counts as failed.
    if (result.menuTexts.size() != result.menuLengths.size())
        result.failure = QStringLiteral("amxrun logged %1 menus but wrote %2")
                             .arg(result.menuLengths.size())
                             .arg(result.menuTexts.size());
    return result;
}

QString flagsEvent(int id, char16_t letter)
{
    // Example: 's' minus 'a' is 18, so flagsEvent(1, u's') gives "flags 1 262144".
    return QStringLiteral("flags %1 %2").arg(id).arg(1u << (letter - u'a'));
}
