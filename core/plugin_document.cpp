#include "plugin_document.h"

#include "source_file_writer.h"

#include <QFileInfo>

PluginDocument::PluginDocument(const MenuDefinition& fresh) : createdMenu_(fresh), savedMenu_(fresh) {}

void PluginDocument::create(const MenuDefinition& menu)
{
    createdMenu_ = menu;
    source_ = generatePluginSource(menu);
    created_ = true;
}

void PluginDocument::open(const QString& path, const MenuDefinition& menu)
{
    create(menu);
    offeredName_ = QFileInfo(path).absoluteFilePath();
    openedFile_ = offeredName_;
    setCurrentFile(openedFile_, holdsPluginSource(openedFile_, source_));
}

std::optional<QString> PluginDocument::saveAs(const MenuDefinition& fields, const NameQuestion& ask)
{
    if (differs(fields))
        create(fields);
    const std::optional<ChosenName> choice = ask(offeredName_);
    if (!choice)
        return std::nullopt;
    // Offered again even when the save fails, so that a mistyped folder can
    // be mended.
    offeredName_ = choice->fileName;
    const QString path =
        choice->fileName == openedFile_ ? openedFile_ : pluginSourcePath(choice->fileName, choice->filterIndex);
    savePluginSource(source_, path);
    setCurrentFile(path, true);
    return path;
}

std::optional<QString> PluginDocument::save(const MenuDefinition& fields, const NameQuestion& ask)
{
    if (saveOverPath_.isEmpty())
        return saveAs(fields, ask);
    if (differs(fields))
        create(fields);
    const QString path = saveOverPath_;
    if (!holdsPluginSource(path, source_))
        savePluginSource(source_, path);
    setCurrentFile(path, true);
    return path;
}

bool PluginDocument::differs(const MenuDefinition& fields) const
{
    return !created_ || fields != createdMenu_;
}

bool PluginDocument::isModified(const MenuDefinition& fields) const
{
    return fields != savedMenu_;
}

void PluginDocument::setCurrentFile(const QString& path, bool saveOver)
{
    currentFile_ = path;
    saveOverPath_ = saveOver ? path : QString();
    savedMenu_ = createdMenu_;
}
