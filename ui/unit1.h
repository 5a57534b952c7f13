#pragma once

#include "dialogs.h"
#include "menu_definition.h"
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
class QTimer;
class RoundSpinEdit;

// The dialogs the window opens; not owned, and Qt's own unless given.
struct TForm1Dialogs {
    SaveDialog& saveDialog = qtSaveDialog();
    ErrorBox& errorBox = qtErrorBox();
    OpenDialog& openDialog = qtOpenDialog();
    QuestionBox& questionBox = qtQuestionBox();
    SettingsDialog& settingsDialog = qtSettingsDialog();
    FolderDialog& folderDialog = qtFolderDialog();
};

// The program's one window: the menu title and nine rows of label, ability,
// round count and weapon; Create fills the source buffer, Save writes it.
// Every control carries its design name as objectName (Edit1, pn1..pn9,
// ComboBox1..9, or1..9, SpinEdit1..9, Button3, Button4, Label1..5); Label6,
// below the group box, tells how much of the menu the game will show, and
// Label7 after it what will not work in the game. At that band's right end
// Button5 opens a saved plugin, as do Ctrl+O, a .sma file dropped on the
// window and one named on the command line; PreviewButton after it, or
// Ctrl+M, opens the window "Меню в игре", which draws the menu as the player
// will see it and follows the fields; SettingsButton before it opens the
// plugin's settings (the access flag and the chat command), which are part
// of the menu as Create, Save and Open take it. Below that band, the
// CompilePanel compiles the saved plugin with the admin's AMX Mod X and
// installs it.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(TForm1Dialogs dialogs = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // Create: generate the plugin from the fields as they are now.
    void Button3Click();
    // Save: ask for a name and write the buffer.
    void Button4Click();
    // Open: ask for a plugin file and open it.
    void Button5Click();
    // Settings: ask for the plugin's settings.
    void SettingsButtonClick();

    // Shows the menu of the plugin at `path` in the fields and fills the
    // buffer from them as Create does, so that a Save writes the menu shown;
    // the next save offers the file's own path. When the fields were changed
    // since the last Create or Open, asks first, and No changes nothing.
    // Throws PluginSourceError for a file that is not a plugin as this
    // program or its design writes it, changing nothing.
    void openPluginFile(const QString& path);
    // Opens the file the program's arguments name after the program itself,
    // if any; an error is shown in the error box.
    void openCommandLineFile(const QStringList& arguments);

    // The generated source; "Memo1" until the first Create.
    const SourceBuffer& sourceBuffer() const { return Memo1; }

    // The preview window, made when first opened; null until then. It
    // closes with this window.
    MenuPreview* menuPreview() const { return preview_; }
    void openMenuPreview();

    // Compile: runs Create, saves over the file saved last (asking for a name
    // when there is none) and returns its path, or nothing when it was not
    // saved; an error is shown in the error box.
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
    void createControls();
    void setAccessibleNames();
    void setTabOrder();
    void computeScale();
    // Design pixels at the layout's scale.
    int px(int designPixels) const;
    void placeControls();
    // Label6 and Label7: made, placed and kept up to date with the fields.
    void createMenuBytesLine();
    void createOpenButton();
    void createSettingsButton();
    void placeOpenButton();
    // Where every update starts: each field's change (and the settings')
    // runs showFieldsState, the size line, the warnings and the preview, and
    // that starts describeFields once the fields have settled.
    void connectLiveUpdates();
    void acceptPluginDrops();
    void createCompilePanel();
    // The bottom of the band below the group box: the compile rows' top.
    int bandBottom() const;
    void showFieldsState();
    void showMenuBytes(const MenuDefinition& definition);
    // Label7 and the marks on the fields concerned; their accessible
    // descriptions follow once the fields have settled.
    void showWarnings(const MenuDefinition& definition);
    void describeFields();
    void describeSettings();
    void placeMenuLines();
    // Button3's accessible description: the status, and what will not work.
    void describeStatus();
    MenuDefinition menuDefinition() const;
    void showMenu(const MenuDefinition& definition);
    void showTexts(const MenuDefinition& definition);
    // Runs a handler; what it throws is shown in the error box, and the
    // window carries on.
    void runHandler(const std::function<void()>& handler);
    // Create's work, without telling a screen reader.
    void create();

    QGroupBox* GroupBox1 = nullptr;
    // The status; the headings never change, so only their names hold them.
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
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

    // Who may open the menu and how: no field shows them, the settings
    // dialog does.
    PluginSettings settings_;

    // The design's hidden text holder: never shown, so a list of lines.
    SourceBuffer Memo1{QStringLiteral("Memo1")};
    // The name chosen at the last save, as chosen, or the path of the file
    // last opened; offered at the next save, and its folder at the next open.
    QString lastChosenName_;
    // The path of the file last opened. Chosen at a save, it is written as
    // it stands, with no ".sma" added: it is that file's own name.
    QString openedFile_;
    // The path the buffer was last saved to, or of the file opened when it
    // holds the buffer as saved; Compile saves over it.
    QString savedPath_;
    // The menu the fields showed at the last Create or Open, or at the start.
    MenuDefinition createdMenu_;

    TForm1Dialogs dialogs_;
    double scale_ = 1.0;
    // Per entry, what its round field and weapon picker are described with;
    // empty where nothing is wrong.
    std::array<QString, kEntryCount> roundsSentences_, weaponSentences_;
    QTimer* describeTimer_ = nullptr;
    MenuPreview* preview_ = nullptr;
    CompilePanel* compilePanel_ = nullptr;
    // Tells a screen reader the status after Create and each warning as it
    // appears.
    Announcer* announcer_ = nullptr;
    // The fields are being given a whole menu, one by one.
    bool showingMenu_ = false;
};
