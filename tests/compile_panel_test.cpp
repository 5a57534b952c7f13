#include "accessible_events.h"
#include "compile_panel.h"
#include "design_plugin_source.h"
#include "files.h"
#include "plugin_source_generator.h"
#include "processes.h"
#include "qt_printers.h"
#include "server_folder.h"
#include "source_file_writer.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include <chrono>
#include <functional>

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The window with a server folder whose compiler is the stand-in, and a
// folder of the admin's own for plugins saved elsewhere.
class CompilePanelTest : public WindowTest {
protected:
    CompilePanelTest() { server.installFakeCompiler(QStringLiteral("ok")); }
    // The folder chosen here would be every later window's.
    ~CompilePanelTest() override { QSettings().remove(QString::fromLatin1(CompilePanel::kAmxxFolderKey)); }

    CompilePanel* panel() { return form.compilePanel(); }
    QLabel* resultLine() { return child<QLabel>("CompileResult"); }
    QPushButton* compileButton() { return child<QPushButton>("CompileButton"); }

    void chooseServerFolder()
    {
        folderDialog.answers.push_back(server.amxmodx());
        QSignalSpy shown(panel(), &CompilePanel::folderShown);
        click("AmxxFolderButton");
        ASSERT_TRUE(shown.wait(20'000));
    }

    // Starts a compile by `start` and waits for its line.
    void compileBy(const std::function<void()>& start)
    {
        QSignalSpy finished(panel(), &CompilePanel::compileFinished);
        start();
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(20'000)) << "no compile ended";
        }
    }

    void saveAs(const QString& path) { saveDialog.answers.push_back(SaveChoice{path, 1}); }

    ServerFolder server;
    QTemporaryDir mine;
};

TEST_F(CompilePanelTest, StartsWithNoFolderNoInstallAndNoResult)
{
    EXPECT_EQ(child<QLabel>("AmxxFolderLabel")->text(), QStringLiteral("папка не выбрана"));
    EXPECT_EQ(compileButton()->text(), QStringLiteral("Компилировать"));
    EXPECT_TRUE(compileButton()->toolTip().contains("F9")) << compileButton()->toolTip().toStdString();
    EXPECT_FALSE(child<QWidget>("InstallButton")->isEnabled());
    EXPECT_FALSE(resultLine()->isVisible());
    EXPECT_FALSE(child<QWidget>("CompilerOutput")->isVisible());
    EXPECT_FALSE(child<QWidget>("CompileProgress")->isVisible());
    // The compile rows stand below the band, inside the window.
    EXPECT_GT(panel()->y(), child<QWidget>("Button5")->geometry().bottom());
    EXPECT_TRUE(form.rect().contains(panel()->geometry()));
}

// The row's texts as a screen reader reads them on entering the row (Orca
// joins the labels of the group the focus enters): each label's name, in
// order, naming AMX Mod X once, before the folder.
TEST_F(CompilePanelTest, TheRowIsReadAsItReadsOnScreen)
{
    const auto rowText = [this] {
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(panel());
        QStringList labels;
        for (int i = 0; i < row->childCount(); ++i) {
            if (row->child(i)->role() == QAccessible::StaticText)
                labels.append(row->child(i)->text(QAccessible::Name));
        }
        return labels.join(u' ');
    };
    EXPECT_EQ(rowText(), QStringLiteral("AMX Mod X: папка не выбрана"));
    chooseServerFolder();
    EXPECT_EQ(rowText(), QStringLiteral("AMX Mod X: ") + native(server.amxmodx()) + QStringLiteral(" — AMX Mod X 1.10.0.5468"));
}

TEST_F(CompilePanelTest, ChosenFolderShowsItsVersionAndIsKeptForTheNextRun)
{
    chooseServerFolder();
    const QString shown = child<QLabel>("AmxxFolderLabel")->text();
    EXPECT_EQ(shown, native(server.amxmodx()) + QStringLiteral(" — AMX Mod X 1.10.0.5468"));
    EXPECT_EQ(QSettings().value(CompilePanel::kAmxxFolderKey).toString(), server.amxmodx());

    TForm1 next(TForm1Dialogs{saveDialog, errorBox, openDialog, questionBox, settingsDialog, folderDialog, saveChangesBox});
    QSignalSpy nextShown(next.compilePanel(), &CompilePanel::folderShown);
    ASSERT_TRUE(nextShown.wait(20'000));
    EXPECT_EQ(next.findChild<QLabel*>("AmxxFolderLabel")->text(), shown);
}

TEST_F(CompilePanelTest, FolderWithoutACompilerIsSaidAndCompilesNothing)
{
    folderDialog.answers.push_back(mine.path());
    click("AmxxFolderButton");
    EXPECT_EQ(child<QLabel>("AmxxFolderLabel")->text(), native(mine.path()) + QStringLiteral(" — не подходит"));
    EXPECT_TRUE(resultLine()->text().contains(QStringLiteral("нет компилятора AMX Mod X")));

    saveAs(mine.filePath("vip.sma"));
    folderDialog.answers.push_back(std::nullopt); // asked again, and cancelled
    compileBy([this] { click("CompileButton"); });
    EXPECT_TRUE(resultLine()->text().startsWith(QStringLiteral("Не скомпилировано ") + native(mine.filePath("vip.sma"))))
        << resultLine()->text().toStdString();
    EXPECT_FALSE(QFileInfo::exists(mine.filePath("vip.amxx")));

    // A folder asked for by a compile is refused in the compile's own line,
    // told once.
    folderDialog.answers.push_back(mine.path());
    AccessibleEvents events;
    compileBy([this] { click("CompileButton"); });
    EXPECT_TRUE(resultLine()->text().contains(QStringLiteral("нет компилятора AMX Mod X"))) << resultLine()->text().toStdString();
    EXPECT_EQ(events.announcements(), QStringList{resultLine()->text()});
}

// A folder that cannot serve is said whole, however long the reason and
// the path: the row names the folder, shortened in its middle where it must
// be, and the line below it gives the reason, told to a screen reader.
TEST_F(CompilePanelTest, AFolderRefusalIsShownWholeAndTold)
{
    const QString deep = mine.filePath(QStringLiteral("очень длинная папка сервера с плагинами/") + QString(60, u'п'));
    ASSERT_TRUE(QDir().mkpath(deep));
    folderDialog.answers.push_back(deep);
    AccessibleEvents events;
    click("AmxxFolderButton");

    QLabel* row = child<QLabel>("AmxxFolderLabel");
    EXPECT_TRUE(row->text().endsWith(QStringLiteral(" — не подходит"))) << row->text().toStdString();
    EXPECT_EQ(row->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    const QString reason = QStringLiteral("В папке «%1» нет компилятора AMX Mod X (%2): выберите папку addons/amxmodx, "
                                          "её папку scripting или папку распакованного AMX Mod X")
                               .arg(native(deep), amxxCompilerName());
    EXPECT_EQ(row->accessibleName(), native(deep) + QStringLiteral(" — ") + reason);
    EXPECT_EQ(resultLine()->text(), QStringLiteral("Папка AMX Mod X не подходит: ") + reason);
    EXPECT_TRUE(resultLine()->isVisible());
    EXPECT_LE(resultLine()->heightForWidth(resultLine()->width()), resultLine()->height());
    EXPECT_TRUE(form.rect().contains(onForm(resultLine())));
    EXPECT_EQ(events.announcements(), QStringList{resultLine()->text()});

    // Mended, the row shows the version and the reason goes.
    chooseServerFolder();
    EXPECT_EQ(row->text(), native(server.amxmodx()) + QStringLiteral(" — AMX Mod X 1.10.0.5468"));
    EXPECT_FALSE(resultLine()->isVisible());
}

// Either shortcut, as editors have for a build, or the button.
class CompileStart : public CompilePanelTest, public testing::WithParamInterface<const char*> {};

TEST_P(CompileStart, SavesTheShownPluginAndBuildsTheAmxxBesideIt)
{
    chooseServerFolder();
    typeInto("Edit1", "Меню сервера");
    saveAs(mine.filePath("vip.sma"));
    AccessibleEvents events;
    compileBy([this] {
        const QString how = QString::fromLatin1(GetParam());
        if (how == QStringLiteral("button"))
            click("CompileButton");
        else
            QTest::keySequence(&form, QKeySequence(how));
    });
    const QString amxx = native(mine.filePath("vip.amxx"));
    const QString line = QStringLiteral("Скомпилировано: ") + amxx + QStringLiteral(", 10 байт, AMX Mod X 1.10.0.5468, из ") +
                         native(mine.filePath("vip.sma"));
    EXPECT_EQ(resultLine()->text(), line);
    EXPECT_EQ(resultLine()->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    // Told once, with the files' names alone.
    EXPECT_EQ(events.announcements(),
              QStringList{QStringLiteral("Скомпилировано: vip.amxx, 10 байт, AMX Mod X 1.10.0.5468, из vip.sma")});
    // Built from the bytes of the source beside it: the menu as shown.
    EXPECT_EQ(fileContents(mine.filePath("vip.sma")), pluginFileBytes(form.sourceBuffer()));
    EXPECT_TRUE(form.sourceBuffer().join(u'\n').contains(QStringLiteral("Меню сервера")));
    EXPECT_EQ(fileContents(mine.filePath("vip.amxx")), "new plugin");
    EXPECT_EQ(child<QLabel>("Label5")->text(), QStringLiteral("Создано"));
    QPlainTextEdit* output = child<QPlainTextEdit>("CompilerOutput");
    EXPECT_TRUE(output->toPlainText().contains(QStringLiteral("Done.")));
    // The line's two paths wrap, and the compiler's lines still fit in the window.
    EXPECT_TRUE(output->isVisible());
    EXPECT_TRUE(form.rect().contains(QRect(output->mapTo(&form, QPoint()), output->size())));
    EXPECT_LE(resultLine()->heightForWidth(resultLine()->width()), resultLine()->height());
    // The folder chosen is a server's, wherever the source is.
    EXPECT_TRUE(child<QWidget>("InstallButton")->isEnabled());
}

TEST_F(CompilePanelTest, CompilerAloneOffersNoInstall)
{
    QDir(server.path("plugins")).removeRecursively();
    chooseServerFolder();
    saveAs(mine.filePath("vip.sma"));
    compileBy([this] { click("CompileButton"); });
    EXPECT_TRUE(resultLine()->text().startsWith(QStringLiteral("Скомпилировано: ")));
    EXPECT_FALSE(child<QWidget>("InstallButton")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Ways, CompileStart, testing::Values("button", "F9", "Ctrl+B"));

TEST_F(CompilePanelTest, NextCompileSavesOverTheSameFileWithoutAsking)
{
    chooseServerFolder();
    saveAs(mine.filePath("vip.sma"));
    compileBy([this] { click("CompileButton"); });
    typeInto("pn1", "Новый пункт");
    compileBy([this] { click("CompileButton"); });
    EXPECT_EQ(saveDialog.offered.size(), 1u);
    EXPECT_EQ(fileContents(mine.filePath("vip.sma")), pluginFileBytes(form.sourceBuffer()));
    EXPECT_TRUE(form.sourceBuffer().join(u'\n').contains(QStringLiteral("Новый пункт")));
}

// A plugin opened after another was saved is the one compiled: the file
// saved before keeps its own menu. One this program did not write as it
// stands (the design's form) is not replaced unasked.
TEST_F(CompilePanelTest, OpenedPluginIsTheOneCompiledAndTheOneSavedBeforeStays)
{
    chooseServerFolder();
    saveAs(mine.filePath("first.sma"));
    compileBy([this] { click("CompileButton"); });
    const QByteArray first = fileContents(mine.filePath("first.sma"));

    MenuDefinition other;
    other.title = QStringLiteral("Другое меню");
    const QString second = mine.filePath("second.sma");
    ASSERT_TRUE(writeFileContents(second, pluginFileBytes(generatePluginSource(other))));
    form.openPluginFile(second);
    compileBy([this] { click("CompileButton"); });
    EXPECT_EQ(saveDialog.offered.size(), 1u);
    EXPECT_TRUE(resultLine()->text().startsWith(QStringLiteral("Скомпилировано: ") + native(mine.filePath("second.amxx"))))
        << resultLine()->text().toStdString();
    EXPECT_EQ(fileContents(mine.filePath("first.sma")), first);

    const QString design = mine.filePath("design.sma");
    ASSERT_TRUE(writeFileContents(design, designFileBytes(designPluginSource(other))));
    const QByteArray designBytes = fileContents(design);
    form.openPluginFile(design);
    saveDialog.answers.push_back(std::nullopt);
    click("CompileButton");
    EXPECT_EQ(saveDialog.offered.size(), 2u);
    EXPECT_EQ(fileContents(design), designBytes);
    EXPECT_EQ(fileContents(mine.filePath("first.sma")), first);
}

// An unchanged menu's file is left as it is, not saved again.
TEST_F(CompilePanelTest, UnchangedPluginIsNotWrittenAgain)
{
    chooseServerFolder();
    saveAs(mine.filePath("vip.sma"));
    compileBy([this] { click("CompileButton"); });
    QFile saved(mine.filePath("vip.sma"));
    const QDateTime past = QDateTime::currentDateTime().addDays(-1);
    ASSERT_TRUE(saved.open(QIODevice::ReadWrite) && saved.setFileTime(past, QFileDevice::FileModificationTime));
    saved.close();
    compileBy([this] { click("CompileButton"); });
    EXPECT_TRUE(resultLine()->text().startsWith(QStringLiteral("Скомпилировано: ")));
    EXPECT_EQ(QFileInfo(mine.filePath("vip.sma")).lastModified(), past);
}

TEST_F(CompilePanelTest, CancelledSaveCompilesNothing)
{
    chooseServerFolder();
    saveDialog.answers.push_back(std::nullopt);
    click("CompileButton");
    EXPECT_FALSE(panel()->isCompiling());
    EXPECT_FALSE(resultLine()->isVisible());
}

// A plugin saved in a server's scripting folder is that folder's: no folder
// is asked for, the .amxx goes to compiled/ as compile.exe puts it, and it
// can be installed.
TEST_F(CompilePanelTest, PluginInAServersScriptingFolderIsBuiltThereAndInstalled)
{
    const QByteArray ini = server.read("configs/plugins.ini");
    saveAs(server.path("scripting/vip.sma"));
    compileBy([this] { click("CompileButton"); });
    EXPECT_TRUE(folderDialog.folders.empty());
    EXPECT_EQ(server.read("scripting/compiled/vip.amxx"), "new plugin");
    ASSERT_TRUE(child<QWidget>("InstallButton")->isEnabled());

    AccessibleEvents events;
    click("InstallButton");
    const QString added = QStringLiteral("Установлено: ") + native(server.path("plugins/vip.amxx")) +
                          QStringLiteral("; в configs/plugins.ini добавлена строка vip.amxx");
    EXPECT_EQ(resultLine()->text(), added);
    EXPECT_EQ(events.announcements(),
              QStringList{QStringLiteral("Установлено: plugins/vip.amxx; в configs/plugins.ini добавлена строка vip.amxx")});
    EXPECT_EQ(server.read("plugins/vip.amxx"), "new plugin");
    EXPECT_EQ(server.read("configs/plugins.ini"), ini + "vip.amxx\r\n");

    click("InstallButton");
    EXPECT_EQ(resultLine()->text(), QStringLiteral("Установлено: ") + native(server.path("plugins/vip.amxx")) +
                                        QStringLiteral("; в configs/plugins.ini vip.amxx уже есть"));
    EXPECT_EQ(server.read("configs/plugins.ini"), ini + "vip.amxx\r\n");
}

// Where Windows moves an old file aside to replace it and it cannot then
// be removed, the build is done, and its line names the old file left
// behind, for the eye and a screen reader, as the save's error box does.
TEST_F(CompilePanelTest, ABuildThatLeavesTheOldFileBehindSaysSo)
{
    server.write("scripting/compiled/vip.amxx", "old plugin");
    io.replaceAsWindowsDoes();
    io.failEveryRemoval();
    const auto leftBehind = [](const QString& file) {
        return QStringLiteral(". The file \"%1\" is saved. The previous file \"").arg(native(file));
    };

    saveAs(server.path("scripting/vip.sma"));
    AccessibleEvents events;
    compileBy([this] { click("CompileButton"); });
    const QString built = QStringLiteral("Скомпилировано: ") + native(server.path("scripting/compiled/vip.amxx")) +
                          QStringLiteral(", 10 байт, AMX Mod X 1.10.0.5468, из ") +
                          native(server.path("scripting/vip.sma")) + leftBehind(server.path("scripting/compiled/vip.amxx"));
    EXPECT_TRUE(resultLine()->text().startsWith(built)) << resultLine()->text().toStdString();
    EXPECT_TRUE(resultLine()->text().contains(QStringLiteral("is left behind"))) << resultLine()->text().toStdString();
    ASSERT_EQ(events.announcements().size(), 1);
    EXPECT_TRUE(events.announcements().front().startsWith(
        QStringLiteral("Скомпилировано: vip.amxx, 10 байт, AMX Mod X 1.10.0.5468, из vip.sma") +
        leftBehind(server.path("scripting/compiled/vip.amxx"))))
        << events.announcements().front().toStdString();
    EXPECT_EQ(server.read("scripting/compiled/vip.amxx"), "new plugin");
    EXPECT_TRUE(child<QWidget>("InstallButton")->isEnabled());
}

// So is an install's: the plugin and the list are in place, and the line
// names the old ones left behind.
TEST_F(CompilePanelTest, AnInstallThatLeavesTheOldFilesBehindSaysSo)
{
    server.write("plugins/vip.amxx", "installed before");
    io.replaceAsWindowsDoes();
    io.failEveryRemoval();
    saveAs(server.path("scripting/vip.sma"));
    compileBy([this] { click("CompileButton"); });
    ASSERT_TRUE(child<QWidget>("InstallButton")->isEnabled());

    AccessibleEvents events;
    click("InstallButton");
    const auto leftBehind = [](const QString& file) {
        return QStringLiteral(". The file \"%1\" is saved. The previous file \"").arg(native(file));
    };
    const QString line = resultLine()->text();
    EXPECT_TRUE(line.startsWith(QStringLiteral("Установлено: ") + native(server.path("plugins/vip.amxx")) +
                                QStringLiteral("; в configs/plugins.ini добавлена строка vip.amxx") +
                                leftBehind(server.path("plugins/vip.amxx"))))
        << line.toStdString();
    EXPECT_TRUE(line.contains(leftBehind(server.path("configs/plugins.ini")))) << line.toStdString();
    EXPECT_EQ(resultLine()->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    ASSERT_EQ(events.announcements().size(), 1);
    const QString told = events.announcements().front();
    EXPECT_TRUE(told.startsWith(QStringLiteral("Установлено: plugins/vip.amxx; в configs/plugins.ini добавлена строка vip.amxx") +
                                leftBehind(server.path("plugins/vip.amxx"))))
        << told.toStdString();
    EXPECT_TRUE(told.contains(leftBehind(server.path("configs/plugins.ini")))) << told.toStdString();
    EXPECT_EQ(server.read("plugins/vip.amxx"), "new plugin");
}

TEST_F(CompilePanelTest, FailureIsRedWithTheCompilersLinesAndInstallsNothing)
{
    server.setFakeMode("errors");
    server.write("scripting/compiled/vip.amxx", "old plugin");
    saveAs(server.path("scripting/vip.sma"));
    compileBy([this] { click("CompileButton"); });
    EXPECT_EQ(resultLine()->text(), QStringLiteral("Не скомпилировано ") + native(server.path("scripting/vip.sma")) +
                                        QStringLiteral(": Компилятор нашёл ошибки в плагине. Прежний .amxx не тронут"));
    EXPECT_EQ(resultLine()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    const QString output = child<QPlainTextEdit>("CompilerOutput")->toPlainText();
    EXPECT_TRUE(output.contains(QStringLiteral("(12) : error 017: undefined symbol \"vip_menu\""))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("(40) : warning 217: loose indentation"))) << output.toStdString();
    EXPECT_FALSE(child<QWidget>("InstallButton")->isEnabled());
    EXPECT_EQ(server.read("scripting/compiled/vip.amxx"), "old plugin");
}

// While the compiler runs the window answers: Compile turns into Cancel, a
// busy bar runs, the folder cannot change; the button or Escape stops it.
class CompileCancel : public CompilePanelTest, public testing::WithParamInterface<const char*> {};

TEST_P(CompileCancel, BusyUntilCancelledAndThePreviousPluginStays)
{
    server.setFakeMode("hang");
    server.write("scripting/compiled/vip.amxx", "old plugin");
    saveAs(server.path("scripting/vip.sma"));
    click("CompileButton");
    ASSERT_TRUE(panel()->isCompiling());
    EXPECT_EQ(compileButton()->text(), QStringLiteral("Отменить"));
    EXPECT_TRUE(child<QProgressBar>("CompileProgress")->isVisible());
    EXPECT_FALSE(child<QWidget>("AmxxFolderButton")->isEnabled());
    EXPECT_TRUE(resultLine()->text().startsWith(QStringLiteral("Компилируется "))) << resultLine()->text().toStdString();
    // The window still takes input.
    typeInto("Edit1", "печатаю");
    EXPECT_EQ(editOf(child<QWidget>("Edit1"))->text(), QStringLiteral("печатаю"));

    compileBy([this] {
        if (QByteArray(GetParam()) == "button")
            click("CompileButton");
        else
            QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_FALSE(panel()->isCompiling());
    EXPECT_EQ(resultLine()->text(), QStringLiteral("Не скомпилировано ") + native(server.path("scripting/vip.sma")) +
                                        QStringLiteral(": Компиляция отменена. Прежний .amxx не тронут"));
    EXPECT_EQ(compileButton()->text(), QStringLiteral("Компилировать"));
    EXPECT_FALSE(child<QProgressBar>("CompileProgress")->isVisible());
    EXPECT_TRUE(child<QWidget>("AmxxFolderButton")->isEnabled());
    EXPECT_EQ(server.read("scripting/compiled/vip.amxx"), "old plugin");
    EXPECT_EQ(folderEntries(server.path("scripting/compiled")), QStringList{"vip.amxx"});
}

INSTANTIATE_TEST_SUITE_P(Ways, CompileCancel, testing::Values("button", "Escape"));

bool listedIn(qint64 id, const std::vector<qint64>& ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::vector<qint64> idsOf(const std::vector<ProcessEntry>& processes)
{
    std::vector<qint64> ids;
    for (const ProcessEntry& process : processes)
        ids.push_back(process.id);
    return ids;
}

// The processes this one started that were not running at `before`.
std::vector<qint64> startedSince(const std::vector<qint64>& before)
{
    std::vector<qint64> started;
    for (const ProcessEntry& process : runningProcesses()) {
        if (process.parent == QCoreApplication::applicationPid() && !listedIn(process.id, before))
            started.push_back(process.id);
    }
    return started;
}

// What is left, once `patience` is over, of the processes `started` and of
// the ones they or this process started since `before`: each as its name
// and id. A console host that Wine starts for a program is that program's
// child.
QStringList leftBehind(const std::vector<qint64>& before, const std::vector<qint64>& started,
                       std::chrono::milliseconds patience)
{
    const QDeadlineTimer deadline(patience);
    for (;;) {
        QStringList left;
        for (const ProcessEntry& process : runningProcesses()) {
            if (listedIn(process.id, before))
                continue;
            if (listedIn(process.id, started) || listedIn(process.parent, started) ||
                process.parent == QCoreApplication::applicationPid())
                left << QStringLiteral("%1 (%2)").arg(process.name).arg(process.id);
        }
        if (left.isEmpty() || deadline.hasExpired())
            return left;
        QThread::msleep(50);
    }
}

// Stop pressed as Compile starts the compiler, or a few tens of milliseconds
// later: nothing of that compile keeps running, neither the compiler nor a
// console host of its own. Wine 8 gives a console program started without a
// console a host of its own, which never ends when the program is killed
// while it starts, and keeps open the output its starter was given.
class CompileStoppedAsItStarts : public CompilePanelTest, public testing::WithParamInterface<int> {};

TEST_P(CompileStoppedAsItStarts, LeavesNoProcessBehind)
{
    server.setFakeMode("hang");
    saveAs(server.path("scripting/vip.sma"));
    const std::vector<qint64> before = idsOf(runningProcesses());
    click("CompileButton");
    ASSERT_TRUE(panel()->isCompiling());
    const std::vector<qint64> started = startedSince(before);
    ASSERT_FALSE(started.empty()) << "no compiler among the processes started";

    compileBy([this] {
        if (GetParam() == 0)
            click("CompileButton");
        else
            QTimer::singleShot(GetParam(), &form, [this] { click("CompileButton"); });
    });
    EXPECT_EQ(resultLine()->text(), QStringLiteral("Не скомпилировано ") + native(server.path("scripting/vip.sma")) +
                                        QStringLiteral(": Компиляция отменена. Прежний .amxx не тронут"));
    // Time for a host that does end to end, under load too.
    EXPECT_EQ(leftBehind(before, started, std::chrono::seconds(5)), QStringList());
}

INSTANTIATE_TEST_SUITE_P(MillisecondsLater, CompileStoppedAsItStarts, testing::Values(0, 15, 30, 45, 60, 90),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "ms"; });

class InstallAfterABuild;

// What comes after a plugin was built for the server and could be
// installed; each leaves nothing to install but what was just built.
struct AfterABuild {
    const char* name;
    std::function<void(InstallAfterABuild&)> then;
    // Whether `then` compiles, or tries to; otherwise it changes the .sma.
    bool compiles = true;
    // Where the .sma was changed outside: the line Install gives.
    bool installRefused = false;
};

void PrintTo(const AfterABuild& c, std::ostream* os) { *os << c.name; }

class InstallAfterABuild : public CompilePanelTest, public testing::WithParamInterface<AfterABuild> {
public:
    using CompilePanelTest::click;
    using CompilePanelTest::compileBy;
    using CompilePanelTest::saveAs;
    using CompilePanelTest::typeInto;
    using CompilePanelTest::folderDialog;
    using CompilePanelTest::form;
    using CompilePanelTest::mine;
    using CompilePanelTest::panel;
    using CompilePanelTest::resultLine;
    using CompilePanelTest::saveDialog;
    using CompilePanelTest::server;

    void compile()
    {
        compileBy([this] { click("CompileButton"); });
    }
    QString sma() const { return server.path("scripting/vip.sma"); }
};

TEST_P(InstallAfterABuild, InstallsOnlyWhatWasJustBuiltFromTheSmaAsItIs)
{
    const QByteArray ini = server.read("configs/plugins.ini");
    saveAs(sma());
    compile();
    ASSERT_TRUE(child<QWidget>("InstallButton")->isEnabled());
    const QString builtLines = child<QPlainTextEdit>("CompilerOutput")->toPlainText();

    GetParam().then(*this);
    EXPECT_FALSE(panel()->isCompiling());
    EXPECT_FALSE(child<QWidget>("InstallButton")->isEnabled());
    // The compiler's lines are the last compile's, or none: never those of
    // the build before another compile.
    const QString lines = child<QPlainTextEdit>("CompilerOutput")->toPlainText();
    if (GetParam().compiles) {
        EXPECT_TRUE(lines.isEmpty() || lines != builtLines) << lines.toStdString();
    } else {
        EXPECT_EQ(lines, builtLines);
    }
    EXPECT_EQ(child<QWidget>("CompilerOutput")->isVisible(), !lines.isEmpty());

    click("InstallButton");
    if (GetParam().installRefused) {
        EXPECT_EQ(resultLine()->text(), QStringLiteral("Не установлено: ") + native(sma()) +
                                            QStringLiteral(" изменился после компиляции, скомпилируйте его снова"));
    }
    EXPECT_EQ(folderEntries(server.path("plugins")), QStringList{});
    EXPECT_EQ(server.read("configs/plugins.ini"), ini);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallAfterABuild,
    testing::Values(
        AfterABuild{"FailedCompile",
                    [](InstallAfterABuild& t) {
                        t.server.setFakeMode("errors");
                        t.typeInto("pn1", "другое");
                        t.compile();
                    }},
        AfterABuild{"CancelledCompile",
                    [](InstallAfterABuild& t) {
                        t.server.setFakeMode("hang");
                        t.click("CompileButton");
                        t.compileBy([&t] { t.click("CompileButton"); });
                    }},
        AfterABuild{"StoppedCompile",
                    [](InstallAfterABuild& t) {
                        t.server.setFakeMode("hang");
                        t.panel()->compiler().setTimeLimit(std::chrono::milliseconds(200));
                        t.compile();
                    }},
        // Another plugin, whose compile cannot start: no AMX Mod X folder is
        // chosen for a plugin outside a server's scripting folder.
        AfterABuild{"CompileWithNoFolder",
                    [](InstallAfterABuild& t) {
                        savePluginSource(generatePluginSource(MenuDefinition()), t.mine.filePath("other.sma"));
                        t.form.openPluginFile(t.mine.filePath("other.sma"));
                        t.folderDialog.answers.push_back(std::nullopt);
                        t.compile();
                        EXPECT_TRUE(t.resultLine()->text().startsWith(QStringLiteral("Не скомпилировано ")));
                    }},
        // The design's form is saved only where the admin says.
        AfterABuild{"CompileWhoseSaveIsCancelled",
                    [](InstallAfterABuild& t) {
                        const QString design = t.mine.filePath("design.sma");
                        ASSERT_TRUE(writeFileContents(design, designFileBytes(designPluginSource(MenuDefinition()))));
                        t.form.openPluginFile(design);
                        t.saveDialog.answers.push_back(std::nullopt);
                        t.click("CompileButton");
                        EXPECT_FALSE(t.resultLine()->isVisible());
                    }},
        AfterABuild{"SmaSavedWithAChange",
                    [](InstallAfterABuild& t) {
                        t.typeInto("pn1", "другое");
                        t.saveAs(t.sma());
                        t.click("Button4");
                    },
                    false},
        AfterABuild{"SmaChangedOutside",
                    [](InstallAfterABuild& t) {
                        ASSERT_TRUE(writeFileContents(t.sma(), "// changed in an editor\r\n"));
                        t.click("InstallButton");
                    },
                    false, true}),
    [](const testing::TestParamInfo<AfterABuild>& info) { return std::string(info.param.name); });

// A .sma saved again as it was is the one the build came from.
TEST_F(CompilePanelTest, SavingTheSameBytesAgainKeepsInstall)
{
    saveAs(server.path("scripting/vip.sma"));
    compileBy([this] { click("CompileButton"); });
    saveAs(server.path("scripting/vip.sma"));
    click("Button4");
    EXPECT_TRUE(child<QWidget>("InstallButton")->isEnabled());
}

// The folder dialog starts where the plugin was saved or opened, once there
// is one.
TEST_F(CompilePanelTest, FolderDialogStartsInThePluginsFolder)
{
    folderDialog.answers.push_back(std::nullopt);
    click("AmxxFolderButton");
    saveAs(mine.filePath("vip.sma"));
    click("Button3");
    click("Button4");
    folderDialog.answers.push_back(std::nullopt);
    click("AmxxFolderButton");

    QTemporaryDir other;
    const QString opened = other.filePath("opened.sma");
    savePluginSource(generatePluginSource(MenuDefinition()), opened);
    form.openPluginFile(opened);
    folderDialog.answers.push_back(std::nullopt);
    click("AmxxFolderButton");
    EXPECT_EQ(folderDialog.folders, (std::vector<QString>{QString(), mine.path(), other.path()}));
}

// Closing while the compiler runs stops it and waits for it: the old .amxx
// stays, and nothing of the compile is left.
TEST_F(CompilePanelTest, ClosingDuringACompileStopsItAndKeepsTheOldPlugin)
{
    server.setFakeMode("hang");
    server.write("scripting/compiled/vip.amxx", "old plugin");
    saveAs(server.path("scripting/vip.sma"));
    click("CompileButton");
    ASSERT_TRUE(panel()->isCompiling());
    typeInto("Edit1", "печатаю");
    saveChangesBox.answers.push_back(SaveChangesBox::Answer::Discard);

    EXPECT_TRUE(form.close());
    EXPECT_EQ(saveChangesBox.questions.size(), 1u);
    EXPECT_FALSE(panel()->isCompiling());
    EXPECT_EQ(server.read("scripting/compiled/vip.amxx"), "old plugin");
    EXPECT_EQ(folderEntries(server.path("scripting/compiled")), QStringList{"vip.amxx"});
}

// Cancelled, the close leaves the compile running.
TEST_F(CompilePanelTest, ACancelledCloseLetsTheCompileRun)
{
    server.setFakeMode("hang");
    saveAs(server.path("scripting/vip.sma"));
    click("CompileButton");
    typeInto("Edit1", "печатаю");
    saveChangesBox.answers.push_back(SaveChangesBox::Answer::Cancel);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(panel()->isCompiling());
    compileBy([this] { click("CompileButton"); });
}

} // namespace
