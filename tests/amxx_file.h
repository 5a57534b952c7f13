#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// A compiled plugin as AMX Mod X's compiler writes it (amxxpc.cpp): a file
// header (magic "AMXX" 0x414D5858, version 0x0300, the number of plugins),
// one entry per plugin (cell size, compressed and image sizes, memory size,
// offset), and each plugin's AMX image compressed with zlib. The image is the
// Pawn abstract machine's file: its header, code and data, then the debug
// information, whose unused bytes the compiler leaves uninitialised.
struct AmxxPlugin {
    int cellSize = 0;
    // The whole AMX image, the debug information included.
    QByteArray image;
    // Header, code and data: the first `size` bytes of the image, the same
    // for the same source whatever system compiled it.
    QByteArray program;
    qint32 codeSize = 0;
    qint32 dataSize = 0;
    QStringList publics;
    QStringList natives;
};

// The one plugin of an .amxx, or nullopt with `whyNot` saying which part is
// malformed.
std::optional<AmxxPlugin> readAmxx(const QByteArray& file, QString* whyNot);
