#pragma once

#include "dialogs.h"
#include "menu_definition.h"
#include "plugin_document.h"
#include "plugin_source_generator.h"

#include <QWidget>

#include <array>
#include <functional>

class Announcer;
class CompilePanel;
class MenuPreview;
class Picker;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShortcut;
class RoundSpinEdit;
class StatusBand;
class WriterIo;

// The dialogs the window opens; not owned, and Qt's own unless given.
struct TForm1Dialogs {
    SaveDialog& saveDialog = qtSaveDialog();
    ErrorBox& errorBox = qtErrorBox();
    OpenDialog& openDialog = qtOpenDialog();
    QuestionBox& questionBox = qtQuestionBox();
    SettingsDialog& settingsDialog = qtSettingsDialog();
    FolderDialog& folderDialog = qtFolderDialog();
    SaveChangesBox& saveChangesBox = qtSaveChangesBox();
};

// The program's one window: the menu title and nine rows of label, ability,
// round count and weapon; Create fills the source buffer, Save writes it.
// Every control carries its design name as objectName (Edit1, pn1..pn9,
// ComboBox1..9, or1..9, SpinEdit1..9, Button3, Button4, Label1..5); beside
// the status Label5, SavedLabel names the file a save wrote. Below the group
// box, the StatusBand tells how much of the menu the game will show (Label6)
// and what will not work in the game (Label7). At that band's right end
// Button5 opens a saved plugin, as do Ctrl+O, a .sma file dropped on the
// window and one named on the command line; PreviewButton before it, or
// Ctrl+M, opens the window "Меню в игре", which draws the menu as the player
// will see it and follows the fields; SettingsButton before that opens the
// plugin's settings (the access flag and the chat command), which are part
// of the menu as Create, Save and Open take it. Below that band, the
// CompilePanel compiles the saved plugin with the admin's AMX Mod X and
// installs it. Which file Save and Compile write is the PluginDocument's to
// say; the window's title names it. Closing with fields that file lacks
// asks whether to save them.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(TForm1Dialogs dialogs = {}, QWidget* parent = nullptr);
    // Saves, compiles and installs through `io` (not owned), the system's in
    // the other constructor; tests use it to make a system call fail.
    TForm1(TForm1Dialogs dialogs, WriterIo& io, QWidget* parent = nullptr);
    ~TForm1() override;

    // Create: generate the plugin from the fields as they are now.
    void Button3Click();
    // Save: Create where the buffer does not hold the fields, then ask for
    // a name and write the buffer; also Ctrl+S.
    void Button4Click();
    // Open: ask for a plugin file and open it.
    void Button5Click();
    // Settings: ask for the plugin's settings.
    void SettingsButtonClick();

    // Shows the menu of the plugin at `path` in the fields and fills the
    // buffer from them as Create does, so that a Save writes the menu shown;
    // the next save offers the file's own path. When the fields hold what
    // the file last saved or opened lacks, asks first, and No changes
    // nothing.
    // Throws PluginSourceError for a file that is not a plugin as this
    // program or its design writes it, changing nothing.
    void openPluginFile(const QString& path);
    // Opens the file the program's arguments name after the program itself,
    // if any; an error is shown in the error box.
    void openCommandLineFile(const QStringList& arguments);

    // The generated source; "Memo1" until the first Create.
    const SourceBuffer& sourceBuffer() const { return document_.source(); }

    // The preview window, made when first opened; null until then. It
    // closes with this window.
    MenuPreview* menuPreview() const { return preview_; }
    void openMenuPreview();

    // Compile: runs Create, saves over the file saved last (asking for a name
    // when there is none) and returns its path, or nothing when it was not
    // saved; an error is shown in the error box, as is an old file that a
    // save, done all the same, left behind.
    std::optional<QString> saveForCompile();
    CompilePanel* compilePanel() const { return compilePanel_; }

    // The layout's scale over the design's pixels, at least 1: the design
    // was made for Tahoma, and wider fallback fonts would cut its texts.
    double layoutScale() const { return scale_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Drops of a .sma file, on the window or on any of its fields.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // PluginDocument::saveAs or save.
    using SaveOperation = std::optional<QString> (PluginDocument::*)(const MenuDefinition&, const NameQuestion&);

    void createControls();
    void setAccessibleNames();
    // The design's order in the group box, then the controls below it as
    // they stand, left to right and row by row.
    void setTabOrder();
    void computeScale();
    // Design pixels at the layout's scale.
    int px(int designPixels) const;
    void placeControls();
    void createOpenButton();
    void createPreviewButton();
    void createSettingsButton();
    void createStatusBand();
    // The buttons at the band's right end, and the band's lines left of
    // them.
    void placeBand();
    // Where every update starts: each field's change (and the settings')
    // runs showFieldsState: the status, the band and the preview.
    void connectLiveUpdates();
    void acceptPluginDrops();
    void createCompilePanel();
    // The bottom of the band below the group box: the compile rows' top.
    int bandBottom() const;
    void showFieldsState();
    void describeSettings(const MenuDefinition& definition);
    // Label5 as the document stands: "Не создавалось" before the first
    // Create, "Изменено" while the buffer lacks the fields, else "Создано";
    // Save is there after the first Create.
    void showStatus();
    // Button3's accessible description: the status, the save, and what will
    // not work.
    void describeStatus();
    // SavedLabel for the file a save wrote, and everything that names the
    // document's file.
    void showSaved(const QString& path);
    void showFile();
    MenuDefinition menuDefinition() const;
    void showMenu(const MenuDefinition& definition);
    void showTexts(const MenuDefinition& definition);
    // Runs a handler; what it throws is shown in the error box, and the
    // window carries on.
    void runHandler(const std::function<void()>& handler);
    // Create's work, without telling a screen reader.
    void create();
    // A save through the dialog; whether the file was written. A screen
    // reader hears the status where the save created the plugin, and the
    // save.
    bool save(SaveOperation operation);
    // What a save of the document wrote: the path, nothing when the admin
    // cancelled; and for a save that is done with an old file left behind
    // (SourceFileError::saved()), which is a save all the same, the message
    // that tells of that file.
    struct DocumentSave {
        std::optional<QString> path;
        QString leftBehind;
    };
    DocumentSave saveDocument(SaveOperation operation);
    NameQuestion nameQuestion();
    // Whether the window may close: nothing would be lost, or the admin
    // said to lose it, or the save asked for went through.
    bool mayClose();

    QGroupBox* GroupBox1 = nullptr;
    // The status; the headings never change, so only their names hold them.
    QLabel* Label5 = nullptr;
    QLabel* SavedLabel = nullptr;
    StatusBand* band_ = nullptr;
    QPushButton* PreviewButton = nullptr;
    QPushButton* SettingsButton = nullptr;
    QLineEdit* Edit1 = nullptr;
    std::array<QLineEdit*, kEntryCount> pn{};
    std::array<Picker*, kEntryCount> ComboBox{};
    // The weapon pickers or1..or9 ("or" alone is a C++ keyword).
    std::array<Picker*, kEntryCount> or_{};
    std::array<RoundSpinEdit*, kEntryCount> SpinEdit{};
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QShortcut* saveShortcut_ = nullptr;

    // Who may open the menu and how: no field shows them, the settings
    // dialog does.
    PluginSettings settings_;
    // The design's hidden text holder Memo1, the file it was saved to or
    // opened from, and what each holds.
    PluginDocument document_{MenuDefinition()};

    TForm1Dialogs dialogs_;
    WriterIo& io_;
    double scale_ = 1.0;
    MenuPreview* preview_ = nullptr;
    CompilePanel* compilePanel_ = nullptr;
    // Tells a screen reader the status after Create and Save and each
    // warning as it appears.
    Announcer* announcer_ = nullptr;
    // The fields are being given a whole menu, one by one.
    bool showingMenu_ = false;
};
