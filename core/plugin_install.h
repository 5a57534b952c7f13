#pragma once

#include <QByteArray>
#include <QString>

class WriterIo;

// What an install did, for the window to say.
struct PluginInstall {
    // Where the plugin now is: addons/amxmodx/plugins/NAME.amxx.
    QString pluginPath;
    QString pluginsIniPath;
    // configs/plugins.ini named the plugin already, and is untouched.
    bool alreadyListed = false;
    // The files the install left behind that the admin is to learn of, as
    // the sentences of a file message; empty when there are none. Only an
    // old plugin or list that a replace moved aside (Windows) and could not
    // remove is left.
    QString leftBehind;
};

// plugins.ini's bytes with a line naming `pluginFile` (such as "vip.amxx")
// added, or the same bytes when a line names it already. A line names a
// plugin when its first word is the plugin's file name, as the server reads
// the file: a line starting with ';' is a comment, and "vip.amxx debug"
// names vip.amxx. The new line is added at the end in the line end the file
// already uses (CR LF or LF; the system's where it has none), and a file
// whose last line has no line end keeps that: the line end goes before the
// new line instead of after it. Every byte that was there stays as it was.
QByteArray pluginsIniWithPlugin(const QByteArray& ini, const QString& pluginFile);

// Installs the compiled plugin at `amxxPath` into the server folder
// `amxmodx` (one holding plugins/ and configs/plugins.ini): copies it into
// plugins/ and lists it in configs/plugins.ini. Both new files are written
// in full beside their places before either is put in place
// (atomic_file.h), so a folder or file that cannot be written leaves both as
// they were. Only should the list's final rename fail after the plugin's,
// the message says the plugin is copied but not listed.
// Throws SourceFileError with atomic_file's messages, and "Cannot open file"
// for a file that cannot be read.
PluginInstall installPlugin(const QString& amxxPath, const QString& amxmodx);
PluginInstall installPlugin(const QString& amxxPath, const QString& amxmodx, WriterIo& io);
