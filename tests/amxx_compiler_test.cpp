#include "amxx_compiler.h"

#include "failing_io.h"
#include "files.h"
#include "qt_printers.h"
#include "server_folder.h"
#include "system_io.h"
#include "writer_io.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <limits>
#include <numeric>

namespace {

using namespace std::chrono_literals;

// Waits for the compiler's answer, which comes at once when it cannot start.
AmxxCompileOutcome compiledResult(AmxxCompiler& compiler, QSignalSpy& spy)
{
    // The emptiness check comes first because QSignalSpy::wait waits for a new emission. An answer
    // given during compile() would otherwise be missed, and the test would fail after 20 seconds.
    if (spy.isEmpty() && !spy.wait(20'000)) {
        ADD_FAILURE() << "the compiler never answered";
        // A default outcome lets the caller go on; its checks then fail on the empty fields.
        return {};
    }
    // Each compile must give exactly one answer and leave the compiler idle.
    EXPECT_EQ(spy.size(), 1);
    EXPECT_FALSE(compiler.isRunning());
    return spy.takeFirst().at(0).value<AmxxCompileOutcome>();
}

AmxxCompileOutcome compileWith(AmxxCompiler& compiler, const AmxxFolder& folder, const QString& sma)
{
    // The spy exists before compile() is called, so an answer emitted at once is still caught.
    QSignalSpy spy(&compiler, &AmxxCompiler::compiled);
    compiler.compile(folder, sma);
    return compiledResult(compiler, spy);
}

#ifndef Q_OS_WIN
// A 32-bit x86 Linux program header naming a loader that is not there, as
// AMX Mod X's own Linux amxxpc is on a 64-bit system without 32-bit
// libraries: the kernel cannot start it.
QByteArray elfI386WithLoader(const QByteArray& loader)
{
    // The file starts as a zeroed header plus one program header; the loader path goes after them.
    QByteArray elf(52 + 32, '\0');
    // Values are written low byte first, which matches the little-endian mark set below.
    const auto put16 = [&elf](int at, quint16 value) {
        elf[at] = char(value & 0xff);
        elf[at + 1] = char(value >> 8);
    };
    const auto put32 = [&put16](int at, quint32 value) {
        put16(at, quint16(value & 0xffff));
        put16(at + 2, quint16(value >> 16));
    };
    elf.replace(0, 4, "\x7f" "ELF");
    elf[4] = 1; // 32-bit
    elf[5] = 1; // little-endian
    elf[6] = 1;
    put16(16, 2); // ET_EXEC
    put16(18, 3); // EM_386
    put32(20, 1);
    put32(28, 52); // program headers right after the header
    put16(40, 52);
    put16(42, 32);
    put16(44, 1);
    put32(52, 3); // PT_INTERP
    // The interpreter string begins at elf.size(), which is 84 here and is exactly where the
    // loader is appended.
    put32(52 + 4, quint32(elf.size()));
    // The size counts the terminating zero added at return: "/lib/ld-linux-absent.so.2" has 25
    // characters, so the size is 26.
    put32(52 + 16, quint32(loader.size() + 1));
    put32(52 + 20, quint32(loader.size() + 1));
    return elf + loader + '\0';
}
#endif

// Each file gets distinct contents, so an overwrite or a swap shows up.
const QByteArray kOldPlugin = "old plugin, built before";
const QByteArray kInstalledPlugin = "installed plugin";

// A server folder with the stand-in compiler, a plugin source in scripting/,
// the .amxx an earlier compile made and the one installed.
class CompileFault : public testing::Test {
protected:
    CompileFault()
    {
        server.installFakeCompiler(QStringLiteral("ok"));
        server.write(QStringLiteral("scripting/vip.sma"), "#include <amxmodx>\r\n");
        server.write(QStringLiteral("scripting/compiled/vip.amxx"), kOldPlugin);
        server.write(QStringLiteral("plugins/vip.amxx"), kInstalledPlugin);
        pluginsIni = server.read(QStringLiteral("configs/plugins.ini"));
    }

    QString sma() const { return server.path(QStringLiteral("scripting/vip.sma")); }

    // The folder as the admin chose it, and the compile's failure; the
    // failure of choosing it where that fails.
    QString failure(const std::function<void(AmxxCompiler&)>& adjust = {})
    {
        AmxxFolder folder;
        // findAmxxFolder throws for a folder it rejects, such as one without a compiler. That
        // message is returned like a compile failure, so table rows check both stages the same
        // way.
        try {
            folder = findAmxxFolder(server.amxmodx());
        } catch (const AmxxError& error) {
            return error.message();
        }
        AmxxCompiler compiler;
        // The adjustment runs before compile, so a setting such as the time limit applies to this
        // compile.
        if (adjust)
            adjust(compiler);
        const AmxxCompileOutcome result = compileWith(compiler, folder, sma());
        // The compiler's text is kept for tests that inspect it after failure() returns.
        output = result.output;
        return result.failure;
    }

    // Besides the contents, the checks on folder entries make sure no extra file, such as a
    // temporary output, is left in compiled/ or plugins/.
    void expectNothingChanged()
    {
        EXPECT_EQ(server.read(QStringLiteral("scripting/compiled/vip.amxx")), kOldPlugin);
        EXPECT_EQ(folderEntries(server.path(QStringLiteral("scripting/compiled"))), QStringList{"vip.amxx"});
        EXPECT_EQ(server.read(QStringLiteral("plugins/vip.amxx")), kInstalledPlugin);
        EXPECT_EQ(folderEntries(server.path(QStringLiteral("plugins"))), QStringList{"vip.amxx"});
        EXPECT_EQ(server.read(QStringLiteral("configs/plugins.ini")), pluginsIni);
    }

    ServerFolder server;
    QByteArray pluginsIni;
    QString output;
};

// A single row of the fault table; name becomes the test's name.
struct Fault {
    const char* name;
    // Breaks the folder or sets the stand-in's mode.
    std::function<void(const ServerFolder&)> setUp;
    // Words the message must hold.
    QStringList said;
};

// This makes gtest print the row's name rather than its raw bytes.
void PrintTo(const Fault& fault, std::ostream* os)
{
    *os << fault.name;
}

class CompileFaultTable : public CompileFault, public testing::WithParamInterface<Fault> {};

TEST_P(CompileFaultTable, SaysWhyAndLeavesThePreviousPluginAsItWas)
{
    GetParam().setUp(server);
    // A one-second limit keeps the Hang row short, and the row expects that limit quoted in its
    // message.
    const QString message = failure([](AmxxCompiler& compiler) { compiler.setTimeLimit(1s); });
    for (const QString& said : GetParam().said)
        EXPECT_TRUE(message.contains(said)) << message.toStdString() << "\nlacks: " << said.toStdString();
    expectNothingChanged();
}

const auto fakeMode = [](const char* mode) {
    return [mode](const ServerFolder& server) { server.setFakeMode(QString::fromLatin1(mode)); };
};

// Rows that rely on execute permission or an ELF loader are POSIX-only. Each message must contain
// all of its row's words; NoLibrary, for example, must also name the platform's library file.
const Fault kFaults[] = {
    {"NoCompiler", [](const ServerFolder& s) { QFile::remove(s.compiler()); }, {"нет компилятора AMX Mod X"}},
    {"NoLibrary",
     [](const ServerFolder& s) { QFile::remove(s.path("scripting/" + amxxLibraryName())); },
     {"нет его библиотеки", amxxLibraryName()}},
    {"NoIncludeFolder",
     [](const ServerFolder& s) { QDir(s.path("scripting/include")).removeRecursively(); },
     {"нет папки include"}},
#ifndef Q_OS_WIN
    {"CompilerNotExecutable",
     [](const ServerFolder& s) { QFile::setPermissions(s.compiler(), QFile::ReadOwner | QFile::WriteOwner); },
     {"не отмечен как программа", "chmod +x amxxpc"}},
    {"ThirtyTwoBitCompilerWithoutItsLoader",
     [](const ServerFolder& s) { s.write("scripting/amxxpc", elfI386WithLoader("/lib/ld-linux-absent.so.2")); },
     {"32-битный", "/lib/ld-linux-absent.so.2",
      "sudo dpkg --add-architecture i386 && sudo apt-get update && sudo apt-get install libc6:i386 libstdc++6:i386"}},
    {"LibraryTheSystemCannotLoad", fakeMode("missing-library"), {"не хватает библиотеки libstdc++.so.6"}},
#endif
    {"LibraryTheCompilerCannotLoad", fakeMode("no-library"), {"не загрузил свою библиотеку", amxxLibraryName()}},
    {"ErrorsWithExitStatusZero", fakeMode("errors"), {"нашёл ошибки"}},
    {"NonZeroExitStatus", fakeMode("exit1"), {"с кодом 1"}},
    {"Crash", fakeMode("crash"), {"аварийно"}},
    {"Hang", fakeMode("hang"), {"не закончил за 1 с"}},
    {"NoAmxxWritten", fakeMode("nothing"), {"не записал файл .amxx"}},
    {"EmptyAmxxWritten", fakeMode("empty"), {"не записал файл .amxx"}},
};

// Each row's name becomes the test name, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Faults, CompileFaultTable, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST_F(CompileFault, OutputFolderThatCannotBeMadeIsAFileError)
{
    // A file takes the place of the compiled folder, so the compiler cannot create that folder;
    // the file must keep its contents afterwards.
    QDir(server.path("scripting/compiled")).removeRecursively();
    server.write("scripting/compiled", kOldPlugin);
    EXPECT_EQ(failure(), QStringLiteral("Cannot create folder \"%1\"")
                             .arg(QDir::toNativeSeparators(server.path("scripting/compiled"))));
    EXPECT_EQ(server.read("scripting/compiled"), kOldPlugin);
}

TEST_F(CompileFault, ErrorsInTheOutputAreShownInFullWithTheirLineNumbers)
{
    server.setFakeMode(QStringLiteral("errors"));
    failure();
    EXPECT_TRUE(output.contains("vip.sma(12) : error 017: undefined symbol \"vip_menu\"")) << output.toStdString();
    EXPECT_TRUE(output.contains("vip.sma(40) : warning 217: loose indentation")) << output.toStdString();
}

// The compiler's two streams come as one, each line whole and in the order
// written, past what a pipe holds at once.
TEST_F(CompileFault, OutputOfBothStreamsIsReadWholeInTheOrderWritten)
{
    server.setFakeMode(QStringLiteral("warnings-on-both-streams"));
    EXPECT_EQ(failure(), QString());
    static const QRegularExpression warning(QStringLiteral(R"(^vip\.sma\((\d+)\) : warning 217: loose indentation\r?$)"),
                                            QRegularExpression::MultilineOption);
    QList<int> lines;
    for (QRegularExpressionMatchIterator it = warning.globalMatch(output); it.hasNext();)
        lines << it.next().captured(1).toInt();
    // The warning lines must be numbered 1 to 3000 in order. A lost, split or reordered line
    // breaks the equality.
    QList<int> written(3000);
    std::iota(written.begin(), written.end(), 1);
    EXPECT_EQ(lines, written);
    EXPECT_TRUE(output.endsWith(QStringLiteral("Done.\n")) || output.endsWith(QStringLiteral("Done.\r\n")))
        << output.right(200).toStdString();
}

// A file system that refuses to put a finished file in place, as a full
// disk or a locked file would.
class RefusingReplaceIo : public SystemIo {
public:
    // Every replace fails with access denied and names no file moved aside.
    Replacement replace(const QString&, const QString&) override { return {accessDeniedError(), {}}; }
};

TEST_F(CompileFault, OutputThatCannotTakeThePreviousPluginsPlaceLeavesItAndNoNewFile)
{
    // The compiler does its file moves through the injected io, so the refusal reaches it.
    RefusingReplaceIo io;
    AmxxCompiler compiler(io);
    const AmxxCompileOutcome result = compileWith(compiler, findAmxxFolder(server.amxmodx()), sma());
    const QString amxx = QDir::toNativeSeparators(server.path("scripting/compiled/vip.amxx"));
    // The message gives the native path and the reason in the form reasonAsShown renders it.
    EXPECT_EQ(result.failure, QStringLiteral("Cannot create file \"%1\". %2").arg(amxx, reasonAsShown(accessDeniedError())));
    expectNothingChanged();
}

// Windows moves the old .amxx aside to replace it; where it cannot then be
// removed, the new one is in place and the build counts, and the outcome
// names the old file left behind.
TEST_F(CompileFault, OldPluginMovedAsideAndNotRemovedIsNamedAndTheBuildCounts)
{
    // Replace calls are never made to fail, since that would take the largest int count of calls.
    FailingIo io(Call::Replace, std::numeric_limits<int>::max()); // no call fails but the removal
    io.replaceAsWindowsDoes();
    // With Windows-style replacing and every removal failing, the old file stays beside the new
    // one under some other name.
    io.failEveryRemoval();
    AmxxCompiler compiler(io);
    const AmxxCompileOutcome result = compileWith(compiler, findAmxxFolder(server.amxmodx()), sma());
    EXPECT_EQ(result.failure, QString());
    EXPECT_EQ(server.read("scripting/compiled/vip.amxx"), "new plugin");
    const QStringList files = folderEntries(server.path("scripting/compiled"));
    ASSERT_EQ(files.size(), 2) << files.join(u' ').toStdString();
    // The aside file's name is not fixed, so the test takes whichever entry is not vip.amxx.
    const QString aside = files.at(files.at(0) == QStringLiteral("vip.amxx") ? 1 : 0);
    EXPECT_EQ(server.read("scripting/compiled/" + aside), kOldPlugin);
    const QString amxx = QDir::toNativeSeparators(server.path("scripting/compiled/vip.amxx"));
    const QString kept = QDir::toNativeSeparators(server.path("scripting/compiled/" + aside));
    // Only the start is checked, since the message goes on after naming both files.
    EXPECT_TRUE(result.leftBehind.startsWith(
        QStringLiteral("The file \"%1\" is saved. The previous file \"%2\" is left behind").arg(amxx, kept)))
        << result.leftBehind.toStdString();
}

TEST_F(CompileFault, CancelStopsTheCompilerAndLeavesThePreviousPlugin)
{
    server.setFakeMode(QStringLiteral("hang"));
    AmxxCompiler compiler;
    QSignalSpy spy(&compiler, &AmxxCompiler::compiled);
    compiler.compile(findAmxxFolder(server.amxmodx()), sma());
    EXPECT_TRUE(compiler.isRunning());
    // The cancel fires after 200 ms, from the event loop that spy.wait runs inside compiledResult.
    QTimer::singleShot(200, &compiler, &AmxxCompiler::cancel);
    // A cancelled compile reports the cancellation as its failure and must leave every file as it
    // was.
    EXPECT_EQ(compiledResult(compiler, spy).failure, QStringLiteral("Компиляция отменена"));
    expectNothingChanged();
}

TEST_F(CompileFault, SuccessReplacesThePreviousPluginAndSaysWhatWasBuilt)
{
    AmxxCompiler compiler;
    const AmxxCompileOutcome result = compileWith(compiler, findAmxxFolder(server.amxmodx()), sma());
    EXPECT_EQ(result.failure, QString());
    EXPECT_EQ(result.version, QStringLiteral("AMX Mod X 1.10.0.5468"));
    EXPECT_EQ(result.smaPath, sma());
    EXPECT_EQ(result.amxxPath, server.path("scripting/compiled/vip.amxx"));
    EXPECT_EQ(result.amxxBytes, 10);
    EXPECT_EQ(server.read("scripting/compiled/vip.amxx"), "new plugin");
    EXPECT_EQ(folderEntries(server.path("scripting/compiled")), QStringList{"vip.amxx"});
    // Installing is a step of its own.
    EXPECT_EQ(server.read("plugins/vip.amxx"), kInstalledPlugin);
}

// The stand-in reads its mode from its working folder and writes down what
// it was given: paths inside that folder relative to it, since amxxpc takes
// them in the system's 8-bit code page on Windows, and others whole.
TEST_F(CompileFault, RunsInItsFolderWithTheIncludeFolderATemporaryOutputAndItsLibraryPath)
{
    AmxxCompiler compiler;
    const AmxxFolder folder = findAmxxFolder(server.amxmodx());
    ASSERT_TRUE(compileWith(compiler, folder, sma()).succeeded());
    // The source lies inside scripting, so paths are relative to it; the output goes to a
    // temporary vip.compiling.amxx.
    const QStringList inside{"vip.sma", "-iinclude", "-o" + QDir::toNativeSeparators("compiled/vip.compiling.amxx")};
    QStringList arguments = QString::fromLocal8Bit(server.read("scripting/fake-args")).split(u'\n');
    EXPECT_EQ(arguments.mid(0, 3), inside);
#ifndef Q_OS_WIN
    EXPECT_TRUE(arguments.value(3).startsWith("LD_LIBRARY_PATH=" + server.scripting())) << arguments.value(3).toStdString();
#endif

    // A source outside the folder is passed as a full native path, and its output is written
    // beside it.
    QTemporaryDir elsewhere;
    const QString mine = elsewhere.filePath("vip.sma");
    ASSERT_TRUE(QFile::copy(sma(), mine));
    ASSERT_TRUE(compileWith(compiler, folder, mine).succeeded());
    arguments = QString::fromLocal8Bit(server.read("scripting/fake-args")).split(u'\n');
    EXPECT_EQ(arguments.mid(0, 3),
              QStringList({QDir::toNativeSeparators(mine), "-iinclude",
                           "-o" + QDir::toNativeSeparators(elsewhere.filePath("vip.compiling.amxx"))}));
    // After the compile the result sits beside the source as vip.amxx.
    EXPECT_EQ(fileContents(elsewhere.filePath("vip.amxx")), "new plugin");
}

TEST_F(CompileFault, ReadsTheVersionFromTheCompilersBanner)
{
    AmxxCompiler compiler;
    // versionRead carries the version first and an error text second; exactly one of them is
    // filled.
    QSignalSpy spy(&compiler, &AmxxCompiler::versionRead);
    compiler.readVersion(findAmxxFolder(server.amxmodx()));
    ASSERT_TRUE(spy.wait(20'000));
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("AMX Mod X 1.10.0.5468"));
    EXPECT_EQ(spy.at(0).at(1).toString(), QString());

    server.setFakeMode(QStringLiteral("missing-library"));
    compiler.readVersion(findAmxxFolder(server.amxmodx()));
    ASSERT_TRUE(spy.wait(20'000));
    EXPECT_EQ(spy.at(1).at(0).toString(), QString());
    EXPECT_FALSE(spy.at(1).at(1).toString().isEmpty());
}

// What the admin may choose: the amxmodx folder, its scripting folder, or
// the folder an AMX Mod X download was unpacked into.
class FindAmxxFolder : public testing::TestWithParam<const char*> {};

TEST_P(FindAmxxFolder, FindsTheCompilerAndTheServerFolder)
{
    ServerFolder server;
    server.installFakeCompiler(QStringLiteral("ok"));
    // "." stands for the root of the unpacked download; a trailing slash must be accepted as well.
    const AmxxFolder folder = findAmxxFolder(QDir(server.root()).filePath(QString::fromLatin1(GetParam())));
    EXPECT_EQ(folder.scripting, server.scripting());
    EXPECT_EQ(folder.compiler, server.compiler());
    EXPECT_EQ(folder.include, server.path("scripting/include"));
    EXPECT_EQ(folder.server, server.amxmodx());
}

INSTANTIATE_TEST_SUITE_P(Choices, FindAmxxFolder,
                         testing::Values("addons/amxmodx", "addons/amxmodx/scripting", "addons/amxmodx/scripting/",
                                         "."));

TEST(FindAmxxFolderOfACompilerAlone, HasNoServerToInstallInto)
{
    ServerFolder server;
    server.installFakeCompiler(QStringLiteral("ok"));
    // Without a plugins folder there is nothing to install into, so server is empty.
    QDir(server.path("plugins")).removeRecursively();
    EXPECT_EQ(findAmxxFolder(server.amxmodx()).server, QString());
}

TEST(AmxxFolderOfPlugin, OnlyAScriptingFolderOfAnAmxmodxFolderWithACompiler)
{
    ServerFolder server;
    server.write("scripting/vip.sma", {});
    EXPECT_EQ(amxxFolderOfPlugin(server.path("scripting/vip.sma")), std::nullopt) << "no compiler yet";
    server.installFakeCompiler(QStringLiteral("ok"));
    EXPECT_EQ(amxxFolderOfPlugin(server.path("scripting/vip.sma")), findAmxxFolder(server.amxmodx()));
    // A scripting folder directly under the root is not inside addons/amxmodx, so it does not
    // count.
    QDir().mkpath(server.root() + "/scripting");
    EXPECT_EQ(amxxFolderOfPlugin(server.root() + "/scripting/vip.sma"), std::nullopt) << "not in addons/amxmodx";
    EXPECT_EQ(amxxFolderOfPlugin(server.path("plugins/vip.sma")), std::nullopt);
}

struct OutputCase {
    const char* sma;
    const char* amxx;
};

void PrintTo(const OutputCase& c, std::ostream* os)
{
    *os << c.sma;
}

class AmxxOutputPath : public testing::TestWithParam<OutputCase> {};

TEST_P(AmxxOutputPath, CompiledFolderOfAScriptingFolderElseBesideTheSource)
{
    const QString root = QDir::rootPath();
    // The root prefix makes each case an absolute path on every platform.
    EXPECT_EQ(amxxOutputPath(root + GetParam().sma), root + GetParam().amxx);
}

// "Scripting" matches whatever its case, an upper-case .SMA is still replaced, and "scripting-old"
// is not a scripting folder.
INSTANTIATE_TEST_SUITE_P(Paths, AmxxOutputPath,
                         testing::Values(OutputCase{"srv/scripting/vip.sma", "srv/scripting/compiled/vip.amxx"},
                                         OutputCase{"srv/Scripting/vip.sma", "srv/Scripting/compiled/vip.amxx"},
                                         OutputCase{"home/vip.sma", "home/vip.amxx"},
                                         OutputCase{"home/my.vip.SMA", "home/my.vip.amxx"},
                                         OutputCase{"home/scripting-old/vip.sma", "home/scripting-old/vip.amxx"}));

struct BannerCase {
    const char* output;
    const char* version;
};

void PrintTo(const BannerCase& c, std::ostream* os)
{
    *os << '"' << c.version << '"';
}

class AmxxCompilerVersion : public testing::TestWithParam<BannerCase> {};

TEST_P(AmxxCompilerVersion, IsWhatTheBannerSays)
{
    EXPECT_EQ(amxxCompilerVersion(QString::fromLatin1(GetParam().output)), QString::fromLatin1(GetParam().version));
}

// Both banner layouts are read: "AMX Mod X Compiler <version>" and "Welcome to the AMX Mod X
// <version> Compiler.". Error lines give an empty version, even one that holds the phrase
// mid-line.
INSTANTIATE_TEST_SUITE_P(
    Banners, AmxxCompilerVersion,
    testing::Values(BannerCase{"AMX Mod X Compiler 1.10.0.5468\nCopyright (c) 1997-2006 ITB CompuPhase\n",
                               "AMX Mod X 1.10.0.5468"},
                    BannerCase{"AMX Mod X Compiler 1.9.0.5294\r\nCopyright\r\n", "AMX Mod X 1.9.0.5294"},
                    BannerCase{"Welcome to the AMX Mod X 1.8.1-300 Compiler.\nCopyright (c) 1997-2013 ITB\n",
                               "AMX Mod X 1.8.1-300"},
                    BannerCase{"compiler failed to instantiate: amxxpc32.so: cannot open shared object file\n", ""},
                    BannerCase{"vip.sma(3) : error 010: AMX Mod X Compiler 1.10 is a string here\n", ""}));

} // namespace
