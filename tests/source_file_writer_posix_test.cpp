// Saves under real failures of the system: a file-size limit, a full file
// system, names at the file system's length limit. Each save that is to fail
// runs in a child process, which the limits and mounts it sets die with.

#include "pawn_text.h"
#include "source_file_writer.h"

#include "files.h"
#include "plugin_source_generator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lines whose file is exactly `bytes` long (at least 2): lines of 98
// characters and their CR LF, then one shorter line.
SourceBuffer linesOfFileSize(qsizetype bytes)
{
    SourceBuffer lines(bytes / 100, QString(98, u'x'));
    if (const qsizetype rest = bytes % 100)
        lines.append(QString(qMax<qsizetype>(rest - 2, 0), u'y'));
    return lines;
}

qsizetype fileSize(const SourceBuffer& lines)
{
    qsizetype size = 0;
    for (const QString& line : lines)
        size += pluginSourceLineBytes(line).size() + 2;
    return size;
}

// In the child, which may be unable to write even to stderr: exits with 3
// when the save failed with "Stream write error", 6 when it failed with
// another message, 0 when it succeeded.
[[noreturn]] void saveAndExit(const SourceBuffer& lines, const QString& path)
{
    try {
        savePluginSource(lines, path);
    } catch (const SourceFileError& error) {
        std::_Exit(error.message() == u"Stream write error" ? 3 : 6);
    }
    std::_Exit(0);
}

// Writes past the limit fail with EFBIG once SIGXFSZ no longer kills the
// process, as on a disk that fills up mid-write.
[[noreturn]] void saveUnderFileSizeLimit(const SourceBuffer& lines, const QString& path, rlim_t limit)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit bytes{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &bytes) != 0)
        std::_Exit(4);
    saveAndExit(lines, path);
}

struct FullDiskCase {
    const char* name;
    SourceBuffer lines;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class SavePluginSourceFullDisk : public testing::TestWithParam<FullDiskCase> {};

// Below the plugin's size by one byte, and no room at all.
TEST_P(SavePluginSourceFullDisk, KeepsThePreviousFileAndLeavesNoTemporary)
{
    const SourceBuffer& lines = GetParam().lines;
    const qsizetype size = fileSize(lines);
    for (const rlim_t limit : {rlim_t(size - 1), rlim_t(0)}) {
        SCOPED_TRACE(testing::Message() << "plugin of " << size << " bytes, limit " << limit);
        QTemporaryDir dir;
        const QString path = dir.filePath("old.sma");
        const QByteArray previous(1000, 'p');
        ASSERT_TRUE(writeFileContents(path, previous));

        EXPECT_EXIT(saveUnderFileSizeLimit(lines, path, limit), testing::ExitedWithCode(3), "");

        EXPECT_EQ(fileContents(path), previous);
        EXPECT_EQ(folderEntries(dir.path()), QStringList{"old.sma"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    PluginSizes, SavePluginSourceFullDisk,
    testing::Values(FullDiskCase{"UntouchedDefinition", generatePluginSource(MenuDefinition{})},
                    FullDiskCase{"JustUnderAChunk", linesOfFileSize(kPluginSourceChunkBytes - 1)},
                    FullDiskCase{"JustOverAChunk", linesOfFileSize(kPluginSourceChunkBytes + 101)},
                    FullDiskCase{"SeveralChunks", linesOfFileSize(5 * kPluginSourceChunkBytes + 4321)}),
    [](const testing::TestParamInfo<FullDiskCase>& info) { return std::string(info.param.name); });

// In a child: a 64 kB tmpfs at `folder`, in a mount namespace of the child's
// own, so that it goes when the child does.
bool mountSmallDisk(const QByteArray& folder)
{
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k,nr_inodes=16") == 0;
}

// A real full file system: a small tmpfs in a mount namespace of the child's
// own, filled up but for the previous plugin. Only where mounting is allowed.
TEST(SavePluginSourceFullFileSystem, KeepsThePreviousFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath("disk");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const SourceBuffer lines = generatePluginSource(MenuDefinition{});
    const QByteArray previous(1000, 'p');
    const QByteArray mountPath = QFile::encodeName(mountPoint);

    const auto child = [&] {
        if (!mountSmallDisk(mountPath))
            std::_Exit(77);
        const QString path = mountPoint + "/old.sma";
        if (!writeFileContents(path, previous))
            std::_Exit(5);
        // Fills what is left, a page at a time.
        QFile filler(mountPoint + "/filler");
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            std::_Exit(5);
        while (filler.write(QByteArray(4096, 'f')) == 4096) {
        }
        filler.close();
        try {
            savePluginSource(lines, path);
        } catch (const SourceFileError& error) {
            const bool kept = fileContents(path) == previous &&
                              folderEntries(mountPoint) == QStringList({"filler", "old.sma"});
            std::fprintf(stderr, "%s%s", error.what(), kept ? "" : " but the folder changed");
            std::_Exit(3);
        }
        std::_Exit(0);
    };
    // The child's exit status says whether it could mount; death tests only
    // match it, so the child runs once more under fork to find out.
    const pid_t probe = fork();
    ASSERT_GE(probe, 0);
    if (probe == 0) {
        std::_Exit(mountSmallDisk(mountPath) ? 0 : 77);
    }
    int status = 0;
    ASSERT_EQ(waitpid(probe, &status, 0), probe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "this machine does not let a test mount a tmpfs";

    EXPECT_EXIT(child(), testing::ExitedWithCode(3), "^Stream write error$");
}

// Names whose final form fills the file system's limit of 255 bytes: the
// file made first is there to be saved over.
class SavePluginSourceLongName : public testing::TestWithParam<int> {};

TEST_P(SavePluginSourceLongName, SavesOverTheSameNameAgain)
{
    const int bytes = GetParam();
    // Two-byte Cyrillic letters, one Latin letter where the count is odd.
    const int letters = (bytes - 4) / 2;
    const QString name = QString(letters, u'П') + QString((bytes - 4) % 2, u'x') + ".sma";
    ASSERT_EQ(QFile::encodeName(name).size(), bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);

    savePluginSource({"first"}, path);
    EXPECT_EQ(fileContents(path), QByteArray("first\r\n"));
    savePluginSource({"second"}, path);
    EXPECT_EQ(fileContents(path), QByteArray("second\r\n"));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{name});
}

INSTANTIATE_TEST_SUITE_P(Bytes, SavePluginSourceLongName, testing::Values(248, 249, 255));

TEST(SavePluginSourceOver, KeepsTheAccessRightsOfTheFileItReplaces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.sma");
    ASSERT_TRUE(writeFileContents(path, "old"));
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);

    savePluginSource({"new"}, path);

    struct stat info{};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// What a symbolic link holds, or "<not a link>".
QByteArray linkText(const QString& path)
{
    char text[4096];
    const ssize_t size = readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return size < 0 ? QByteArray("<not a link>") : QByteArray(text, size);
}

struct LinkChain {
    const char* name;
    // Each link and what it holds, relative to the test's folder, which has a
    // folder "plugins"; the save is to the first.
    QList<std::pair<QString, QByteArray>> links;
    // Where the new file is to be, and whether a file is there before.
    QString file;
    bool fileExists;
};

void PrintTo(const LinkChain& c, std::ostream* os) { *os << c.name; }

class SavePluginSourceOverLinks : public testing::TestWithParam<LinkChain> {};

// Every link stays as it was but the one the file takes the place of, and no
// other file appears.
TEST_P(SavePluginSourceOverLinks, ReplacesTheFileAtTheEndOfTheChain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("plugins"));
    const LinkChain& chain = GetParam();
    if (chain.fileExists) {
        ASSERT_TRUE(writeFileContents(dir.filePath(chain.file), "old"));
    }
    QStringList expected[2] = {{"plugins"}, {}};
    const auto expect = [&](const QString& path) {
        expected[path.startsWith("plugins/")].append(QFileInfo(path).fileName());
    };
    expect(chain.file);
    for (const auto& [link, target] : chain.links) {
        ASSERT_EQ(symlink(target.constData(), QFile::encodeName(dir.filePath(link)).constData()), 0);
        if (link != chain.file)
            expect(link);
    }

    savePluginSource({"new"}, dir.filePath(chain.links[0].first));

    EXPECT_EQ(linkText(dir.filePath(chain.file)), QByteArray("<not a link>"));
    EXPECT_EQ(fileContents(dir.filePath(chain.file)), QByteArray("new\r\n"));
    for (const auto& [link, target] : chain.links) {
        if (link != chain.file) {
            EXPECT_EQ(linkText(dir.filePath(link)), target) << link.toStdString();
        }
    }
    for (const int folder : {0, 1}) {
        QStringList entries = folderEntries(folder ? dir.filePath("plugins") : dir.path());
        entries.sort();
        expected[folder].sort();
        EXPECT_EQ(entries, expected[folder]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chains, SavePluginSourceOverLinks,
    testing::Values(LinkChain{"LinkToAFile", {{"link.sma", "plugins/a.sma"}}, "plugins/a.sma", true},
                    LinkChain{"LinkToALinkToAFile",
                              {{"link.sma", "plugins/middle.sma"}, {"plugins/middle.sma", "a.sma"}},
                              "plugins/a.sma",
                              true},
                    LinkChain{"LinkToALinkToAMissingFile",
                              {{"link.sma", "plugins/middle.sma"}, {"plugins/middle.sma", "a.sma"}},
                              "plugins/a.sma",
                              false},
                    // A chain without an end: the file takes the place of the
                    // link saved to.
                    LinkChain{"Cycle",
                              {{"link.sma", "plugins/middle.sma"}, {"plugins/middle.sma", "../link.sma"}},
                              "link.sma",
                              false}),
    [](const testing::TestParamInfo<LinkChain>& info) { return std::string(info.param.name); });

} // namespace
