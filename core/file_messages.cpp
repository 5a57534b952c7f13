/*
 * Turns paths and system reasons into the parts of file error messages, and shows paths in the
 * system's separators.
 */
#include "file_messages.h"

#include <QDir>
#include <QFileInfo>

QString fileErrorPath(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QString fileErrorReason(QString reason)
{
    // "Access is denied. " becomes "Access is denied", so the message adds its own period.
    while (!reason.isEmpty() && (reason.back().isSpace() || reason.back() == u'.'))
        reason.chop(1);
    return reason;
}

QString cannotCreateFileMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(fileErrorPath(path), fileErrorReason(reason));
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}
