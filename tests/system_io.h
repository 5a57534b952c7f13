#pragma once

#include "writer_io.h"

// The system's own file calls, for a test's WriterIo that changes one or two
// of them and calls these for the rest.
class SystemIo : public WriterIo {
public:
    Temporary createTemporary(const QString& folder, const QString& like) override
    {
        return systemWriterIo().createTemporary(folder, like);
    }
    int keepAccessRights(Handle handle, const QString& like) override
    {
        return systemWriterIo().keepAccessRights(handle, like);
    }
    int write(Handle handle, const char* data, qint64 size, qint64& written) override
    {
        return systemWriterIo().write(handle, data, size, written);
    }
    int sync(Handle handle) override { return systemWriterIo().sync(handle); }
    int close(Handle handle) override { return systemWriterIo().close(handle); }
    Replacement replace(const QString& from, const QString& to) override { return systemWriterIo().replace(from, to); }
    int move(const QString& from, const QString& to) override { return systemWriterIo().move(from, to); }
    int remove(const QString& path) override { return systemWriterIo().remove(path); }
};
