#include "amxx_file.h"

#include <QtEndian>

namespace {

constexpr quint32 kAmxxMagic = 0x414D5858;
constexpr quint16 kAmxxVersion = 0x0300;
constexpr qsizetype kFileHeaderSize = 4 + 2 + 1;
constexpr qsizetype kEntrySize = 1 + 4 * 4;
constexpr quint16 kAmxMagic = 0xF1E0;
// amx.h's AMX_HEADER, packed: size, magic, file and machine versions, flags,
// defsize, then eleven offsets from cod to nametable.
constexpr qsizetype kAmxHeaderSize = 4 + 2 + 1 + 1 + 2 + 2 + 11 * 4;

template <typename T>
T at(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

// The names of a table of `defsize`-byte records, each ending in the offset
// of its name in the image.
std::optional<QStringList> names(const QByteArray& image, qint32 from, qint32 to, qint16 defsize)
{
    if (defsize < 8 || from < 0 || to < from || to > image.size() || (to - from) % defsize)
        return std::nullopt;
    QStringList list;
    for (qint32 record = from; record < to; record += defsize) {
        const quint32 name = at<quint32>(image, record + 4);
        if (name >= quint32(image.size()))
            return std::nullopt;
        const qsizetype end = image.indexOf('\0', name);
        if (end < 0)
            return std::nullopt;
        list.append(QString::fromLatin1(image.mid(name, end - name)));
    }
    return list;
}

} // namespace

std::optional<AmxxPlugin> readAmxx(const QByteArray& file, QString* whyNot)
{
    const auto malformed = [whyNot](const QString& why) {
        if (whyNot)
            *whyNot = why;
        return std::nullopt;
    };
    if (file.size() < kFileHeaderSize + kEntrySize)
        return malformed(QStringLiteral("%1 bytes, shorter than the headers").arg(file.size()));
    if (at<quint32>(file, 0) != kAmxxMagic || at<quint16>(file, 4) != kAmxxVersion)
        return malformed(QStringLiteral("no AMXX 0x0300 file header"));
    if (file.at(6) != 1)
        return malformed(QStringLiteral("%1 plugins in the file, not one").arg(int(file.at(6))));
    AmxxPlugin plugin;
    plugin.cellSize = file.at(kFileHeaderSize);
    const quint32 diskSize = at<quint32>(file, kFileHeaderSize + 1);
    const quint32 imageSize = at<quint32>(file, kFileHeaderSize + 5);
    const quint32 offset = at<quint32>(file, kFileHeaderSize + 13);
    if (offset > quint32(file.size()) || diskSize > quint32(file.size()) - offset)
        return malformed(QStringLiteral("the image's %1 bytes at %2 pass the file's end").arg(diskSize).arg(offset));
    // qUncompress takes the expected size first, big-endian.
    QByteArray compressed(4, '\0');
    qToBigEndian(imageSize, compressed.data());
    compressed += file.mid(offset, diskSize);
    plugin.image = qUncompress(compressed);
    if (plugin.image.size() != qsizetype(imageSize) || plugin.image.size() < kAmxHeaderSize)
        return malformed(QStringLiteral("the image does not inflate to its %1 bytes").arg(imageSize));

    const QByteArray& image = plugin.image;
    const qint32 size = at<qint32>(image, 0);
    if (at<quint16>(image, 4) != kAmxMagic || size < kAmxHeaderSize || size > image.size())
        return malformed(QStringLiteral("no AMX header in the image"));
    const qint16 defsize = at<qint16>(image, 10);
    const qint32 cod = at<qint32>(image, 12);
    const qint32 dat = at<qint32>(image, 16);
    const qint32 hea = at<qint32>(image, 20);
    if (cod < kAmxHeaderSize || dat < cod || hea < dat || hea > size)
        return malformed(QStringLiteral("code at %1 and data at %2 do not fit the image").arg(cod).arg(dat));
    plugin.program = image.left(size);
    plugin.codeSize = dat - cod;
    plugin.dataSize = hea - dat;
    const qint32 publics = at<qint32>(image, 32);
    const qint32 natives = at<qint32>(image, 36);
    const qint32 libraries = at<qint32>(image, 40);
    std::optional<QStringList> publicNames = names(image, publics, natives, defsize);
    std::optional<QStringList> nativeNames = names(image, natives, libraries, defsize);
    if (!publicNames || !nativeNames)
        return malformed(QStringLiteral("the publics' or natives' table is malformed"));
    plugin.publics = *publicNames;
    plugin.natives = *nativeNames;
    return plugin;
}
