#include "amxx_toolchain.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThreadPool>

#include <algorithm>

namespace {

// compile.sh kills a compiler after this many seconds; a run that needs more
// than a few of them is hung.
constexpr int kCompilerTimeoutSeconds = 20;

AmxxCompileResult compileOne(const AmxxToolchain& toolchain, const QString& smaPath)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("AMXX_BUILD"), toolchain.buildDir);
    environment.insert(QStringLiteral("AMXX_VER"), QStringLiteral("all"));
    environment.insert(QStringLiteral("AMXX_WERROR"), QStringLiteral("1"));
    environment.insert(QStringLiteral("AMXX_TIMEOUT"), QString::number(kCompilerTimeoutSeconds));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"), {toolchain.compileScript, smaPath});
    // The versions run side by side, each within its timeout; allow for a
    // machine that is busy with other compiles.
    const bool finished = process.waitForFinished(3 * kCompilerTimeoutSeconds * 1000);
    if (!finished)
        process.kill();
    process.waitForFinished(-1);

    AmxxCompileResult result;
    result.messages = QString::fromUtf8(process.readAll());
    if (process.error() == QProcess::FailedToStart)
        result.messages += QStringLiteral("cannot start bash: %1\n").arg(process.errorString());
    else if (!finished)
        result.messages += QStringLiteral("compile.sh gave no answer and was killed\n");
    result.passed = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

} // namespace

std::optional<AmxxToolchain> findAmxxToolchain(QString* whyNot)
{
    const auto missing = [whyNot](const QString& why) {
        if (whyNot)
            *whyNot = why;
        return std::nullopt;
    };
    const QString dir = qEnvironmentVariable("VIPMENU_AMXX_DIR");
    if (dir.isEmpty())
        return missing(QStringLiteral("VIPMENU_AMXX_DIR (the folder holding the AMX Mod X compile.sh) is not set"));
    const QFileInfo script(QDir(dir).filePath(QStringLiteral("compile.sh")));
    if (!script.isFile())
        return missing(QStringLiteral("VIPMENU_AMXX_DIR=%1 holds no compile.sh").arg(dir));
    const QString build = qEnvironmentVariable("AMXX_BUILD");
    if (build.isEmpty())
        return missing(QStringLiteral("AMXX_BUILD (the folder the compilers were built into) is not set"));
    for (const char* version : {"1.10", "1.9", "1.8.2"}) {
        if (!QFileInfo(QDir(build).filePath(QStringLiteral("%1/amxxpc").arg(version))).isExecutable())
            return missing(QStringLiteral("AMXX_BUILD=%1 holds no %2/amxxpc (build it with %3/build.sh %1)")
                               .arg(build, version, dir));
    }
    return AmxxToolchain{script.absoluteFilePath(), QDir(build).absolutePath()};
}

std::optional<AmxxToolchain> amxxToolchainForTest()
{
    QString whyNot;
    std::optional<AmxxToolchain> toolchain = findAmxxToolchain(&whyNot);
    if (!toolchain) {
        if (qEnvironmentVariable("VIPMENU_REQUIRE_AMXX") == u"1")
            ADD_FAILURE() << "VIPMENU_REQUIRE_AMXX=1, but " << whyNot.toStdString();
        else
            [&] { GTEST_SKIP() << "no AMX Mod X toolchain: " << whyNot.toStdString(); }();
    }
    return toolchain;
}

std::vector<AmxxCompileResult> compileWithAllVersions(const AmxxToolchain& toolchain, const QStringList& smaPaths,
                                                      int concurrentFiles)
{
    std::vector<AmxxCompileResult> results(smaPaths.size());
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, concurrentFiles));
    for (qsizetype i = 0; i < smaPaths.size(); ++i)
        pool.start([&, i] { results[i] = compileOne(toolchain, smaPaths[i]); });
    pool.waitForDone();
    return results;
}
