#pragma once

#include "menu_definition.h"

#include <QString>

#include <optional>

class QWidget;

// The modal dialogs of the window, behind a seam so that tests can answer
// them without a person.

struct SaveChoice {
    QString fileName;
    // 1-based, as the dialog's filter list is numbered; 1 is ".sma".
    int filterIndex = 1;
};

class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    // Empty when the user cancels. `offeredName` is preselected unless empty.
    virtual std::optional<SaveChoice> choose(QWidget* parent, const QString& offeredName) = 0;
};

class OpenDialog {
public:
    virtual ~OpenDialog() = default;
    // The chosen file's path; empty when the user cancels. Starts in
    // `folder` unless that is empty.
    virtual std::optional<QString> choose(QWidget* parent, const QString& folder) = 0;
};

class FolderDialog {
public:
    virtual ~FolderDialog() = default;
    // The chosen folder's path; empty when the user cancels. Starts in
    // `folder` unless that is empty.
    virtual std::optional<QString> choose(QWidget* parent, const QString& folder) = 0;
};

// A question answered Yes or No.
class QuestionBox {
public:
    virtual ~QuestionBox() = default;
    // True for Yes.
    virtual bool ask(QWidget* parent, const QString& question) = 0;
};

// A question whether to save what would be lost otherwise.
class SaveChangesBox {
public:
    enum class Answer { Save, Discard, Cancel };
    virtual ~SaveChangesBox() = default;
    virtual Answer ask(QWidget* parent, const QString& question) = 0;
};

struct PluginSettings;

// The plugin's settings: who may open the menu, how and when, and when each
// entry may be taken.
class SettingsDialog {
public:
    virtual ~SettingsDialog() = default;
    // The settings chosen; empty when the user cancels. Starts from
    // `current`; `labels` name the entries, and `abilities` choose the
    // amounts each entry shows.
    virtual std::optional<PluginSettings> choose(QWidget* parent, const PluginSettings& current,
                                                 const EntryLabels& labels, const EntryAbilities& abilities) = 0;
};

class ErrorBox {
public:
    virtual ~ErrorBox() = default;
    // `message` as a failure carries it; the box adds the final period.
    virtual void show(QWidget* parent, const QString& message) = 0;
};

// One filter, "SmallScripts" for *.sma; no default suffix, no initial
// folder, no question when the file exists. Its type list is named by the
// label beside it. A name is the file its name field shows, in the folder
// shown, quotes and a leading "~" included.
class QtSaveDialog : public SaveDialog {
public:
    std::optional<SaveChoice> choose(QWidget* parent, const QString& offeredName) override;
};

// The platform's dialog for one existing file, with the save dialog's one
// filter, and names read as the save dialog reads them.
class QtOpenDialog : public OpenDialog {
public:
    std::optional<QString> choose(QWidget* parent, const QString& folder) override;
};

// The platform's dialog for an existing folder, titled for the AMX Mod X
// folder it asks for.
class QtFolderDialog : public FolderDialog {
public:
    std::optional<QString> choose(QWidget* parent, const QString& folder) override;
};

// The question icon, Yes and No, No the default, titled after the program.
class QtQuestionBox : public QuestionBox {
public:
    bool ask(QWidget* parent, const QString& question) override;
};

// Qt's standard Save, Discard and Cancel, which it words in the system's
// language (Discard, in Russian, as Windows programs word it: "Не
// сохранять"); Save the default, Escape and the title bar's close Cancel;
// titled after the program.
class QtSaveChangesBox : public SaveChangesBox {
public:
    Answer ask(QWidget* parent, const QString& question) override;
};

// The error icon and a single OK, titled after the program.
class QtErrorBox : public ErrorBox {
public:
    void show(QWidget* parent, const QString& message) override;
};

// PluginSettingsDialog, modal.
class QtSettingsDialog : public SettingsDialog {
public:
    std::optional<PluginSettings> choose(QWidget* parent, const PluginSettings& current,
                                         const EntryLabels& labels, const EntryAbilities& abilities) override;
};

// Qt's dialogs keep nothing between uses, so one of each serves every window.
SaveDialog& qtSaveDialog();
OpenDialog& qtOpenDialog();
FolderDialog& qtFolderDialog();
QuestionBox& qtQuestionBox();
SaveChangesBox& qtSaveChangesBox();
ErrorBox& qtErrorBox();
SettingsDialog& qtSettingsDialog();

// The program's file name without its folder and without everything from
// the first dot, all characters after the first in lower case.
QString errorBoxTitle(const QString& applicationFilePath);

// The message with a final period added when its last character's code is
// above that of the period.
QString errorBoxText(const QString& message);
