#pragma once

#include "menu_definition.h"
#include "plugin_description.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// Reading a saved plugin back into the menu it was made from: the inverse of
// generatePluginSource, and of designPluginSource for plugins of the design's
// form. The reader takes the texts out of the lines that hold them and then
// generates the plugin again: only a file whose lines are exactly those of
// the plugin of the menu read is taken, so whatever either generator writes,
// the reader follows it, and a file changed in any line is refused.

// Whose layout a plugin that was read follows.
enum class PluginSourceForm {
    // This program's, generatePluginSource's.
    ThisProgram,
    // The design's, designPluginSource's: texts as they stand, unescaped.
    Design,
};

struct PluginSourceReading {
    // The menu, when the file is a whole plugin of either form: the form's
    // generator makes exactly the file's lines of it. Its weapons are names
    // from the weapon list, so the window can show every part of it.
    std::optional<MenuDefinition> definition;
    PluginSourceForm form = PluginSourceForm::ThisProgram;
    // Why there is no menu: one or more English sentences without the final
    // period, naming the first line that is not as the program writes it.
    QString reason;
};

// The menu whose plugin, as `description` lays it out, is exactly `lines`,
// or where the lines depart from that layout: the furthest of their first
// differences from the plugins they may have been, that of the menu they
// show most of and those of it with an ability that an entry's lines show
// in part (the size of the shorter when one begins with the other).
struct PluginLinesReading {
    std::optional<MenuDefinition> definition;
    qsizetype difference = -1;
};
PluginLinesReading readPluginLines(const PluginDescription& description, const QStringList& lines);

// The file's bytes: UTF-8 with or without a byte-order mark, each line ended
// by LF or CR LF (the two may be mixed: line ends are no part of the menu,
// and the next save writes CR LF throughout), the last line too.
PluginSourceReading readPluginSource(QByteArrayView bytes);

// The most lines a plugin of either form has: each entry with the ability
// that takes the most lines, a weapon and every rule, and the menu with a
// chat command, free hours, every bonus and the tag, and texts long enough
// to break each line that holds one as far as it breaks (fittedLines).
qsizetype mostPluginSourceLines();

// Why the file's bytes cannot be a plugin, told without splitting them into
// lines; empty when they may be one. A line costs the reader some 60 bytes
// beyond its own, so a file of 30 million empty lines would take 1.8 GB to
// read: one with more line ends than mostPluginSourceLines() is refused here,
// at no cost beyond its bytes. readPluginSource asks this first.
QString refusalBeforeSplitting(QByteArrayView bytes);

// A file larger than this is refused before it is read. No field of the
// window limits its text, but the game shows 512 bytes of a menu and the
// 1.8.2 compiler stops at lines over 511 characters, so a plugin anyone uses
// is a few kilobytes. The bound still takes nine labels of a million
// Cyrillic letters each (36 MB), and reads in about a second.
inline constexpr qint64 kMostPluginSourceBytes = 64 * 1024 * 1024;

// A plugin source file that could not be opened. The message, what() in
// UTF-8, is complete but for the final period, which the error box adds.
class PluginSourceError : public std::runtime_error {
public:
    explicit PluginSourceError(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromUtf8(what()); }
};

// The menu of the plugin at `path`. Throws PluginSourceError "Cannot open
// file "<path>". <reason>", the reason the system's or readPluginSource's,
// or that memory ran out while reading.
MenuDefinition readPluginSourceFile(const QString& path);
