#include "source_file_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

namespace {

constexpr QStringView kExtension = u".sma";

QString expandedPath(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

// The system's reason reads as the end of our own sentence.
QString reasonText(QString reason)
{
    while (!reason.isEmpty() && (reason.back().isSpace() || reason.back() == u'.'))
        reason.chop(1);
    return reason;
}

// Lines go to the file in chunks of about this size: a plugin of the usual
// size in one write, a huge one without a second copy of all of it in memory.
constexpr qsizetype kChunkBytes = 64 * 1024;

void appendLineBytes(QByteArray& bytes, QStringView line)
{
    // Unlike QString::toUtf8, the encoder writes U+FFFD for an unpaired
    // surrogate; stateless, since a surrogate at the end of one line must not
    // pair with one opening the next.
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype start = bytes.size();
    bytes.resize(start + utf8.requiredSpace(line.size()));
    bytes.truncate(utf8.appendToBuffer(bytes.data() + start, line) - bytes.constData());
}

[[noreturn]] void throwCannotCreate(const QString& path, const QString& reason)
{
    throw SourceFileError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(expandedPath(path), reasonText(reason)));
}

} // namespace

SourceFileError::SourceFileError(QString message)
    : message_(std::move(message)), utf8_(message_.toUtf8())
{
}

void savePluginSource(const SourceBuffer& lines, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throwCannotCreate(path, file.errorString());

    QByteArray chunk;
    bool written = true;
    for (qsizetype i = 0; written && i < lines.size(); ++i) {
        appendLineBytes(chunk, lines[i]);
        chunk.append("\r\n", 2);
        if (chunk.size() >= kChunkBytes || i + 1 == lines.size()) {
            written = file.write(chunk) == chunk.size();
            chunk.resize(0);
        }
    }
    if (written && file.commit())
        return;
    if (file.error() == QFileDevice::RenameError)
        throwCannotCreate(path, file.errorString());
    throw SourceFileError(QStringLiteral("Stream write error"));
}

QByteArray pluginSourceLineBytes(QStringView line)
{
    QByteArray bytes;
    appendLineBytes(bytes, line);
    return bytes;
}

QString pluginSourcePath(const QString& chosenName, int filterIndex)
{
    if (filterIndex != 1 || chosenName.endsWith(kExtension, Qt::CaseInsensitive))
        return chosenName;
    return chosenName + kExtension.toString();
}
