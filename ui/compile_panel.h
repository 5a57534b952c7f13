#pragma once

#include "amxx_compiler.h"

#include <QWidget>

#include <functional>
#include <optional>

class Announcer;
class FolderDialog;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QShortcut;
class WriterIo;

// The rows below the window's band: the admin's AMX Mod X folder
// (AmxxFolderLabel with the version its compiler reports, AmxxFolderButton
// to choose it), CompileButton (also F9 and Ctrl+B; "Отменить" while the
// compiler runs, as Escape then), InstallButton once a plugin is built for
// a server's addons/amxmodx, the result line CompileResult, told to a
// screen reader as Create's status is, which also names an old file that a
// build or an install put in place all the same but left behind, and the
// compiler's own lines in full in CompilerOutput.
//
// The folder chosen is the program's one stored setting (QSettings, key
// kAmxxFolderKey). A plugin saved in an …/addons/amxmodx/scripting/ folder
// is compiled with that folder's compiler instead, unasked.
class CompilePanel : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* kAmxxFolderKey = "amxx/folder";

    // `savePlugin` makes the plugin the window shows and saves it, and
    // returns its path; nothing when it was not saved (the admin cancelled,
    // or the error is shown). `announcer` is the window's. The .amxx built
    // and the installed files are put in place through `io` (not owned).
    CompilePanel(FolderDialog& folderDialog, Announcer* announcer,
                 std::function<std::optional<QString>()> savePlugin, WriterIo& io, QWidget* parent);
    ~CompilePanel() override;

    // Saves the plugin and starts its compiler; while it runs, cancels it.
    // The build before is forgotten first, with its lines: Install waits
    // for this one.
    void compile();
    void cancel();
    // Cancels a compile that runs, and returns once it has ended: the old
    // .amxx is as it was, and nothing of the compile is left.
    void stop();
    // Asks for the AMX Mod X folder and keeps it when it holds a compiler.
    // The dialog starts in the folder of the plugin file, when there is one.
    void chooseFolder();
    // Copies the plugin last built into the server's plugins/ and lists it,
    // while the .sma it was built from is as it was then.
    void install();
    // The .sma the window last saved or opened.
    void setPluginFile(const QString& path) { pluginFile_ = path; }
    // Install is off once the .sma of the last build holds other bytes than
    // the compiler was given: that build is not the plugin the file shows.
    void checkBuiltSource();

    // Room for the compiler's lines, shown or not.
    QSize sizeHint() const override;

    bool isCompiling() const;
    // The controls that take the focus, in Tab's order.
    QList<QWidget*> focusOrder() const;
    // The runner, for tests to shorten its time limit.
    AmxxCompiler& compiler() { return *compiler_; }

signals:
    // A compile has ended, or could not start, and its line is shown.
    void compileFinished();
    // The folder's version is known, or why it is not.
    void folderShown();

private:
    void createControls();
    void askForFolder(bool tell);
    // Why a folder cannot serve is told to a screen reader where the admin
    // chose it.
    void useFolder(const QString& chosen, bool tell);
    void showCompiled(const AmxxCompileOutcome& result);
    void showBusy(bool busy);
    // `spoken` is what a screen reader is told, where it differs: the files'
    // names without their folders, which take half a minute to hear.
    void showResult(const QString& line, bool good, const QString& spoken = {}, bool tell = true);
    void showFolder(bool tell);
    void forgetBuild();
    // Whether the last build's .sma holds the bytes it was built from.
    bool builtSourceUnchanged() const;

    FolderDialog& folderDialog_;
    Announcer* announcer_;
    std::function<std::optional<QString>()> savePlugin_;
    WriterIo& io_;
    AmxxCompiler* compiler_ = nullptr;
    AmxxCompiler* versionReader_ = nullptr;

    QLabel* folderLabel_ = nullptr;
    QPushButton* folderButton_ = nullptr;
    QPushButton* compileButton_ = nullptr;
    QPushButton* installButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* resultLine_ = nullptr;
    QPlainTextEdit* output_ = nullptr;
    QShortcut* escape_ = nullptr;

    // The folder chosen, as chosen and as found; the found one is empty
    // while it holds no compiler.
    QString chosen_;
    std::optional<AmxxFolder> folder_;
    // Its version, or why it cannot serve.
    QString folderState_;
    bool folderRefused_ = false;
    // The result line tells why the folder cannot serve.
    bool refusalShown_ = false;
    // The folder whose compiler built `built_`, and the .amxx it built
    // from `builtSource_`, which then held bytes of this hash.
    AmxxFolder usedFolder_;
    QString built_;
    QString builtSource_;
    QByteArray builtSourceHash_;
    QString pluginFile_;
};
