// The window with the admin's own AMX Mod X, for each version our users
// have: its compiler, library and include files laid out in a temporary
// server folder as an admin's addons/amxmodx is. The compilers are those of
// AMX Mod X's build in AMXX_BUILD/<version>/ (amxxpc and amxxpc32.so, or
// amxxpc.exe and amxxpc32.dll on Windows); the plugin built is then played
// in AMX Mod X's Pawn machine (AMXX_BUILD/vm/amxrun, a Linux program).

#include "amxrun.h"
#include "compile_panel.h"
#include "files.h"
#include "golden.h"
#include "golden_definitions.h"
#include "qt_printers.h"
#include "in_game_menu.h"
#include "server_folder.h"
#include "source_file_writer.h"
#include "window_fixture.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The folder of AMX Mod X's build, or empty after marking the test skipped;
// with VIPMENU_REQUIRE_AMXX=1 (CI) a missing compiler fails instead.
QString amxxBuild(const QString& version)
{
    const QString build = qEnvironmentVariable("AMXX_BUILD");
    const QString folder = QDir(build).filePath(version);
    QString whyNot;
    if (build.isEmpty())
        whyNot = QStringLiteral("AMXX_BUILD (the folder AMX Mod X's compilers were built into) is not set");
    else if (!QFileInfo(QDir(folder).filePath(amxxCompilerName())).isFile())
        whyNot = QStringLiteral("AMXX_BUILD=%1 holds no %2/%3").arg(build, version, amxxCompilerName());
    if (whyNot.isEmpty())
        return folder;
    if (qEnvironmentVariable("VIPMENU_REQUIRE_AMXX") == u"1")
        ADD_FAILURE() << "VIPMENU_REQUIRE_AMXX=1, but " << whyNot.toStdString();
    else
        [&] { GTEST_SKIP() << whyNot.toStdString(); }();
    return {};
}

struct Version {
    const char* folder;
    // What its banner says; 1.8.2's compiler still calls itself 1.8.1.
    const char* banner;
};

void PrintTo(const Version& version, std::ostream* os)
{
    *os << version.folder;
}

const Version kVersions[] = {
    {"1.10", "AMX Mod X 1.10.0.5468"},
    {"1.9", "AMX Mod X 1.9.0.5294"},
    {"1.8.2", "AMX Mod X 1.8.1-300"},
};

class WindowWithRealCompiler : public WindowTest, public testing::WithParamInterface<std::tuple<Version, GoldenCase>> {
protected:
    ~WindowWithRealCompiler() override { QSettings().remove(QString::fromLatin1(CompilePanel::kAmxxFolderKey)); }

    const Version& version() const { return std::get<0>(GetParam()); }
    // The golden plugin whose menu the window shows.
    const GoldenCase& menu() const { return std::get<1>(GetParam()); }

    // The window shows the menu, as the admin opened it from `opened`, which
    // Compile then saves over.
    void showMenu(const QString& opened)
    {
        if (menu().definition == MenuDefinition())
            return;
        savePluginSource(generatePluginSource(menu().definition), opened);
        form.openPluginFile(opened);
    }

    QString compile()
    {
        QSignalSpy finished(form.compilePanel(), &CompilePanel::compileFinished);
        click("CompileButton");
        if (finished.isEmpty()) {
            EXPECT_TRUE(finished.wait(60'000)) << "no compile ended";
        }
        return form.findChild<QLabel*>("CompileResult")->text();
    }

    QString output() { return form.findChild<QPlainTextEdit*>("CompilerOutput")->toPlainText(); }

    ServerFolder server;
};

TEST_P(WindowWithRealCompiler, BuildsThePluginTheServerShowsAndInstallsItOnce)
{
    const QString build = amxxBuild(version().folder);
    if (build.isEmpty())
        return;
    server.installCompilerFrom(build);
    const QByteArray ini = server.read("configs/plugins.ini");
    const QString sma = server.path("scripting/vip.sma");
    const QString amxx = server.path("scripting/compiled/vip.amxx");
    showMenu(sma);
    saveDialog.answers.push_back(SaveChoice{sma, 1}); // for a menu not opened

    const QString line = compile();
    EXPECT_EQ(line, QStringLiteral("Скомпилировано: %1, %2 байт, %3, из %4")
                        .arg(QDir::toNativeSeparators(amxx))
                        .arg(QFileInfo(amxx).size())
                        .arg(QString::fromLatin1(version().banner), QDir::toNativeSeparators(sma)))
        << output().toStdString();
    EXPECT_GT(QFileInfo(amxx).size(), 0);
    // The source beside it is the plugin the window shows, byte for byte.
    expectMatchesGolden(fileContents(sma), menu().fileName());
    EXPECT_EQ(folderEntries(server.path("scripting/compiled")), QStringList{"vip.amxx"});

#ifdef Q_OS_WIN
    std::cout << "[ NOTE     ] the Pawn machine runner is a Linux program; the plugin was not played\n";
#else
    const QString runner = QDir(qEnvironmentVariable("AMXX_BUILD")).filePath("vm/amxrun");
    ASSERT_TRUE(QFileInfo(runner).isExecutable()) << runner.toStdString() << " is missing";
    const AmxrunResult played = runCompiledPlugin(runner, amxx, {flagsEvent(1, menu().definition.settings.accessFlag), "alive 1 1", "cmd 1 adminmenu"});
    ASSERT_EQ(played.failure, QString()) << played.log.toStdString();
    ASSERT_EQ(played.menuTexts.size(), 1) << played.log.toStdString();
    EXPECT_EQ(played.menuTexts.front(), inGameMenuText(menu().definition, InGameMenuState::EveryEntryAvailable));
#endif

    click("InstallButton");
    EXPECT_EQ(fileContents(server.path("plugins/vip.amxx")), fileContents(amxx));
    EXPECT_EQ(server.read("configs/plugins.ini"), ini + "vip.amxx\r\n");
    click("InstallButton");
    EXPECT_EQ(server.read("configs/plugins.ini"), ini + "vip.amxx\r\n");
    EXPECT_EQ(folderEntries(server.path("plugins")), QStringList{"vip.amxx"});
}

// The real compiler's failure: an include file gone from the folder. The
// plugin built before stays, byte for byte.
TEST_P(WindowWithRealCompiler, IncludeFileRemovedFailsAndLeavesThePreviousPlugin)
{
    const QString build = amxxBuild(version().folder);
    if (build.isEmpty())
        return;
    server.installCompilerFrom(build);
    showMenu(server.path("scripting/vip.sma"));
    saveDialog.answers.push_back(SaveChoice{server.path("scripting/vip.sma"), 1});
    ASSERT_TRUE(compile().startsWith(QStringLiteral("Скомпилировано: "))) << output().toStdString();
    const QByteArray built = server.read("scripting/compiled/vip.amxx");

    ASSERT_TRUE(QFile::remove(server.path("scripting/include/amxmodx.inc")));
    const QString line = compile();
    EXPECT_TRUE(line.startsWith(QStringLiteral("Не скомпилировано "))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("Прежний .amxx не тронут"))) << line.toStdString();
    EXPECT_TRUE(output().contains(QStringLiteral("amxmodx"))) << output().toStdString();
    EXPECT_EQ(server.read("scripting/compiled/vip.amxx"), built);
    EXPECT_EQ(folderEntries(server.path("scripting/compiled")), QStringList{"vip.amxx"});
    EXPECT_FALSE(form.findChild<QWidget*>("InstallButton")->isEnabled());
}

// A plugin saved outside the AMX Mod X folder, in folders whose names an
// English Windows cannot hand the compiler, is built beside itself all the
// same, and nothing is left in the compiler's folder.
TEST_P(WindowWithRealCompiler, SourceInACyrillicFolderIsBuiltBesideIt)
{
    const QString build = amxxBuild(version().folder);
    if (build.isEmpty())
        return;
    server.installCompilerFrom(build);
    folderDialog.answers.push_back(server.amxmodx());
    QSignalSpy shown(form.compilePanel(), &CompilePanel::folderShown);
    click("AmxxFolderButton");
    ASSERT_TRUE(shown.wait(20'000));
    const QString folder = QDir(server.root()).filePath(QStringLiteral("Иван Петров/Рабочий стол"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString sma = QDir(folder).filePath(QStringLiteral("вип меню.sma"));
    const QString amxx = QDir(folder).filePath(QStringLiteral("вип меню.amxx"));
    showMenu(sma);
    const QStringList scripting = folderEntries(server.scripting());
    saveDialog.answers.push_back(SaveChoice{sma, 1}); // for a menu not opened

    const QString line = compile();
    EXPECT_TRUE(line.startsWith(QStringLiteral("Скомпилировано: %1, ").arg(QDir::toNativeSeparators(amxx))))
        << line.toStdString() << "\n" << output().toStdString();
    EXPECT_GT(QFileInfo(amxx).size(), 0);
    expectMatchesGolden(fileContents(sma), menu().fileName());
    EXPECT_EQ(folderEntries(folder), (QStringList{QStringLiteral("вип меню.amxx"), QStringLiteral("вип меню.sma")}));
    EXPECT_EQ(folderEntries(server.scripting()), scripting);
}

INSTANTIATE_TEST_SUITE_P(Versions, WindowWithRealCompiler,
                         testing::Combine(testing::ValuesIn(kVersions), testing::ValuesIn(goldenCasesOfThisProgram())),
                         [](const testing::TestParamInfo<std::tuple<Version, GoldenCase>>& info) {
                             std::string version = std::get<0>(info.param).folder;
                             std::replace(version.begin(), version.end(), '.', '_');
                             return "AmxModX" + version + "_" + goldenTestName(std::get<1>(info.param));
                         });

} // namespace
