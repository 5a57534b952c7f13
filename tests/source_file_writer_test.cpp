#include "source_file_writer.h"

#include "writer_io.h"

#include "failing_io.h"
#include "files.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <sstream>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(writeFileContents(path, bytes));
}

class SavePluginSource : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const { return folderEntries(dir.path()); }

    QTemporaryDir dir;
};

TEST_F(SavePluginSource, WritesUtf8LinesEachEndedByCrLfWithoutByteOrderMark)
{
    savePluginSource({"Memo1"}, path("a.sma"));
    EXPECT_EQ(fileContents(path("a.sma")), QByteArray("Memo1\r\n"));

    savePluginSource({QStringLiteral("//Пункт"), "", "}"}, path("b.sma"));
    EXPECT_EQ(fileContents(path("b.sma")), QByteArray("//\xD0\x9F\xD1\x83\xD0\xBD\xD0\xBA\xD1\x82\r\n\r\n}\r\n"));

    savePluginSource({}, path("c.sma"));
    EXPECT_EQ(fileContents(path("c.sma")), QByteArray());
}

// Whether a file holds the plugin as a save would write it: to the byte,
// over more than one of the chunks it is compared in.
TEST_F(SavePluginSource, HoldsPluginSourceOnlyWhereTheFileIsWhatASaveWrites)
{
    const SourceBuffer lines{QStringLiteral("Пункт"), QString(kPluginSourceChunkBytes, u'x'), "}"};
    const QByteArray saved = pluginFileBytes(lines);
    QByteArray laterByte = saved;
    laterByte[saved.size() - 3] = 'y';
    const struct {
        const char* name;
        QByteArray bytes;
        bool holds;
    } cases[] = {
        {"same", saved, true},
        {"a byte more", saved + "x", false},
        {"a byte less", saved.chopped(1), false},
        {"a byte changed in the last chunk", laterByte, false},
        {"LF line ends", QByteArray(saved).replace("\r\n", "\n"), false},
        {"empty", QByteArray(), false},
    };
    for (const auto& c : cases) {
        writeFile(path("a.sma"), c.bytes);
        EXPECT_EQ(holdsPluginSource(path("a.sma"), lines), c.holds) << c.name;
    }
    EXPECT_TRUE(holdsPluginSource(path("a.sma"), {}));
    EXPECT_FALSE(holdsPluginSource(path("missing.sma"), lines));
}

TEST_F(SavePluginSource, UnpairedSurrogateBecomesReplacementCharacter)
{
    savePluginSource({QString(QChar(0xD800)) + QLatin1Char('x'), QString(QChar(0xD83D)), QString(QChar(0xDE00))},
                     path("a.sma"));
    EXPECT_EQ(fileContents(path("a.sma")), QByteArray("\xEF\xBF\xBDx\r\n\xEF\xBF\xBD\r\n\xEF\xBF\xBD\r\n"));
}

TEST_F(SavePluginSource, OverwritesAnExistingFileWhole)
{
    writeFile(path("a.sma"), QByteArray(4096, 'x'));
    savePluginSource({"new"}, path("a.sma"));
    EXPECT_EQ(fileContents(path("a.sma")), QByteArray("new\r\n"));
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

class SavePluginSourceFault : public SavePluginSource, public testing::WithParamInterface<Call> {};

// Each call of the kind fails in turn, at every position it is made in a save
// of several chunks, each chunk in several writes; each time once with the
// temporary file removed, once with its removal failing too.
TEST_P(SavePluginSourceFault, AnyFailingCallReportsAndKeepsThePreviousFile)
{
    const QByteArray previous(1000, 'p');
    writeFile(path("a.sma"), previous);
    const SourceBuffer lines(3 * kPluginSourceChunkBytes / 100, QStringLiteral("Пункт ").repeated(10));
    const Call call = GetParam();
    const bool cannotCreate = call == Call::CreateTemporary || call == Call::KeepAccessRights || call == Call::Replace;
    const QString ioReason = reasonAsShown(EIO);
    const QString expected =
        cannotCreate
            ? QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path("a.sma")), ioReason)
            : QStringLiteral("Stream write error");
    int position = 0;
    for (;; ++position) {
        bool reached = false;
        for (const bool removalFails : {false, true}) {
            SCOPED_TRACE(testing::Message() << "failing call " << position << (removalFails ? ", removal too" : ""));
            FailingIo io(call, position);
            io.limitWrites(20000);
            if (removalFails)
                io.failEveryRemoval();
            QString message;
            try {
                savePluginSource(lines, path("a.sma"), io);
            } catch (const SourceFileError& error) {
                message = error.message();
            }
            reached = io.failed();
            if (!reached) {
                EXPECT_EQ(message, QString()) << "reported a failure of no call";
                break;
            }
            ASSERT_EQ(fileContents(path("a.sma")), previous);
            QStringList left = entries();
            left.removeOne("a.sma");
            if (removalFails && call != Call::CreateTemporary) {
                ASSERT_EQ(left.size(), 1) << message.toStdString();
                EXPECT_TRUE(left[0].startsWith(".vipmenu-") && left[0].endsWith(".tmp")) << left[0].toStdString();
                EXPECT_EQ(message, expected
                                       + QStringLiteral(". The temporary file \"%1\" is left behind, as it could "
                                                        "not be removed: %2")
                                             .arg(QDir::toNativeSeparators(path(left[0])), ioReason));
                ASSERT_TRUE(QFile::remove(path(left[0])));
            } else {
                EXPECT_EQ(message, expected);
                ASSERT_EQ(left, QStringList{});
            }
        }
        if (!reached)
            break;
    }
    EXPECT_GE(position, call == Call::Write ? 10 : 1);
    // Past the last position nothing fails, and the short writes add up.
    EXPECT_EQ(fileContents(path("a.sma")), pluginFileBytes(lines));
    EXPECT_EQ(entries(), QStringList{"a.sma"});
}

INSTANTIATE_TEST_SUITE_P(Calls, SavePluginSourceFault,
                         testing::Values(Call::CreateTemporary, Call::KeepAccessRights, Call::Write, Call::Sync,
                                         Call::Close, Call::Replace),
                         [](const testing::TestParamInfo<Call>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

struct AsideFault {
    const char* name;
    bool replaceFails;
    bool moveBackFails;
    bool removalFails;
};

void PrintTo(const AsideFault& c, std::ostream* os) { *os << c.name; }

class SavePluginSourceAsideFault : public SavePluginSource, public testing::WithParamInterface<AsideFault> {};

// Saving over a file where it is first moved aside, as on Windows, with each
// of the steps after the move failing alone or together: the old plugin's
// bytes are at its name, or the message says where they are.
TEST_P(SavePluginSourceAsideFault, LeavesThePreviousFileWhereTheMessageSays)
{
    const AsideFault fault = GetParam();
    const QByteArray previous = "previous";
    writeFile(path("a.sma"), previous);
    FailingIo io(Call::Replace, fault.replaceFails ? 0 : 1);
    io.replaceAsWindowsDoes();
    if (fault.moveBackFails)
        io.failEveryMove();
    if (fault.removalFails)
        io.failEveryRemoval();
    QString message;
    bool saved = true;
    try {
        savePluginSource({"new"}, path("a.sma"), io);
    } catch (const SourceFileError& error) {
        message = error.message();
        saved = error.saved();
    }
    SCOPED_TRACE(message.toStdString());
    EXPECT_EQ(saved, !fault.replaceFails);

    QStringList left = entries();
    const QStringList backups = left.filter(QRegularExpression("^vipmenu-previous-[a-z0-9]{8}\\.bak$"));
    const QStringList temporaries = left.filter(QRegularExpression("^\\.vipmenu-[a-z0-9]{8}\\.tmp$"));
    const auto shown = [this](const QStringList& names) {
        return names.size() == 1 ? QDir::toNativeSeparators(path(names[0])) : QStringLiteral("<none or several>");
    };
    const QString target = QDir::toNativeSeparators(path("a.sma"));
    const bool backupLeft = fault.replaceFails ? fault.moveBackFails : fault.removalFails;
    const bool temporaryLeft = fault.replaceFails && fault.removalFails;
    ASSERT_EQ(backups.size(), backupLeft ? 1 : 0) << left.join(' ').toStdString();
    ASSERT_EQ(temporaries.size(), temporaryLeft ? 1 : 0) << left.join(' ').toStdString();
    ASSERT_EQ(left.size(), int(!(fault.replaceFails && fault.moveBackFails)) + backups.size() + temporaries.size())
        << left.join(' ').toStdString();

    QString expected;
    if (fault.replaceFails) {
        expected = QStringLiteral("Cannot create file \"%1\". %2").arg(target, reasonAsShown(kMovedAsideError));
        if (backupLeft)
            expected += QStringLiteral(". The previous file is kept as \"%1\"").arg(shown(backups));
        if (temporaryLeft)
            expected += QStringLiteral(". The temporary file \"%1\" is left behind, as it could not be removed: %2")
                            .arg(shown(temporaries), reasonAsShown(EIO));
    } else if (backupLeft) {
        expected = QStringLiteral("The file \"%1\" is saved. The previous file \"%2\" is left behind, as it could "
                                  "not be removed: %3")
                       .arg(target, shown(backups), reasonAsShown(EIO));
    }
    EXPECT_EQ(message, expected);

    // Read from the message alone: the name it gives the old file, else its
    // own. Only a save done whole may remove it.
    const QRegularExpressionMatch named =
        QRegularExpression("The previous file (?:is kept as )?\"([^\"]+)\"").match(message);
    if (fault.replaceFails || named.hasMatch()) {
        EXPECT_EQ(fileContents(named.hasMatch() ? named.captured(1) : path("a.sma")), previous);
    }
    if (!fault.replaceFails) {
        EXPECT_EQ(fileContents(path("a.sma")), QByteArray("new\r\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SavePluginSourceAsideFault,
    testing::Values(AsideFault{"Replaced", false, false, false},
                    AsideFault{"ReplacedButBackupNotRemoved", false, false, true},
                    AsideFault{"ReplaceFailsAndMovesBack", true, false, false},
                    AsideFault{"ReplaceFailsAndMovesBackButTemporaryNotRemoved", true, false, true},
                    AsideFault{"ReplaceAndMoveBackFail", true, true, false},
                    AsideFault{"ReplaceAndMoveBackAndRemovalFail", true, true, true}),
    [](const testing::TestParamInfo<AsideFault>& info) { return std::string(info.param.name); });

TEST_F(SavePluginSource, WriteThatMakesNoProgressIsAWriteError)
{
    writeFile(path("a.sma"), "previous");
    FailingIo io(Call::Sync, 1);
    io.limitWrites(0);
    try {
        savePluginSource({"line"}, path("a.sma"), io);
        FAIL() << "no error";
    } catch (const SourceFileError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Stream write error"));
    }
    EXPECT_EQ(fileContents(path("a.sma")), QByteArray("previous"));
    EXPECT_EQ(entries(), QStringList{"a.sma"});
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
