/*
 * Builds and tests the folder paths of an AMX Mod X install from a folder the admin picked: where
 * its scripting folder may be, the include and compiled folders inside it, and the server folder
 * above it with its plugins folder and plugins.ini. Every folder name is compared ignoring letter
 * case.
 */
#include "amxx_layout.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kScripting = QStringLiteral("scripting");
const QString kPlugins = QStringLiteral("plugins");
const QString kPluginsIni = QStringLiteral("configs/plugins.ini");

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList amxxScriptingCandidates(const QString& chosen)
{
    const QDir root(chosen);
    QStringList candidates;
    // "." puts the chosen folder first, and cleanPath drops it, so "C:/srv" gives "C:/srv",
    // "C:/srv/scripting" and "C:/srv/addons/amxmodx/scripting".
    for (const QString& below : {QStringLiteral("."), kScripting, QStringLiteral("addons/amxmodx/") + kScripting})
        candidates.append(QDir::cleanPath(root.filePath(below)));
    return candidates;
}

QString amxxIncludeFolder(const QString& scripting)
{
    return QDir(scripting).filePath(QStringLiteral("include"));
}

bool isAmxxScriptingFolder(const QString& folder)
{
    return sameName(QDir(folder).dirName(), kScripting);
}

bool isAmxxServerScriptingFolder(const QString& folder)
{
    QDir dir(folder);
    // cdUp fails when the parent folder does not exist, so the names alone are not enough, and the
    // chain stops at the first mismatch.
    return sameName(dir.dirName(), kScripting) && dir.cdUp() && sameName(dir.dirName(), QStringLiteral("amxmodx")) &&
           dir.cdUp() && sameName(dir.dirName(), QStringLiteral("addons"));
}

QString amxxCompiledFolder(const QString& scripting)
{
    return QDir(scripting).filePath(QStringLiteral("compiled"));
}

QString amxxServerOfScripting(const QString& scripting)
{
    // The parent comes from the path's text: ".." is cleaned away rather than looked up on the
    // disk.
    const QDir amxmodx(QDir::cleanPath(QDir(scripting).filePath(QStringLiteral(".."))));
    // The folder counts as a server's only when both plugins/ and configs/plugins.ini are there.
    if (QFileInfo(amxmodx.filePath(kPlugins)).isDir() && QFileInfo(amxmodx.filePath(kPluginsIni)).isFile())
        return amxmodx.path();
    return {};
}

QString amxxInstalledPluginPath(const QString& amxmodx, const QString& pluginFile)
{
    return QDir(amxmodx).filePath(kPlugins + u'/' + pluginFile);
}

QString amxxPluginsIniPath(const QString& amxmodx)
{
    return QDir(amxmodx).filePath(kPluginsIni);
}
