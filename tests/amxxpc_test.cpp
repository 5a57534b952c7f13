// The AMX Mod X compilers run as a user's AMX Mod X holds them: AMXX_BUILD
// names a folder with <version>/amxxpc (amxxpc.exe on Windows), its library
// (amxxpc32.so, amxxpc32.dll) and include/. In the Windows suite they are the
// compilers cross-built for Windows and run in Wine. Each is started from
// another folder with no include folder given, so that it must find its
// library and its includes beside itself, as AMX Mod X's compile.exe does.

#include "amxx_file.h"
#include "files.h"
#include "golden.h"
#include "golden_definitions.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

namespace {

#ifdef Q_OS_WIN
const QString kCompilerName = QStringLiteral("amxxpc.exe");
const QString kLibraryName = QStringLiteral("amxxpc32.dll");
#else
const QString kCompilerName = QStringLiteral("amxxpc");
const QString kLibraryName = QStringLiteral("amxxpc32.so");
#endif

// A compiler that loops must not stall the suite; a compile takes well under
// a second, and a start in Wine a few.
constexpr int kCompileTimeoutMs = 60'000;

struct Version {
    const char* name;
    // The first line a compiler of the version prints once it has loaded its
    // library, whatever it is asked; 1.8.2 calls itself 1.8.1-300, as its
    // source says.
    const char* banner;
    // How a failed run exits: 1.8.2 exits 0 after errors, and without its
    // library, too.
    int failureExitCode;
};

const Version kVersions[] = {
    {"1.10", "AMX Mod X Compiler 1.10.0.5468", 1},
    {"1.9", "AMX Mod X Compiler 1.9.0.5294", 1},
    {"1.8.2", "Welcome to the AMX Mod X 1.8.1-300 Compiler.", 0},
};

void PrintTo(const Version& v, std::ostream* os) { *os << v.name; }

// The folder of one version, or nullopt after marking the test skipped (or,
// with VIPMENU_REQUIRE_AMXX=1, failed) with the reason.
std::optional<QDir> compilerFolder(const Version& version)
{
    const QString build = qEnvironmentVariable("AMXX_BUILD");
    QString whyNot;
    const QDir folder(QDir(build).filePath(QString::fromLatin1(version.name)));
    if (build.isEmpty())
        whyNot = QStringLiteral("AMXX_BUILD (the compilers' folder) is not set");
    else if (!folder.exists(kCompilerName) || !folder.exists(kLibraryName) || !folder.exists(QStringLiteral("include")))
        whyNot = QStringLiteral("%1 holds no %2, %3 and include/").arg(folder.path(), kCompilerName, kLibraryName);
    if (whyNot.isEmpty())
        return folder;
    if (qEnvironmentVariable("VIPMENU_REQUIRE_AMXX") == u"1")
        ADD_FAILURE() << "VIPMENU_REQUIRE_AMXX=1, but " << whyNot.toStdString();
    else
        [&] { GTEST_SKIP() << "no AMX Mod X compilers: " << whyNot.toStdString(); }();
    return std::nullopt;
}

// A run: the exit code, the output's lines, and what went wrong when it did
// not end by itself.
struct CompilerRun {
    int exitCode = -1;
    QStringList lines;
    QString failure;
};

// Runs the compiler in `workingFolder` with `arguments`. Paths are given in
// the system's own form: on Windows the compilers take an argument that
// starts with a slash for an option.
CompilerRun runCompiler(const QDir& folder, const QString& workingFolder, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(folder.filePath(kCompilerName), arguments);
    // Given no file, a compiler waits for a key after its usage text.
    process.closeWriteChannel();
    CompilerRun run;
    if (!process.waitForFinished(kCompileTimeoutMs)) {
        run.failure = process.error() == QProcess::FailedToStart
                          ? QStringLiteral("cannot start: %1").arg(process.errorString())
                          : QStringLiteral("no answer in %1 ms").arg(kCompileTimeoutMs);
        process.kill();
        process.waitForFinished(-1);
    } else if (process.exitStatus() != QProcess::NormalExit) {
        run.failure = QStringLiteral("crashed");
    }
    run.exitCode = process.exitCode();
    // The compilers end lines with LF on Linux and CR LF on Windows.
    run.lines = QString::fromLocal8Bit(process.readAll()).remove(u'\r').split(u'\n');
    return run;
}

std::string shown(const CompilerRun& run)
{
    return (run.failure + u'\n' + run.lines.join(u'\n')).toStdString();
}

QStringList matching(const QStringList& lines, const QRegularExpression& pattern)
{
    QStringList found;
    for (const QString& line : lines) {
        if (pattern.match(line).hasMatch())
            found.append(line);
    }
    return found;
}

// Copies a compiler's folder, its include/ too, into `to`, all but an entry
// named `leftOut`.
bool copyFolder(const QDir& from, const QString& to, const QString& leftOut = {})
{
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == leftOut)
            continue;
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir() ? !copyFolder(QDir(entry.filePath()), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

const QRegularExpression kErrorOrWarning(QStringLiteral(R"(: (fatal )?(error|warning) \d+:)"));

class Amxxpc : public testing::TestWithParam<Version> {};

// The banner is what the window shows as the compiler's version, and the
// usage text is what a compiler given no file prints.
TEST_P(Amxxpc, PrintsItsVersionFirst)
{
    const std::optional<QDir> folder = compilerFolder(GetParam());
    if (!folder)
        return;
    const CompilerRun run = runCompiler(*folder, folder->path(), {});
    ASSERT_TRUE(run.failure.isEmpty()) << shown(run);
    EXPECT_EQ(GetParam().banner, run.lines.value(0).toStdString()) << shown(run);
}

// The golden plugins are what the window generates; each must compile with
// no error and no warning into a plugin whose image holds its code, its
// publics and the natives it calls.
TEST_P(Amxxpc, CompilesTheGoldenPluginsCleanly)
{
    const std::optional<QDir> folder = compilerFolder(GetParam());
    if (!folder)
        return;
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    for (const GoldenCase& golden : goldenCasesOfThisProgram()) {
        SCOPED_TRACE(golden.name);
        // Absolute with its drive: the work folder may be on another.
        const QString source = QFileInfo(goldenFilePath(golden.fileName())).absoluteFilePath();
        const QString output =
            QDir(work.path()).filePath(QStringLiteral("%1.amxx").arg(QString::fromLatin1(golden.name)));
        const CompilerRun run = runCompiler(*folder, work.path(),
                                    {QDir::toNativeSeparators(source), QStringLiteral("-o") + QDir::toNativeSeparators(output)});
        ASSERT_TRUE(run.failure.isEmpty()) << shown(run);
        EXPECT_EQ(0, run.exitCode) << shown(run);
        EXPECT_EQ(QStringList(), matching(run.lines, kErrorOrWarning)) << shown(run);
        EXPECT_TRUE(run.lines.contains(QStringLiteral("Done."))) << shown(run);

        QString whyNot;
        const std::optional<AmxxPlugin> plugin = readAmxx(fileContents(output), &whyNot);
        ASSERT_TRUE(plugin) << whyNot.toStdString() << '\n' << shown(run);
        EXPECT_EQ(4, plugin->cellSize);
        // A compiler that reads its source as empty still says "Done." and
        // writes a plugin of one halt instruction and no publics.
        EXPECT_GT(plugin->codeSize, 1000);
        for (const char* name : {"plugin_init", "AdminMenuCommand", "MenuFunc", "RoundStart"})
            EXPECT_TRUE(plugin->publics.contains(QString::fromLatin1(name))) << name << " not in " << plugin->publics.join(u' ').toStdString();
        for (const char* name : {"register_plugin", "register_clcmd", "register_menucmd", "show_menu"})
            EXPECT_TRUE(plugin->natives.contains(QString::fromLatin1(name))) << name << " not in " << plugin->natives.join(u' ').toStdString();
    }
}

// Where admins keep a server, names have spaces and brackets: the compiler
// must still find its library and includes, and take the plugin's path.
TEST_P(Amxxpc, CompilesInFoldersWithSpacesAndBrackets)
{
    const std::optional<QDir> folder = compilerFolder(GetParam());
    if (!folder)
        return;
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QDir scripting(QDir(work.path()).filePath(QStringLiteral("Program Files (x86)/HLDS server/scripting")));
    ASSERT_TRUE(copyFolder(*folder, scripting.path()));
    const QDir plugins(QDir(work.path()).filePath(QStringLiteral("my plugins (new)")));
    ASSERT_TRUE(plugins.mkpath(QStringLiteral(".")));
    const QString source = plugins.filePath(QStringLiteral("vip menu.sma"));
    const QString output = plugins.filePath(QStringLiteral("vip menu.amxx"));
    ASSERT_TRUE(QFile::copy(goldenFilePath(goldenCase("untouched_definition").fileName()), source));

    const CompilerRun run = runCompiler(scripting, plugins.path(),
                                        {QDir::toNativeSeparators(source), QStringLiteral("-o") + QDir::toNativeSeparators(output)});
    ASSERT_TRUE(run.failure.isEmpty()) << shown(run);
    EXPECT_EQ(0, run.exitCode) << shown(run);
    EXPECT_EQ(QStringList(), matching(run.lines, kErrorOrWarning)) << shown(run);
    QString whyNot;
    const std::optional<AmxxPlugin> plugin = readAmxx(fileContents(output), &whyNot);
    ASSERT_TRUE(plugin) << whyNot.toStdString() << '\n' << shown(run);
    EXPECT_TRUE(plugin->publics.contains(QStringLiteral("AdminMenuCommand")));
}

// The compilers take their arguments in the system's ANSI code page, which
// on Windows need not hold Cyrillic (Wine's does not under LANG=C.UTF-8), but
// the working folder is set whole: run in the plugin's own folder, a bare
// name reaches them whatever the folder is called.
TEST_P(Amxxpc, CompilesAPluginInACyrillicFolderByItsBareName)
{
    const std::optional<QDir> folder = compilerFolder(GetParam());
    if (!folder)
        return;
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QDir plugins(QDir(work.path()).filePath(QStringLiteral("Плагины сервера")));
    ASSERT_TRUE(plugins.mkpath(QStringLiteral(".")));
    ASSERT_TRUE(
        QFile::copy(goldenFilePath(goldenCase("every_ability").fileName()), plugins.filePath(QStringLiteral("vip.sma"))));

    const CompilerRun run = runCompiler(*folder, plugins.path(), {QStringLiteral("vip.sma"), QStringLiteral("-ovip.amxx")});
    ASSERT_TRUE(run.failure.isEmpty()) << shown(run);
    EXPECT_EQ(0, run.exitCode) << shown(run);
    EXPECT_EQ(QStringList(), matching(run.lines, kErrorOrWarning)) << shown(run);
    QString whyNot;
    const std::optional<AmxxPlugin> plugin = readAmxx(fileContents(plugins.filePath(QStringLiteral("vip.amxx"))), &whyNot);
    ASSERT_TRUE(plugin) << whyNot.toStdString() << '\n' << shown(run);
    EXPECT_TRUE(plugin->natives.contains(QStringLiteral("cs_set_user_money")));
}

// A compiler whose library is not beside it loads none from elsewhere: it
// says so instead of its banner, and fails.
TEST_P(Amxxpc, WithoutItsLibrarySaysSoAndFails)
{
    const std::optional<QDir> folder = compilerFolder(GetParam());
    if (!folder)
        return;
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QDir scripting(QDir(work.path()).filePath(QStringLiteral("scripting")));
    ASSERT_TRUE(copyFolder(*folder, scripting.path(), kLibraryName));
    const QString source = QDir(work.path()).filePath(QStringLiteral("vip.sma"));
    ASSERT_TRUE(QFile::copy(goldenFilePath(goldenCase("untouched_definition").fileName()), source));

    const CompilerRun run = runCompiler(scripting, work.path(), {QDir::toNativeSeparators(source)});
    ASSERT_TRUE(run.failure.isEmpty()) << shown(run);
    EXPECT_EQ(GetParam().failureExitCode, run.exitCode) << shown(run);
    EXPECT_TRUE(run.lines.value(0).startsWith(QStringLiteral("compiler failed to instantiate: "))) << shown(run);
    EXPECT_FALSE(QFileInfo::exists(QDir(work.path()).filePath(QStringLiteral("vip.amxx"))));
}

struct FaultySource {
    const char* name;
    QByteArray source;
    // The message expected, after the file's name.
    QString message;
};

// The messages a window shows for a plugin that does not compile: the file,
// the line and the compiler's words, and no .amxx, whatever the exit code.
TEST_P(Amxxpc, ReportsErrorsWithTheirLineAndWritesNoPlugin)
{
    const std::optional<QDir> folder = compilerFolder(GetParam());
    if (!folder)
        return;
    const FaultySource sources[] = {
        {"UndefinedSymbol", "#include <amxmodx>\r\n\r\npublic plugin_init()\r\n{\r\n\tundefined_thing()\r\n}\r\n",
         QStringLiteral(R"((5) : error 017: undefined symbol "undefined_thing")")},
        {"MissingInclude", "#include <amxmodx>\r\n#include <no_such_include>\r\npublic plugin_init()\r\n{\r\n}\r\n",
         QStringLiteral(R"((2) : fatal error 100: cannot read from file: "no_such_include")")},
    };
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    for (const FaultySource& faulty : sources) {
        SCOPED_TRACE(faulty.name);
        const QString source = QDir(work.path()).filePath(QStringLiteral("%1.sma").arg(faulty.name));
        const QString output = QDir(work.path()).filePath(QStringLiteral("%1.amxx").arg(faulty.name));
        ASSERT_TRUE(writeFileContents(source, faulty.source));
        const CompilerRun run = runCompiler(*folder, work.path(),
                                    {QDir::toNativeSeparators(source), QStringLiteral("-o") + QDir::toNativeSeparators(output)});
        ASSERT_TRUE(run.failure.isEmpty()) << shown(run);
        EXPECT_EQ(GetParam().failureExitCode, run.exitCode) << shown(run);
        EXPECT_EQ(QStringList{QDir::toNativeSeparators(source) + faulty.message}, matching(run.lines, kErrorOrWarning))
            << shown(run);
        EXPECT_FALSE(run.lines.contains(QStringLiteral("Done."))) << shown(run);
        EXPECT_FALSE(QFileInfo::exists(output));
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, Amxxpc, testing::ValuesIn(kVersions),
                         [](const testing::TestParamInfo<Version>& info) {
                             return QString::fromLatin1(info.param.name).replace(u'.', u'_').toStdString();
                         });

} // namespace
