#include "source_file_writer.h"

#include "atomic_file.h"
#include "pawn_text.h"
#include "writer_io.h"

#include <QFile>

namespace {

constexpr QStringView kExtension = u".sma";

// Hands the file bytes of `lines` (UTF-8, CR LF after each) to `take` in
// chunks of about kPluginSourceChunkBytes; false as soon as `take` is.
bool forEachChunk(const SourceBuffer& lines, const FileBytesWriter& take)
{
    QByteArray chunk;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        appendPluginSourceLineBytes(chunk, lines[i]);
        chunk.append("\r\n", 2);
        if (chunk.size() >= kPluginSourceChunkBytes || i + 1 == lines.size()) {
            if (!take(chunk))
                return false;
            chunk.resize(0);
        }
    }
    return true;
}

} // namespace

void savePluginSource(const SourceBuffer& lines, const QString& path)
{
    savePluginSource(lines, path, systemWriterIo());
}

void savePluginSource(const SourceBuffer& lines, const QString& path, WriterIo& io)
{
    const FinishedFile file =
        writeFinishedFile([&lines](const FileBytesWriter& write) { return forEachChunk(lines, write); }, path, io);
    putInPlace(file, io);
}

bool holdsPluginSource(const QString& path, const SourceBuffer& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Compared a chunk at a time, as a save writes it, so that a huge plugin
    // is never held twice.
    return forEachChunk(lines,
                        [&file](const QByteArray& expected) {
                            return file.pos() + expected.size() <= file.size() && file.read(expected.size()) == expected;
                        }) &&
           file.atEnd();
}

QString pluginSourcePath(const QString& chosenName, int filterIndex)
{
    if (filterIndex != 1 || chosenName.endsWith(kExtension, Qt::CaseInsensitive))
        return chosenName;
    return chosenName + kExtension.toString();
}
