#pragma once

#include <QString>
#include <QStringList>

// Where AMX Mod X keeps its files, on a server and in its downloads alike.
// These functions are the one place that knows the names:
//
//   addons/amxmodx/scripting/            the compiler, its library, include/
//   addons/amxmodx/scripting/compiled/   what compile.exe and compile.sh build
//   addons/amxmodx/plugins/              the plugins the server can load
//   addons/amxmodx/configs/plugins.ini   those it loads, one a line
//
// Folder names are compared ignoring letter case, as on Windows, where
// admins keep them as they please.

// Where the scripting folder can be for a folder the admin chose, in this
// order: the folder itself, its scripting/ (it is addons/amxmodx), or its
// addons/amxmodx/scripting/ (an unpacked download). Cleaned paths.
QStringList amxxScriptingCandidates(const QString& chosen);
QString amxxIncludeFolder(const QString& scripting);
// Whether `folder` is named as a scripting folder is.
bool isAmxxScriptingFolder(const QString& folder);
// Whether `folder` is the scripting folder of an addons/amxmodx.
bool isAmxxServerScriptingFolder(const QString& folder);
// Where the compiler's own scripts put a plugin built in `scripting`.
QString amxxCompiledFolder(const QString& scripting);
// The addons/amxmodx that `scripting` belongs to, when that holds plugins/
// and configs/plugins.ini as a server's does; else empty.
QString amxxServerOfScripting(const QString& scripting);

// A plugin file's place in the server folder `amxmodx`, and the list of the
// plugins the server loads.
QString amxxInstalledPluginPath(const QString& amxmodx, const QString& pluginFile);
QString amxxPluginsIniPath(const QString& amxmodx);
