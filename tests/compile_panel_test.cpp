#include "accessible_events.h"
#include "compile_panel.h"
#include "design_plugin_source.h"
#include "files.h"
#include "plugin_source_generator.h"
#include "qt_printers.h"
#include "server_folder.h"
#include "window_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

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
    EXPECT_TRUE(child<QLabel>("AmxxFolderLabel")->text().contains(QStringLiteral("нет компилятора AMX Mod X")));

    saveAs(mine.filePath("vip.sma"));
    folderDialog.answers.push_back(std::nullopt); // asked again, and cancelled
    compileBy([this] { click("CompileButton"); });
    EXPECT_TRUE(resultLine()->text().startsWith(QStringLiteral("Не скомпилировано ") + native(mine.filePath("vip.sma"))))
        << resultLine()->text().toStdString();
    EXPECT_FALSE(QFileInfo::exists(mine.filePath("vip.amxx")));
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

} // namespace
