#include "dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

namespace {

// Qt's own dialog (where the platform lends none) leaves its type list
// unnamed, and on Unix Qt names a list only by a label that is its buddy;
// the label beside it says what it is.
void nameTypeList(QFileDialog& dialog)
{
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
    const QString filter = QStringLiteral("SmallScripts (*.sma)");
    dialog.setNameFilter(filter);
    nameTypeList(dialog);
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
