// Saves on a disk that fills up mid-write. POSIX only: the full disk is made
// with a file-size limit, which Windows has no counterpart of.
#include "source_file_writer.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

class SavePluginSourceOnFullDisk : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    QByteArray readAll(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

// Runs in a child process, which exits with 3 after printing the error.
[[noreturn]] void saveUnderFileSizeLimit(const SourceBuffer& lines, const QString& path)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
        savePluginSource(lines, path);
    } catch (const SourceFileError& error) {
        std::fprintf(stderr, "%s", error.what());
        std::_Exit(3);
    }
    std::_Exit(0);
}

// The file-size limit makes writes past it fail with EFBIG once SIGXFSZ no
// longer kills the process.
TEST_F(SavePluginSourceOnFullDisk, KeepsThePreviousFileAndLeavesNoTemporary)
{
    const QByteArray previous = "previous plugin\r\n";
    writeFile("a.sma", previous);
    const SourceBuffer lines(2000, QString(100, u'x'));

    EXPECT_EXIT(saveUnderFileSizeLimit(lines, path("a.sma")), testing::ExitedWithCode(3),
                "^Stream write error$");

    EXPECT_EQ(readAll("a.sma"), previous);
    EXPECT_EQ(entries(), QStringList{"a.sma"});
}

} // namespace
