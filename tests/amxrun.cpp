#include "amxrun.h"

#include "source_file_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr int kTimeoutMs = 60'000;

QString buildDir()
{
    return qEnvironmentVariable("AMXX_BUILD");
}

QString compilerPath()
{
    return QDir(buildDir()).filePath(QStringLiteral("1.10/amxxpc"));
}

QString runnerPath()
{
    return QDir(buildDir()).filePath(QStringLiteral("vm/amxrun"));
}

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
    result.finished = process.waitForFinished(kTimeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (!result.finished)
        process.kill();
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

} // namespace

QString amxrunUnavailableReason()
{
    if (qEnvironmentVariableIsEmpty("VIPMENU_AMXX_DIR") || qEnvironmentVariableIsEmpty("AMXX_BUILD"))
        return QStringLiteral("VIPMENU_AMXX_DIR and AMXX_BUILD are not both set, so there is no AMX Mod X "
                              "compiler and Pawn machine to run plugins in");
    return {};
}

AmxrunResult runPlugin(const SourceBuffer& source, const QStringList& events)
{
    AmxrunResult result;
    for (const QString& tool : {compilerPath(), runnerPath()}) {
        if (!QFileInfo(tool).isExecutable()) {
            result.failure = QStringLiteral("%1 is missing: build the toolchain into AMXX_BUILD").arg(tool);
            return result;
        }
    }
    const QTemporaryDir dir;
    const QString sma = dir.filePath(QStringLiteral("plugin.sma"));
    const QString amxx = dir.filePath(QStringLiteral("plugin.amxx"));
    savePluginSource(source, sma);

    const QString include = QDir(buildDir()).filePath(QStringLiteral("1.10/include"));
    const Run compiled = run(compilerPath(), {sma, QStringLiteral("-i") + include, QStringLiteral("-o") + amxx},
                             dir.path());
    if (!compiled.finished || compiled.exitCode != 0 || !QFileInfo::exists(amxx)) {
        result.failure = QStringLiteral("the 1.10 compiler refused the plugin:\n") + compiled.output;
        return result;
    }

    const Run played = run(runnerPath(), QStringList{amxx} + events, dir.path());
    result.log = played.output;
    if (!played.finished || played.exitCode != 0) {
        result.failure = QStringLiteral("amxrun failed (exit %1):\n%2").arg(played.exitCode).arg(played.output);
        return result;
    }
    static const QRegularExpression shown(QStringLiteral(R"(^show_menu\(.*<menu text, (\d+) bytes>)"),
                                          QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : shown.globalMatch(played.output))
        result.menuLengths.append(match.captured(1).toInt());
    return result;
}
