/*
 * Copies a compiled plugin into the server's plugins folder and lists it in plugins.ini.
 * installPlugin reads both files first and builds the new list with pluginsIniWithPlugin. It then
 * stages the plugin, and the list unless it is already listed, with writeFinishedFile before
 * putting either in place. A staged file is discarded when a later step fails before anything is
 * in place. Errors reporting saved() mean a replace is done, so they are gathered into leftBehind
 * rather than thrown.
 */
#include "plugin_install.h"

#include "amxx_layout.h"
#include "atomic_file.h"
#include "writer_io.h"

#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <optional>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // Failing to open and failing to read are told apart, and both name the path and the system's
    // reason.
    if (!file.open(QIODevice::ReadOnly))
        throw SourceFileError(QStringLiteral("Cannot open file \"%1\". %2")
                                  .arg(fileErrorPath(path), fileErrorReason(file.errorString())));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw SourceFileError(QStringLiteral("Cannot read file \"%1\". %2")
                                  .arg(fileErrorPath(path), fileErrorReason(file.errorString())));
    return bytes;
}

// The server compares plugin names as its file system does.
constexpr Qt::CaseSensitivity kFileNameCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

// The name ends at the first whitespace or ';', so "  vip.amxx debug" and "vip.amxx;x" both name
// "vip.amxx", while "; vip.amxx" is a comment.
bool namesPlugin(QByteArrayView line, const QString& pluginFile)
{
    line = line.trimmed();
    if (line.isEmpty() || line.front() == ';')
        return false;
    qsizetype end = 0;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) && line[end] != ';')
        ++end;
    return QString::fromUtf8(line.first(end)).compare(pluginFile, kFileNameCase) == 0;
}

} // namespace

QByteArray pluginsIniWithPlugin(const QByteArray& ini, const QString& pluginFile)
{
    // Lines are split at '\n' only; a CR before it is dropped by trimmed() in namesPlugin.
    for (qsizetype start = 0; start < ini.size();) {
        qsizetype end = ini.indexOf('\n', start);
        if (end < 0)
            end = ini.size();
        if (namesPlugin(QByteArrayView(ini).sliced(start, end - start), pluginFile))
            return ini;
        start = end + 1;
    }
    // The line end is copied from the first line: for "a.amxx\r\nb.amxx" the byte before index 6
    // is '\r', so CR LF is used. A file starting with "\n" gets LF, and a file with no '\n' at all
    // gets the system's.
    const qsizetype firstEnd = ini.indexOf('\n');
    QByteArray lineEnd;
    if (firstEnd > 0 && ini[firstEnd - 1] == '\r')
        lineEnd = "\r\n";
    else if (firstEnd >= 0)
        lineEnd = "\n";
    else
#ifdef Q_OS_WIN
        lineEnd = "\r\n";
#else
        lineEnd = "\n";
#endif
    QByteArray result = ini;
    const QByteArray name = pluginFile.toUtf8();
    // "x.amxx\n" becomes "x.amxx\nvip.amxx\n", but "x.amxx" becomes "x.amxx\nvip.amxx", keeping
    // the last line without a line end.
    if (ini.isEmpty() || ini.endsWith('\n'))
        result += name + lineEnd;
    else
        result += lineEnd + name;
    return result;
}

PluginInstall installPlugin(const QString& amxxPath, const QString& amxmodx)
{
    return installPlugin(amxxPath, amxmodx, systemWriterIo());
}

PluginInstall installPlugin(const QString& amxxPath, const QString& amxmodx, WriterIo& io)
{
    PluginInstall install;
    const QString pluginFile = QFileInfo(amxxPath).fileName();
    install.pluginPath = amxxInstalledPluginPath(amxmodx, pluginFile);
    install.pluginsIniPath = amxxPluginsIniPath(amxmodx);

    const QByteArray ini = readFile(install.pluginsIniPath);
    const QByteArray newIni = pluginsIniWithPlugin(ini, pluginFile);
    // Equality is a sound test because pluginsIniWithPlugin returns the bytes unchanged only when
    // a line names the plugin; adding one always changes them.
    install.alreadyListed = newIni == ini;

    // A plugin that cannot be read throws here, before anything is staged.
    const FinishedFile plugin = writeFinishedFile(readFile(amxxPath), install.pluginPath, io);
    std::optional<FinishedFile> list;
    if (!install.alreadyListed) {
        try {
            list = writeFinishedFile(newIni, install.pluginsIniPath, io);
        } catch (const SourceFileError& error) {
            // The staged plugin is discarded, and whatever discard reports is appended to the
            // list's error.
            throw SourceFileError(error.message() + discard(plugin, io));
        }
    }
    // A replace that is saved() is done, with only the old file, moved aside,
    // left there; the admin is to learn of it all the same.
    const auto tellLeftBehind = [&install](const SourceFileError& error) {
        install.leftBehind += (install.leftBehind.isEmpty() ? QString() : QStringLiteral(". ")) + error.message();
    };
    try {
        putInPlace(plugin, io);
    } catch (const SourceFileError& error) {
        // Nothing is in place yet, so the staged list is dropped too and the install leaves both
        // files as they were.
        if (!error.saved())
            throw SourceFileError(error.message() + (list ? discard(*list, io) : QString()));
        tellLeftBehind(error);
    }
    if (!list)
        return install;
    try {
        putInPlace(*list, io);
    } catch (const SourceFileError& error) {
        if (!error.saved()) {
            // The plugin is already in place and cannot be taken back, so the message says it is
            // copied but not listed, together with anything left behind earlier.
            QString message = QStringLiteral("The plugin is copied to \"%1\" but not listed: %2")
                                  .arg(fileErrorPath(install.pluginPath), error.message());
            if (!install.leftBehind.isEmpty())
                message += QStringLiteral(". ") + install.leftBehind;
            throw SourceFileError(message);
        }
        tellLeftBehind(error);
    }
    return install;
}
