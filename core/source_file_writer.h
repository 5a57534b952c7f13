#pragma once

#include "file_messages.h"
#include "plugin_source_generator.h"

#include <QString>

class WriterIo;

// The ".sma" file an AMX Mod X compiler reads: each line as UTF-8 followed by
// CR LF, the last line too, and no byte-order mark (the compiler rejects one).
// It replaces the file at `path` whole or not at all, with the errors of
// atomic_file.h: after a failure a file that was there before is unchanged
// and no partial file remains.
void savePluginSource(const SourceBuffer& lines, const QString& path);
// Whether the file at `path` holds exactly what savePluginSource would write
// for `lines`; false when it cannot be read.
bool holdsPluginSource(const QString& path, const SourceBuffer& lines);
// Lines reach the file in writes of about this many bytes: a plugin of the
// usual size in one, a huge one without a second copy of all of it in memory.
inline constexpr qsizetype kPluginSourceChunkBytes = 64 * 1024;

// The same through `io`, which tests use to make a system call fail.
void savePluginSource(const SourceBuffer& lines, const QString& path, WriterIo& io);

// The path to write for the Save dialog's choice. The first filter stands for
// ".sma", which is appended unless the name already ends in it (letter case
// ignored); with any other filter the name is taken as chosen.
QString pluginSourcePath(const QString& chosenName, int filterIndex);
