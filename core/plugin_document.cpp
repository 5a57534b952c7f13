/*
 * Keeps the generated plugin source, the menu it was made from, and the file it belongs to, and
 * decides for the window whether to regenerate, ask for a name or write unasked. create
 * regenerates the source; open, saveAs and save all end in setCurrentFile, which after
 * construction is the only code that changes currentFile_, saveOverPath_ and savedMenu_. save
 * hands over to saveAs whenever no path may be written unasked. Every write goes through the
 * WriterIo held by pointer, so that object must outlive the document.
 */
#include "plugin_document.h"

#include "source_file_writer.h"
#include "writer_io.h"

#include <QFileInfo>

PluginDocument::PluginDocument(const MenuDefinition& fresh) : PluginDocument(fresh, systemWriterIo()) {}

PluginDocument::PluginDocument(const MenuDefinition& fresh, WriterIo& io)
    : createdMenu_(fresh), savedMenu_(fresh), io_(&io)
{
}

void PluginDocument::create(const MenuDefinition& menu)
{
    createdMenu_ = menu;
    source_ = generatePluginSource(menu);
    created_ = true;
}

void PluginDocument::open(const QString& path, const MenuDefinition& menu)
{
    create(menu);
    // Made absolute so that a dialog returning the same absolute path matches openedFile_ in
    // saveAs.
    offeredName_ = QFileInfo(path).absoluteFilePath();
    openedFile_ = offeredName_;
    // Compile may write over the file unasked only when it already holds the generated source byte
    // for byte; otherwise saveOverPath_ stays empty and the next save asks.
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
    // A name equal to the opened file is written as it stands, so an opened "vip.txt" keeps its
    // name, while a bare "vip" picked under filter 1 goes through pluginSourcePath.
    const QString path =
        choice->fileName == openedFile_ ? openedFile_ : pluginSourcePath(choice->fileName, choice->filterIndex);
    write(path);
    return path;
}

std::optional<QString> PluginDocument::save(const MenuDefinition& fields, const NameQuestion& ask)
{
    if (saveOverPath_.isEmpty())
        return saveAs(fields, ask);
    if (differs(fields))
        create(fields);
    const QString path = saveOverPath_;
    // Skipping the write keeps the file's time, yet setCurrentFile still runs so that savedMenu_
    // takes the menu just created.
    if (holdsPluginSource(path, source_))
        setCurrentFile(path, true);
    else
        write(path);
    return path;
}

bool PluginDocument::differs(const MenuDefinition& fields) const
{
    // Before the first create this is true even for fields equal to the fresh menu.
    return !created_ || fields != createdMenu_;
}

bool PluginDocument::isModified(const MenuDefinition& fields) const
{
    return fields != savedMenu_;
}

void PluginDocument::write(const QString& path)
{
    try {
        savePluginSource(source_, path, *io_);
    } catch (const SourceFileError& error) {
        // Only an old file, moved aside, is left: the new one is in place.
        if (error.saved())
            setCurrentFile(path, true);
        throw;
    }
    setCurrentFile(path, true);
}

void PluginDocument::setCurrentFile(const QString& path, bool saveOver)
{
    currentFile_ = path;
    saveOverPath_ = saveOver ? path : QString();
    savedMenu_ = createdMenu_;
}
