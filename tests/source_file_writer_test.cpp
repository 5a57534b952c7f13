#include "source_file_writer.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class SavePluginSource : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    QTemporaryDir dir;
};

TEST_F(SavePluginSource, WritesUtf8LinesEachEndedByCrLfWithoutByteOrderMark)
{
    savePluginSource({"Memo1"}, path("a.sma"));
    EXPECT_EQ(readAll(path("a.sma")), QByteArray("Memo1\r\n"));

    savePluginSource({QStringLiteral("//Пункт"), "", "}"}, path("b.sma"));
    EXPECT_EQ(readAll(path("b.sma")), QByteArray("//\xD0\x9F\xD1\x83\xD0\xBD\xD0\xBA\xD1\x82\r\n\r\n}\r\n"));

    savePluginSource({}, path("c.sma"));
    EXPECT_EQ(readAll(path("c.sma")), QByteArray());
}

TEST_F(SavePluginSource, UnpairedSurrogateBecomesReplacementCharacter)
{
    savePluginSource({QString(QChar(0xD800)) + QLatin1Char('x'), QString(QChar(0xD83D)), QString(QChar(0xDE00))},
                     path("a.sma"));
    EXPECT_EQ(readAll(path("a.sma")), QByteArray("\xEF\xBF\xBDx\r\n\xEF\xBF\xBD\r\n\xEF\xBF\xBD\r\n"));
}

TEST_F(SavePluginSource, OverwritesAnExistingFileWhole)
{
    writeFile(path("a.sma"), QByteArray(4096, 'x'));
    savePluginSource({"new"}, path("a.sma"));
    EXPECT_EQ(readAll(path("a.sma")), QByteArray("new\r\n"));
    EXPECT_EQ(entries(), QStringList{"a.sma"});
}

struct CreateFailure {
    const char* name;
    QString relativePath;
};

void PrintTo(const CreateFailure& c, std::ostream* os) { *os << c.name; }

class SavePluginSourceCannotCreate : public SavePluginSource,
                                     public testing::WithParamInterface<CreateFailure> {};

TEST_P(SavePluginSourceCannotCreate, ReportsPathAndReasonAndWritesNothing)
{
    QDir(dir.path()).mkdir("folder.sma");
    const QString target = path(GetParam().relativePath);
    try {
        savePluginSource({"line"}, target);
        FAIL() << "no error";
    } catch (const SourceFileError& error) {
        const QString prefix = QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(target));
        ASSERT_TRUE(error.message().startsWith(prefix)) << error.message().toStdString();
        const QString reason = error.message().mid(prefix.size());
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_FALSE(reason.endsWith(u'.') || reason.endsWith(u' ')) << reason.toStdString();
    }
    EXPECT_EQ(entries(), QStringList{"folder.sma"});
    EXPECT_TRUE(QDir(path("folder.sma")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SavePluginSourceCannotCreate,
    testing::Values(CreateFailure{"MissingFolder", "missing/a.sma"},
                    CreateFailure{"PathIsAFolder", "folder.sma"},
                    CreateFailure{"NameTooLong", QString(300, u'n') + ".sma"}),
    [](const testing::TestParamInfo<CreateFailure>& info) { return std::string(info.param.name); });

TEST_F(SavePluginSource, ExpandsARelativePathInTheMessage)
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    try {
        savePluginSource({"line"}, "missing/../missing/a.sma");
        ADD_FAILURE() << "no error";
    } catch (const SourceFileError& error) {
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(path("missing/a.sma")))))
            << error.message().toStdString();
    }
    QDir::setCurrent(previous);
}

struct PathCase {
    QString chosen;
    int filterIndex;
    QString written;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.chosen.toStdString() << " with filter " << c.filterIndex;
}

class PluginSourcePath : public testing::TestWithParam<PathCase> {};

TEST_P(PluginSourcePath, AppendsTheExtensionOnlyWhereItIsMissing)
{
    EXPECT_EQ(pluginSourcePath(GetParam().chosen, GetParam().filterIndex), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Names, PluginSourcePath,
                         testing::Values(PathCase{"/srv/vip", 1, "/srv/vip.sma"},
                                         PathCase{"/srv/vip.sma", 1, "/srv/vip.sma"},
                                         PathCase{"/srv/vip.SMA", 1, "/srv/vip.SMA"},
                                         PathCase{"/srv/vip.sma.txt", 1, "/srv/vip.sma.txt.sma"},
                                         PathCase{"/srv/plugins.sma/vip", 1, "/srv/plugins.sma/vip.sma"},
                                         PathCase{"/srv/vip", 0, "/srv/vip"}));

} // namespace
