#pragma once

#include "amxx_toolchain.h"
#include "plugin_source_generator.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Runs generated plugins in AMX Mod X's own Pawn machine (amxrun), compiled
// by the 1.10 compiler; both come from the toolchain (the runner at
// $AMXX_BUILD/vm/amxrun).

struct AmxrunResult {
    // What went wrong, with the compiler's or the runner's own messages;
    // empty when the plugin compiled and ran.
    QString failure;
    // The runner's whole log.
    QString log;
    // The byte length of every show_menu text, in order, as the server
    // reads it: up to the first cell 0.
    QList<int> menuLengths;
    // Every show_menu text, in order, as a C string: up to its first zero
    // byte.
    QList<QByteArray> menuTexts;
};

// Saves `source` as savePluginSource writes it, compiles it and plays
// `events` (amxrun's event lines, such as "cmd 1 adminmenu") in order.
// A runner missing from the toolchain is a failure.
AmxrunResult runPlugin(const AmxxToolchain& toolchain, const SourceBuffer& source, const QStringList& events);

// Plays `events` in a plugin compiled already, with the runner at `runner`.
AmxrunResult runCompiledPlugin(const QString& runner, const QString& amxx, const QStringList& events);

// The event that gives player `id` exactly the users.ini flag `letter` (a to
// z), as AMX Mod X reads users.ini: "a" is bit 0, "s" (ADMIN_LEVEL_G) bit 18.
QString flagsEvent(int id, char16_t letter);
