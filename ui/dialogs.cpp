#include "dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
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

} // namespace

std::optional<SaveChoice> QtSaveDialog::choose(QWidget* parent, const QString& offeredName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    offerSmaFiles(dialog);
    // The extension is appended after the dialog, so its question would be
    // about another file than the one written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!offeredName.isEmpty())
        dialog.selectFile(offeredName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return SaveChoice{dialog.selectedFiles().constFirst(),
                      int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1};
}

std::optional<QString> QtOpenDialog::choose(QWidget* parent, const QString& folder)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    offerSmaFiles(dialog);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool QtQuestionBox::ask(QWidget* parent, const QString& question)
{
    QMessageBox box(QMessageBox::Question, errorBoxTitle(QCoreApplication::applicationFilePath()), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtErrorBox::show(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, errorBoxTitle(QCoreApplication::applicationFilePath()),
                    errorBoxText(message), QMessageBox::Ok, parent);
    box.exec();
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
