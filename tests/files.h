#pragma once

#include "plugin_source_generator.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The bytes of a file, or "<unreadable>" when it cannot be read.
QByteArray fileContents(const QString& path);
bool writeFileContents(const QString& path, const QByteArray& bytes);
// Every entry of a folder, hidden ones included, so that a temporary file
// left behind shows.
QStringList folderEntries(const QString& folder);
// What a saved plugin of these lines holds: each line as UTF-8 and CR LF.
QByteArray pluginFileBytes(const SourceBuffer& lines);
// What the design's writer made of the lines: the byte-order mark, then as
// pluginFileBytes.
QByteArray designFileBytes(const SourceBuffer& lines);
// The system's reason for a WriterIo error code as a save's message ends
// with it: without its trailing blanks and periods.
QString reasonAsShown(int error);
