// Compiling the untouched menu from the window (Create, the save over the
// last file, the compiler run through QProcess, the .amxx put in place and
// the line shown) against the same compiler run on the same file from a
// shell, as an admin would in his scripting folder. The compiler is AMX Mod
// X 1.10's from AMXX_BUILD/1.10, laid out as a server's addons/amxmodx.
#include "compile_panel.h"
#include "dialogs.h"
#include "server_folder.h"
#include "source_file_writer.h"
#include "unit1.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>

namespace {

struct Dialogs : SaveDialog, QuestionBox, ErrorBox {
    QString savePath;
    QString error;

    std::optional<SaveChoice> choose(QWidget*, const QString&) override { return SaveChoice{savePath, 1}; }
    bool ask(QWidget*, const QString&) override { return false; }
    void show(QWidget*, const QString& message) override { error = message; }
};

struct NoFolder : FolderDialog {
    std::optional<QString> choose(QWidget*, const QString&) override { return std::nullopt; }
};

struct NoFile : OpenDialog {
    std::optional<QString> choose(QWidget*, const QString&) override { return std::nullopt; }
};

void CompileFromWindowAgainstShell(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const QString build = qEnvironmentVariable("AMXX_BUILD");
    if (build.isEmpty()) {
        state.SkipWithError("AMXX_BUILD (the folder AMX Mod X's compilers were built into) is not set");
        return;
    }
    ServerFolder server;
    server.installCompilerFrom(build + QStringLiteral("/1.10"));
    const QString sma = server.path(QStringLiteral("scripting/vip.sma"));

    Dialogs dialogs;
    dialogs.savePath = sma;
    NoFolder noFolder;
    NoFile noFile;
    TForm1 form(TForm1Dialogs{.saveDialog = dialogs,
                              .errorBox = dialogs,
                              .openDialog = noFile,
                              .questionBox = dialogs,
                              .folderDialog = noFolder});
    CompilePanel* panel = form.compilePanel();
    QString line;
    QObject::connect(panel, &CompilePanel::compileFinished, [&] {
        line = form.findChild<QWidget*>(QStringLiteral("CompileResult"))->property("text").toString();
    });

    Clock::duration window{}, shell{};
    const auto fromWindow = [&] {
        QEventLoop loop;
        const auto done = QObject::connect(panel, &CompilePanel::compileFinished, &loop, &QEventLoop::quit);
        const auto start = Clock::now();
        panel->compile();
        if (panel->isCompiling())
            loop.exec();
        window += Clock::now() - start;
        QObject::disconnect(done);
        if (!line.startsWith(QStringLiteral("Скомпилировано: ")))
            state.SkipWithError(("the window did not compile: " + line + dialogs.error).toStdString().c_str());
    };
    const auto fromShell = [&] {
        const auto start = Clock::now();
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("cd \"$0\" && ./amxxpc vip.sma -iinclude -ocompiled/vip.amxx"),
                       server.scripting()});
        process.waitForFinished(-1);
        process.readAll();
        shell += Clock::now() - start;
        if (process.exitCode() != 0)
            state.SkipWithError("the compiler in a shell failed");
    };
    fromWindow(); // the first one asks for the name
    bool windowFirst = true;
    for (auto _ : state) {
        if (windowFirst) {
            fromWindow();
            fromShell();
        } else {
            fromShell();
            fromWindow();
        }
        windowFirst = !windowFirst;
    }
    const auto perIteration = [&](Clock::duration total) {
        return benchmark::Counter(std::chrono::duration<double>(total).count(), benchmark::Counter::kAvgIterations);
    };
    state.counters["window"] = perIteration(window);
    state.counters["shell"] = perIteration(shell);
    state.counters["ratio"] = std::chrono::duration<double>(window).count() / std::chrono::duration<double>(shell).count();
}
BENCHMARK(CompileFromWindowAgainstShell)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The runner alone on the same saved file, without Create and the save's
// sync to the disk: what running the compiler through QProcess costs.
void RunnerAgainstShell(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const QString build = qEnvironmentVariable("AMXX_BUILD");
    if (build.isEmpty()) {
        state.SkipWithError("AMXX_BUILD is not set");
        return;
    }
    ServerFolder server;
    server.installCompilerFrom(build + QStringLiteral("/1.10"));
    const QString sma = server.path(QStringLiteral("scripting/vip.sma"));
    savePluginSource(generatePluginSource(MenuDefinition()), sma);
    const AmxxFolder folder = findAmxxFolder(server.amxmodx());
    AmxxCompiler compiler;
    Clock::duration runner{}, shell{};
    const auto fromRunner = [&] {
        QEventLoop loop;
        bool ok = false;
        const auto done = QObject::connect(&compiler, &AmxxCompiler::compiled, &loop, [&](const AmxxCompileOutcome& outcome) {
            ok = outcome.succeeded();
            loop.quit();
        });
        const auto start = Clock::now();
        compiler.compile(folder, sma);
        if (compiler.isRunning())
            loop.exec();
        runner += Clock::now() - start;
        QObject::disconnect(done);
        if (!ok)
            state.SkipWithError("the runner did not compile");
    };
    const auto fromShell = [&] {
        const auto start = Clock::now();
        QProcess process;
        process.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("cd \"$0\" && ./amxxpc vip.sma -iinclude -ocompiled/vip.amxx"),
                       server.scripting()});
        process.waitForFinished(-1);
        shell += Clock::now() - start;
    };
    bool runnerFirst = true;
    for (auto _ : state) {
        if (runnerFirst) {
            fromRunner();
            fromShell();
        } else {
            fromShell();
            fromRunner();
        }
        runnerFirst = !runnerFirst;
    }
    state.counters["runner"] = benchmark::Counter(std::chrono::duration<double>(runner).count(), benchmark::Counter::kAvgIterations);
    state.counters["shell"] = benchmark::Counter(std::chrono::duration<double>(shell).count(), benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = std::chrono::duration<double>(runner).count() / std::chrono::duration<double>(shell).count();
}
BENCHMARK(RunnerAgainstShell)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The folder setting stays out of the user's own.
    const QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
