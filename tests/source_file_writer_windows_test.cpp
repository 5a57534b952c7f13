// Saves where Windows differs: the names it refuses or reads as devices, a
// file another program holds open, read-only files, long paths and folders
// named in Cyrillic, the old file that ReplaceFileW moves aside, and what a
// file saved over keeps of the old one.

#include "source_file_writer.h"

#include "files.h"
#include "qt_printers.h"
#include "system_io.h"
#include "writer_io.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

// windows.h first: the other two build on it.
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

namespace {

std::wstring wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

QString reasonOf(const SourceFileError& error, const QString& path)
{
    const QString prefix = QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(path));
    return error.message().startsWith(prefix) ? error.message().mid(prefix.size()) : QString();
}

class WindowsSave : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const { return folderEntries(dir.path()); }

    // The message of the failed save, or "" when it did not fail.
    static QString failedSave(const QString& target)
    {
        try {
            savePluginSource({"line"}, target);
        } catch (const SourceFileError& error) {
            return error.message();
        }
        return {};
    }

    QTemporaryDir dir;
};

struct RefusedName {
    const char* label;
    QString name;
    DWORD error;
};

void PrintTo(const RefusedName& c, std::ostream* os) { *os << c.label; }

class WindowsRefusedName : public WindowsSave, public testing::WithParamInterface<RefusedName> {};

// Each is refused before anything is made: the folder stays empty, "a:b"
// leaves no file a with a stream b, and a device is never written to.
TEST_P(WindowsRefusedName, IsRefusedWithTheSystemsReasonAndWritesNothing)
{
    const QString target = path(GetParam().name);
    try {
        savePluginSource({"line"}, target);
        FAIL() << "no error";
    } catch (const SourceFileError& error) {
        EXPECT_EQ(reasonOf(error, target), reasonAsShown(int(GetParam().error))) << error.message().toStdString();
    }
    EXPECT_EQ(entries(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Names, WindowsRefusedName,
    testing::Values(RefusedName{"LessThan", "a<b", ERROR_INVALID_NAME},
                    RefusedName{"Colon", "a:b", ERROR_INVALID_NAME},
                    RefusedName{"Bar", "a|b.sma", ERROR_INVALID_NAME},
                    RefusedName{"Question", "a?.sma", ERROR_INVALID_NAME},
                    RefusedName{"TrailingDot", "a.", ERROR_INVALID_NAME},
                    RefusedName{"TrailingSpace", "a.sma ", ERROR_INVALID_NAME},
                    RefusedName{"Con", "CON", ERROR_BAD_DEVICE},
                    RefusedName{"NulLowerCase", "nul", ERROR_BAD_DEVICE},
                    RefusedName{"Com1", "COM1", ERROR_BAD_DEVICE},
                    RefusedName{"ConWithExtension", "CON.sma", ERROR_BAD_DEVICE},
                    RefusedName{"Lpt9WithSpaceAndExtensions", "Lpt9 .sma.txt", ERROR_BAD_DEVICE}),
    [](const testing::TestParamInfo<RefusedName>& info) { return std::string(info.param.label); });

TEST_F(WindowsSave, NamesLikeDevicesButLongerAreFiles)
{
    for (const QString& name : {QStringLiteral("CONSOLE.sma"), QStringLiteral("COM10.sma"), QStringLiteral("a.CON")}) {
        savePluginSource({"line"}, path(name));
        EXPECT_EQ(fileContents(path(name)), QByteArray("line\r\n")) << name.toStdString();
    }
    EXPECT_EQ(entries().size(), 3);
}

TEST_F(WindowsSave, FileHeldOpenWithoutSharingIsReportedAndKept)
{
    ASSERT_TRUE(writeFileContents(path("a.sma"), "previous"));
    const HANDLE held = CreateFileW(wide(path("a.sma")).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    try {
        savePluginSource({"line"}, path("a.sma"));
        ADD_FAILURE() << "no error";
    } catch (const SourceFileError& error) {
        // Windows says which: a sharing violation, or that it could not
        // remove the file replaced.
        EXPECT_FALSE(reasonOf(error, path("a.sma")).isEmpty()) << error.message().toStdString();
    }
    CloseHandle(held);

    EXPECT_EQ(fileContents(path("a.sma")), QByteArray("previous"));
    EXPECT_EQ(entries(), QStringList{"a.sma"});
}

TEST_F(WindowsSave, ReadOnlyFileIsRefusedAndKept)
{
    ASSERT_TRUE(writeFileContents(path("a.sma"), "previous"));
    ASSERT_TRUE(SetFileAttributesW(wide(path("a.sma")).c_str(), FILE_ATTRIBUTE_READONLY));
    const QString message = failedSave(path("a.sma"));
    SetFileAttributesW(wide(path("a.sma")).c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_EQ(message, QStringLiteral("Cannot create file \"%1\". %2")
                           .arg(QDir::toNativeSeparators(path("a.sma")), reasonAsShown(ERROR_ACCESS_DENIED)));
    EXPECT_EQ(fileContents(path("a.sma")), QByteArray("previous"));
    EXPECT_EQ(entries(), QStringList{"a.sma"});
}

// The system's own calls, noting where the temporary file and the backup
// were made; with `backupRemovalFails` the backup cannot be removed.
class RecordingIo : public SystemIo {
public:
    Temporary createTemporary(const QString& folder, const QString& like) override
    {
        const Temporary made = SystemIo::createTemporary(folder, like);
        temporary = made.path;
        return made;
    }
    Replacement replace(const QString& from, const QString& to) override
    {
        const Replacement done = SystemIo::replace(from, to);
        backup = done.backup;
        return done;
    }
    int remove(const QString& path) override
    {
        return backupRemovalFails && path == backup ? int(ERROR_ACCESS_DENIED) : SystemIo::remove(path);
    }

    QString temporary;
    QString backup;
    bool backupRemovalFails = false;
};

struct FolderCase {
    const char* label;
    // Appended to the test's folder once, and again until the path is at
    // least `length` long.
    QString part;
    int length;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.label; }

class WindowsSaveFolder : public WindowsSave, public testing::WithParamInterface<FolderCase> {};

// Saved, then saved over, with the temporary file and the old file moved
// aside made beside it and gone afterwards.
TEST_P(WindowsSaveFolder, IsSavedAndSavedOverWithItsTemporaryFilesBesideIt)
{
    QString folder = dir.path();
    do
        folder += GetParam().part;
    while (folder.size() < GetParam().length);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/вип меню.sma");

    RecordingIo first;
    savePluginSource({"first"}, target, first);
    EXPECT_EQ(fileContents(target), QByteArray("first\r\n"));
    EXPECT_EQ(QFileInfo(first.temporary).absolutePath(), QFileInfo(target).absolutePath());
    EXPECT_EQ(first.backup, QString()) << "a backup of no file";

    RecordingIo over;
    savePluginSource({QStringLiteral("//Пункт")}, target, over);
    EXPECT_EQ(fileContents(target), QByteArray("//\xD0\x9F\xD1\x83\xD0\xBD\xD0\xBA\xD1\x82\r\n"));
    EXPECT_EQ(QFileInfo(over.temporary).absolutePath(), QFileInfo(target).absolutePath());
    EXPECT_EQ(QFileInfo(over.backup).absolutePath(), QFileInfo(target).absolutePath());
    EXPECT_EQ(folderEntries(folder), QStringList{QStringLiteral("вип меню.sma")});
}

INSTANTIATE_TEST_SUITE_P(
    Folders, WindowsSaveFolder,
    testing::Values(
        // Where admins with a Russian user name save.
        FolderCase{"CyrillicLettersAndSpaces", QStringLiteral("/Иван Петров/Рабочий стол/Сервер CS 1.6"), 0},
        // Past MAX_PATH, where the plain Windows calls stop.
        FolderCase{"LongerThanMaxPath", QStringLiteral("/folder-of-forty-characters-in-its-name-"), 300},
        FolderCase{"CyrillicLongerThanMaxPath", QStringLiteral("/папка сервера с русским именем"), 300}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.label); });

// The old file, moved aside by ReplaceFileW, cannot be removed after the new
// one took its place: the save is done, and the admin finds the old file,
// shown in the folder, under the name the message gives.
TEST_F(WindowsSave, BackupThatCannotBeRemovedIsNamedAndShown)
{
    ASSERT_TRUE(writeFileContents(path("a.sma"), "previous"));
    RecordingIo io;
    io.backupRemovalFails = true;
    QString message;
    try {
        savePluginSource({"new"}, path("a.sma"), io);
        ADD_FAILURE() << "no error";
    } catch (const SourceFileError& error) {
        EXPECT_TRUE(error.saved());
        message = error.message();
    }
    ASSERT_FALSE(io.backup.isEmpty());
    EXPECT_EQ(message, QStringLiteral("The file \"%1\" is saved. The previous file \"%2\" is left behind, as it "
                                      "could not be removed: %3")
                           .arg(QDir::toNativeSeparators(path("a.sma")), QDir::toNativeSeparators(io.backup),
                                reasonAsShown(ERROR_ACCESS_DENIED)));
    EXPECT_EQ(fileContents(path("a.sma")), QByteArray("new\r\n"));
    EXPECT_EQ(fileContents(io.backup), QByteArray("previous"));
    // Wine shows a name with a leading dot as hidden, as Unix does.
    const DWORD attributes = GetFileAttributesW(wide(io.backup).c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(entries(), (QStringList{"a.sma", QFileInfo(io.backup).fileName()}));
}

// The access rights of a file as text (SDDL).
QString accessRights(const QString& path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(wide(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return QStringLiteral("<unreadable>");
    LPWSTR text = nullptr;
    QString rights = QStringLiteral("<unreadable>");
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                             &text, nullptr)) {
        rights = QString::fromWCharArray(text);
        LocalFree(text);
    }
    LocalFree(descriptor);
    return rights;
}

// Read access for everyone and full control for the file's owner only, not
// inherited from the folder: what an admin sets on a plugin others may read.
bool restrictAccess(const QString& path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FR;;;WD)(A;;FA;;;OW)", SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return false;
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    std::wstring name = wide(path);
    const DWORD result = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                               DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                               nullptr, nullptr, dacl, nullptr);
    LocalFree(descriptor);
    return result == ERROR_SUCCESS;
}

TEST_F(WindowsSave, SavingOverKeepsTheFilesAttributes)
{
    ASSERT_TRUE(writeFileContents(path("a.sma"), "previous"));
    constexpr DWORD kAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesW(wide(path("a.sma")).c_str(), kAttributes));

    savePluginSource({"new"}, path("a.sma"));
    EXPECT_EQ(fileContents(path("a.sma")), QByteArray("new\r\n"));
    EXPECT_EQ(GetFileAttributesW(wide(path("a.sma")).c_str()) & (kAttributes | FILE_ATTRIBUTE_READONLY), kAttributes);
    EXPECT_EQ(entries(), QStringList{"a.sma"});
}

TEST_F(WindowsSave, SavingOverKeepsTheFilesAccessRights)
{
    ASSERT_TRUE(writeFileContents(path("a.sma"), "previous"));
    const QString inherited = accessRights(path("a.sma"));
    ASSERT_TRUE(restrictAccess(path("a.sma")));
    const QString rights = accessRights(path("a.sma"));
    if (rights == inherited)
        GTEST_SKIP() << "this file system keeps no access rights of a file's own (Wine's derives them from the "
                        "Unix mode)";

    savePluginSource({"new"}, path("a.sma"));
    EXPECT_EQ(fileContents(path("a.sma")), QByteArray("new\r\n"));
    EXPECT_EQ(accessRights(path("a.sma")), rights);
    EXPECT_EQ(entries(), QStringList{"a.sma"});
}

} // namespace
