#pragma once

#include "menu_definition.h"
#include "plugin_source_generator.h"

#include <QString>

#include <functional>
#include <optional>

class WriterIo;

// A name the save dialog gave: as typed or picked, with the number of the
// filter it showed (1-based; 1 is ".sma", see pluginSourcePath).
struct ChosenName {
    QString fileName;
    int filterIndex = 1;
};

// Asks where to save, offering `offeredName` unless it is empty; nothing
// when the admin cancels.
using NameQuestion = std::function<std::optional<ChosenName>(const QString& offeredName)>;

// The plugin the window holds and the file it belongs to: what Create made,
// which file Save and Compile write, and whether the fields hold anything
// that file lacks. The window keeps the fields and asks the questions; this
// decides, with no window. Menus are passed as the fields show them at the
// moment of the call.
class PluginDocument {
public:
    // `fresh` is the menu the fields start with: until a first save or
    // open, nothing differs from it. Saves go through `io` (not owned), the
    // system's unless given.
    explicit PluginDocument(const MenuDefinition& fresh);
    PluginDocument(const MenuDefinition& fresh, WriterIo& io);

    // Create: the plugin of `menu` replaces the source.
    void create(const MenuDefinition& menu);
    // The plugin at `path`, read as `menu` and shown in the fields, becomes the
    // document: created from `menu`, with `path` as its file. The next save
    // offers `path`, and a name chosen as that path is written as it stands.
    // Compile writes over it unasked only where it holds the source byte for
    // byte (a file of the design's form, or with other line ends, is saved
    // only where the admin says).
    void open(const QString& path, const MenuDefinition& menu);
    // Save: creates from `fields` where the source does not hold them, asks
    // for a name, offering the last one chosen or the file opened, and
    // writes the source there: a bare name gets ".sma" (pluginSourcePath).
    // The path written; nothing when the admin cancels. Throws
    // SourceFileError, and the file stays the one before; but one that is
    // saved() tells of an old file left behind by a save that is done, and
    // the file written is then the document's, as after any save.
    std::optional<QString> saveAs(const MenuDefinition& fields, const NameQuestion& ask);
    // Compile's save, and the close question's: creates as saveAs does and
    // writes over the file saved last (or opened, as above), or asks as
    // saveAs does where there is none. A file that holds the source already
    // is left as it is, so that its time stays that of its last change.
    std::optional<QString> save(const MenuDefinition& fields, const NameQuestion& ask);

    // "Memo1" until the first Create.
    const SourceBuffer& source() const { return source_; }
    bool hasCreated() const { return created_; }
    // Whether the source is not the plugin of `fields`: before the first
    // Create, and when they changed after the last.
    bool differs(const MenuDefinition& fields) const;
    // Whether `fields` differ from the menu last saved or opened, or from
    // the fresh one before either: closing or opening another file would
    // lose them.
    bool isModified(const MenuDefinition& fields) const;
    // The file last saved or opened; empty before.
    const QString& currentFile() const { return currentFile_; }
    // What the next save offers: the name chosen at the last save, as
    // chosen, or the path of the file last opened; empty before.
    const QString& offeredName() const { return offeredName_; }

private:
    // Writes the source to `path`, which then is the document's file.
    void write(const QString& path);
    // The one place that sets the file: `path` holds the menu created last,
    // and Compile writes over it unasked where `saveOver`.
    void setCurrentFile(const QString& path, bool saveOver);

    SourceBuffer source_{QStringLiteral("Memo1")};
    bool created_ = false;
    MenuDefinition createdMenu_;
    // In the current file, or the fresh menu before there is one.
    MenuDefinition savedMenu_;
    QString currentFile_;
    QString offeredName_;
    // The path of the file last opened, absolute.
    QString openedFile_;
    // The file Compile and the close question write unasked; empty where a
    // name is to be asked.
    QString saveOverPath_;
    WriterIo* io_;
};
