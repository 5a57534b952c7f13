#include "dialogs.h"

#include "plugin_settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// The one filter of both file dialogs. Qt's own dialog (where the platform
// lends none) leaves its type list unnamed, and on Unix Qt names a list only
// by a label that is its buddy; the label beside it says what it is.
void offerSmaFiles(QFileDialog& dialog)
{
    dialog.setNameFilter(QStringLiteral("SmallScripts (*.sma)"));
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
    if (!types || !label)
        return;
    label->setBuddy(types);
    QString name = label->text().remove(u'&').trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    types->setAccessibleName(name);
}

// Qt's own dialog reads a name with a '"' in it as several quoted names
// ("a" "b") and returns the first, and a leading "~name" as the home folder
// of the user "name" when no such file is there: either way a file other
// than the one its name field shows. This one takes such a name as it
// stands, in the folder shown.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The file chosen: as the name field shows it, or as Qt reads it where
    // that is the same.
    QString chosenFile() const { return literal_.value_or(selectedFiles().value(0)); }

protected:
    // Qt disables Open for an existing file whose name it reads otherwise
    // (or whose trailing space it drops), though Enter opens it. Connected
    // after Qt's own, this runs after Qt has set the button for the text.
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (openWatched_ || !buttons || !edit || fileMode() != ExistingFile)
            return;
        openWatched_ = true;
        QPushButton* open = buttons->button(QDialogButtonBox::Open);
        connect(edit, &QLineEdit::textChanged, this, [this, open](const QString& text) {
            if (open && !open->isEnabled() && !text.isEmpty() && QFileInfo(directory().absoluteFilePath(text)).isFile())
                open->setEnabled(true);
        });
    }

    void accept() override
    {
        literal_.reset();
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // A platform's own dialog has no such field, and reads names as
        // they stand.
        if (!edit || !edit->isVisible() || !qtReadsOtherwise(edit->text()))
            return QFileDialog::accept();
        const QString path = directory().absoluteFilePath(edit->text());
        const QFileInfo info(path);
        if (info.isDir()) {
            setDirectory(path);
            edit->clear();
            return;
        }
        if (fileMode() == ExistingFile && !info.exists()) {
            // Qt's own words for it, in the system's language.
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1\nFile not found.\nPlease verify the "
                                                 "correct file name was given.")
                                     .arg(info.fileName()));
            return;
        }
        literal_ = path;
        QDialog::accept();
    }

private:
    // Whether Qt would read `name` as another file than it names. A name
    // of "~" alone, or one that goes on into a folder ("~/x", "~user/x"),
    // is a path to a home folder as a shell reads it, unless a folder of
    // that name is there.
    bool qtReadsOtherwise(const QString& name) const
    {
        if (name.contains(u'"'))
            return true;
        if (!name.startsWith(u'~') || name == u"~" || name.startsWith(u"~/"))
            return false;
        const qsizetype slash = name.indexOf(u'/');
        return slash < 0 || QFileInfo::exists(directory().absoluteFilePath(name.left(slash)));
    }

    std::optional<QString> literal_;
    bool openWatched_ = false;
};

} // namespace

std::optional<SaveChoice> QtSaveDialog::choose(QWidget* parent, const QString& offeredName)
{
    FileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    offerSmaFiles(dialog);
    // The extension is appended after the dialog, so its question would be
    // about another file than the one written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!offeredName.isEmpty())
        dialog.selectFile(offeredName);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenFile().isEmpty())
        return std::nullopt;
    return SaveChoice{dialog.chosenFile(),
                      int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1};
}

std::optional<QString> QtOpenDialog::choose(QWidget* parent, const QString& folder)
{
    FileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    offerSmaFiles(dialog);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenFile().isEmpty())
        return std::nullopt;
    return dialog.chosenFile();
}

bool QtQuestionBox::ask(QWidget* parent, const QString& question)
{
    QMessageBox box(QMessageBox::Question, errorBoxTitle(QCoreApplication::applicationFilePath()), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

SaveChangesBox::Answer QtSaveChangesBox::ask(QWidget* parent, const QString& question)
{
    QMessageBox box(QMessageBox::Question, errorBoxTitle(QCoreApplication::applicationFilePath()), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Qt's Russian for Discard is "Отклонить", "decline", which does not say
    // what is declined; Windows programs say "Не сохранять" here.
    if (QCoreApplication::translate("QPlatformTheme", "Discard") == u"Отклонить")
        box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
    // A screen reader speaks the question and the focused button only; the
    // answers there are come with the question.
    QStringList answers;
    for (QMessageBox::StandardButton which : {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel})
        answers.append(box.button(which)->text().remove(u'&'));
    box.setAccessibleDescription(answers.join(QStringLiteral(", ")));
    switch (box.exec()) {
    case QMessageBox::Save:
        return Answer::Save;
    case QMessageBox::Discard:
        return Answer::Discard;
    default:
        return Answer::Cancel;
    }
}

void QtErrorBox::show(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, errorBoxTitle(QCoreApplication::applicationFilePath()),
                    errorBoxText(message), QMessageBox::Ok, parent);
    box.exec();
}

std::optional<PluginSettings> QtSettingsDialog::choose(QWidget* parent, const PluginSettings& current,
                                                       const EntryLabels& labels,
                                                       const EntryAbilities& abilities)
{
    PluginSettingsDialog dialog(current, labels, abilities, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.settings();
}

SettingsDialog& qtSettingsDialog()
{
    static QtSettingsDialog dialog;
    return dialog;
}

SaveDialog& qtSaveDialog()
{
    static QtSaveDialog dialog;
    return dialog;
}

std::optional<QString> QtFolderDialog::choose(QWidget* parent, const QString& folder)
{
    const QString chosen = QFileDialog::getExistingDirectory(
        parent, QStringLiteral("Папка AMX Mod X: addons/amxmodx, её scripting или распакованный AMX Mod X"), folder);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

FolderDialog& qtFolderDialog()
{
    static QtFolderDialog dialog;
    return dialog;
}

OpenDialog& qtOpenDialog()
{
    static QtOpenDialog dialog;
    return dialog;
}

QuestionBox& qtQuestionBox()
{
    static QtQuestionBox box;
    return box;
}

SaveChangesBox& qtSaveChangesBox()
{
    static QtSaveChangesBox box;
    return box;
}

ErrorBox& qtErrorBox()
{
    static QtErrorBox box;
    return box;
}

QString errorBoxTitle(const QString& applicationFilePath)
{
    const QString name = QFileInfo(applicationFilePath).fileName().section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}
