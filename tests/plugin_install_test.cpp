/*
 * Tests how a plugin is installed into a server folder. The first tests check
 * pluginsIniWithPlugin, the pure text edit that adds a plugin's line to plugins.ini only when no
 * line already names it. The later tests run installPlugin on a ServerFolder on disk, through the
 * system's calls, through RefusingFolderIo and through FailingIo. FailingIo makes each call fail
 * in turn. Each outcome is then compared by filesAsTold with the files the install's message
 * describes. The InstallPlugin fixture writes the compiled plugin and keeps a copy of the list
 * before any install, so every check compares against that untouched list.
 */
#include "plugin_install.h"

#include "failing_io.h"
#include "files.h"
#include "server_folder.h"
#include "source_file_writer.h"
#include "system_io.h"
#include "writer_io.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <map>
#include <optional>
#include <sstream>
#include <tuple>

namespace {

#ifdef Q_OS_WIN
// The added line uses this line end when the list has none to copy: for an empty list, and for a
// single line without an end.
constexpr const char* kSystemLineEnd = "\r\n";
#else
constexpr const char* kSystemLineEnd = "\n";
#endif

// One list edit: the list's bytes before and after adding vip.amxx. The name becomes both the
// test's name and its printed form.
struct IniCase {
    const char* name;
    QByteArray before;
    QByteArray after;
};

// Lets gtest show a case by its name rather than by its raw bytes.
void PrintTo(const IniCase& c, std::ostream* os)
{
    *os << c.name;
}

// The server finds plugin files as its file system does.
#ifdef Q_OS_WIN
const IniCase kOtherLetterCase{"OtherLetterCaseNamesItOnWindows", "VIP.amxx\n", "VIP.amxx\n"};
#else
// On these systems VIP.amxx is a different file, so the lowercase line is still added under it.
const IniCase kOtherLetterCase{"OtherLetterCaseIsAnotherFile", "VIP.amxx\n", "VIP.amxx\nvip.amxx\n"};
#endif

class PluginsIniWithPlugin : public testing::TestWithParam<IniCase> {};

TEST_P(PluginsIniWithPlugin, AddsALineOnlyWhereNoneNamesThePluginAndKeepsEveryOtherByte)
{
    EXPECT_EQ(pluginsIniWithPlugin(GetParam().before, QStringLiteral("vip.amxx")), GetParam().after);
}

// In these cases a line names the plugin when, after leading blanks, the name is followed by a
// blank, a semicolon, a CR or the end of the line. A name that is commented out or part of a
// longer name does not count. In NoFinalLineEndStaysWithout, the new line follows a CRLF copied
// from the earlier lines and is itself left without an end.
INSTANTIATE_TEST_SUITE_P(
    Files, PluginsIniWithPlugin,
    testing::Values(
        IniCase{"Empty", "", QByteArray("vip.amxx") + kSystemLineEnd},
        IniCase{"CrLfLines", "; comment\r\nadmin.amxx\t\t; admin base\r\n",
                "; comment\r\nadmin.amxx\t\t; admin base\r\nvip.amxx\r\n"},
        IniCase{"LfLines", "admin.amxx\n\nstats.amxx\n", "admin.amxx\n\nstats.amxx\nvip.amxx\n"},
        IniCase{"NoFinalLineEndStaysWithout", "admin.amxx\r\nstats.amxx", "admin.amxx\r\nstats.amxx\r\nvip.amxx"},
        IniCase{"OneLineWithoutLineEnd", "admin.amxx", QByteArray("admin.amxx") + kSystemLineEnd + "vip.amxx"},
        IniCase{"NamedWithDebug", "admin.amxx\nvip.amxx debug\nstats.amxx\n", "admin.amxx\nvip.amxx debug\nstats.amxx\n"},
        IniCase{"NamedIndentedWithAComment", "  vip.amxx;mine", "  vip.amxx;mine"},
        IniCase{"NamedOnALastLineWithCr", "admin.amxx\r\nvip.amxx\r", "admin.amxx\r\nvip.amxx\r"},
        IniCase{"CommentedOutIsNotNamed", ";vip.amxx\n", ";vip.amxx\nvip.amxx\n"},
        IniCase{"LongerNameIsNotNamed", "vip.amxx.old\nmyvip.amxx\n", "vip.amxx.old\nmyvip.amxx\nvip.amxx\n"},
        kOtherLetterCase),
    [](const testing::TestParamInfo<IniCase>& info) { return std::string(info.param.name); });

class InstallPlugin : public testing::Test {
protected:
    // Each test starts with the new plugin compiled and with the list exactly as ServerFolder made
    // it.
    InstallPlugin()
    {
        server.write("scripting/compiled/vip.amxx", "new plugin");
        ini = server.read("configs/plugins.ini");
    }

    // The compiled plugin that every install copies from.
    QString amxx() const { return server.path("scripting/compiled/vip.amxx"); }

    ServerFolder server;
    // The list's bytes before any install, which every expectation builds on.
    QByteArray ini;
};

TEST_F(InstallPlugin, CopiesThePluginAndAddsExactlyOneLineOnce)
{
    const PluginInstall first = installPlugin(amxx(), server.amxmodx());
    EXPECT_EQ(first.pluginPath, server.path("plugins/vip.amxx"));
    EXPECT_FALSE(first.alreadyListed);
    EXPECT_EQ(server.read("plugins/vip.amxx"), "new plugin");
    // The added line ends with CRLF, the end this expectation gives for the fixture's list.
    EXPECT_EQ(server.read("configs/plugins.ini"), ini + "vip.amxx\r\n");

    // A recompiled plugin is installed again. The copy is replaced, but the list must not gain a
    // second line.
    server.write("scripting/compiled/vip.amxx", "newer plugin");
    const PluginInstall second = installPlugin(amxx(), server.amxmodx());
    EXPECT_TRUE(second.alreadyListed);
    EXPECT_EQ(server.read("plugins/vip.amxx"), "newer plugin");
    EXPECT_EQ(server.read("configs/plugins.ini"), ini + "vip.amxx\r\n");
    // No temporary or backup file may remain in either folder after either install.
    EXPECT_EQ(folderEntries(server.path("plugins")), QStringList{"vip.amxx"});
    EXPECT_EQ(folderEntries(server.path("configs")), QStringList{"plugins.ini"});
}

// The system's calls, but no file can be made in `refused`, as in a folder
// the admin may not write.
class RefusingFolderIo : public SystemIo {
public:
    // Both paths go through cleanPath, so a trailing slash or a doubled separator still matches
    // the refused folder.
    explicit RefusingFolderIo(QString refused) : refused_(QDir::cleanPath(refused)) {}

    // Only temporary-file creation is refused, and only in the refused folder. It returns the
    // access-denied error with its other members empty. Every other call goes to the system.
    Temporary createTemporary(const QString& folder, const QString& like) override
    {
        if (QDir::cleanPath(folder) == refused_)
            return {accessDeniedError(), {}, {}};
        return SystemIo::createTemporary(folder, like);
    }

private:
    QString refused_;
};

// The parameter names the folder that refuses new files: plugins or configs.
class InstallPluginRefused : public InstallPlugin, public testing::WithParamInterface<const char*> {};

TEST_P(InstallPluginRefused, EitherFolderRefusedLeavesBothFilesAsTheyWere)
{
    server.write("plugins/vip.amxx", "installed plugin");
    RefusingFolderIo io(server.path(QString::fromLatin1(GetParam())));
    // The file the error must name: the plugin when plugins/ refuses, the list when configs/
    // refuses.
    const QString refusedFile = server.path(QString::fromLatin1(GetParam()) +
                                            (QByteArray(GetParam()) == "plugins" ? "/vip.amxx" : "/plugins.ini"));
    try {
        installPlugin(amxx(), server.amxmodx(), io);
        FAIL() << "no error";
    } catch (const SourceFileError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot create file \"%1\". %2")
                                       .arg(QDir::toNativeSeparators(refusedFile), reasonAsShown(accessDeniedError())));
    }
    // Whichever folder refuses, the installed plugin keeps its bytes and the list stays unchanged.
    // No stray file may remain in either folder.
    EXPECT_EQ(server.read("plugins/vip.amxx"), "installed plugin");
    EXPECT_EQ(folderEntries(server.path("plugins")), QStringList{"vip.amxx"});
    EXPECT_EQ(server.read("configs/plugins.ini"), ini);
    EXPECT_EQ(folderEntries(server.path("configs")), QStringList{"plugins.ini"});
}

INSTANTIATE_TEST_SUITE_P(Folders, InstallPluginRefused, testing::Values("plugins", "configs"));

// What plugins/ and configs/ hold: each file's path below addons/amxmodx and
// its bytes, temporary files included.
using ServerFiles = std::map<QString, QByteArray>;

// Keys are "folder/name" for every entry of both folders. Because std::map orders them by path,
// two snapshots compare entry by entry.
ServerFiles serverFiles(const ServerFolder& server)
{
    ServerFiles files;
    for (const QString& folder : {QStringLiteral("plugins"), QStringLiteral("configs")})
        for (const QString& name : folderEntries(server.path(folder)))
            files[folder + u'/' + name] = server.read(folder + u'/' + name);
    return files;
}

// One line for each file, for a failure's diff.
std::string listed(const ServerFiles& files)
{
    // Bytes are shown as UTF-8 text, so a failing EXPECT_EQ shows a readable line-by-line
    // difference.
    std::string list;
    for (const auto& [path, bytes] : files)
        list += path.toStdString() + ": \"" + QString::fromUtf8(bytes).toStdString() + "\"\n";
    return list;
}

// Which files were there before the install, and which bytes an install
// puts in them: the plugin's and the list's.
struct ServerChange {
    // Files as they were before the install.
    ServerFiles before;
    // The same files with the new plugin copied and its line listed.
    ServerFiles installed;
};

// The files as `message` says an install left them: as they were, but for
// each file it names as changed, kept elsewhere or left behind. Only what
// the message says counts; a file changed that it does not name shows as a
// difference.
ServerFiles filesAsTold(ServerFiles files, const ServerChange& change, const ServerFiles& now, const QString& message,
                        const ServerFolder& server)
{
    // Turns a path shown in a message, in native separators, into the form the ServerFiles keys
    // use, relative to amxmodx.
    const auto relative = [&server](const QString& shown) {
        return QDir(server.amxmodx()).relativeFilePath(QDir::fromNativeSeparators(shown));
    };
    // A path missing from the snapshot yields marker text that no real file holds. A message
    // naming an unexpected path therefore shows up as a difference.
    const auto bytes = [](const ServerFiles& of, const QString& path) {
        const auto file = of.find(path);
        return file == of.end() ? "<not a file of the install: " + path.toUtf8() + '>' : file->second;
    };
    // Runs take once for each match of pattern anywhere in the message.
    const auto each = [&message](const char* pattern, auto take) {
        QRegularExpressionMatchIterator matches = QRegularExpression(QString::fromLatin1(pattern)).globalMatch(message);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            take(match);
        }
    };
    // The copied plugin now holds the new bytes, while the list stays as the starting files have
    // it.
    each(R"re(^The plugin is copied to "([^"]+)" but not listed: )re", [&](const QRegularExpressionMatch& m) {
        files[relative(m.captured(1))] = bytes(change.installed, relative(m.captured(1)));
    });
    // The saved file holds the install's bytes. The file left behind holds the bytes the saved
    // path held before the install.
    each(R"re(The file "([^"]+)" is saved\. The previous file "([^"]+)" is left behind)re",
         [&](const QRegularExpressionMatch& m) {
             files[relative(m.captured(1))] = bytes(change.installed, relative(m.captured(1)));
             files[relative(m.captured(2))] = bytes(change.before, relative(m.captured(1)));
         });
    // The file that could not be created is gone, and its old bytes are found under the kept name.
    // For example, with plugins/vip.amxx kept as K, files[K] takes the old plugin bytes and
    // plugins/vip.amxx is erased.
    each(R"re(Cannot create file "([^"]+)"\. [^"]*The previous file is kept as "([^"]+)")re",
         [&](const QRegularExpressionMatch& m) {
             files[relative(m.captured(2))] = bytes(change.before, relative(m.captured(1)));
             files.erase(relative(m.captured(1)));
         });
    // What a temporary file holds is no one's concern: that it is named is.
    each(R"re(The temporary file "([^"]+)" is left behind)re", [&](const QRegularExpressionMatch& m) {
        // The bytes are taken from the current files, so any content matches.
        files[relative(m.captured(1))] = bytes(now, relative(m.captured(1)));
    });
    return files;
}

// The server's state before the install: installed means plugins/vip.amxx exists, and listed means
// the list already has its line.
struct Server {
    const char* name;
    bool installed;
    bool listed;
};

void PrintTo(const Server& server, std::ostream* os) { *os << server.name; }

class InstallPluginFault : public InstallPlugin, public testing::WithParamInterface<std::tuple<Server, Fault, bool>> {
protected:
    // Empties both folders, then writes the snapshot back, so every failing position starts from
    // the same files. A failed ASSERT here ends only restore, not the test.
    void restore(const ServerFiles& files)
    {
        for (const QString& folder : {QStringLiteral("plugins"), QStringLiteral("configs")})
            for (const QString& name : folderEntries(server.path(folder)))
                ASSERT_TRUE(QFile::remove(server.path(folder + u'/' + name)));
        for (const auto& [path, bytes] : files)
            server.write(path, bytes);
    }
};

// Each call an install makes fails in turn, at every position, once alone
// and once with every call after it, with replaces in one step and as
// Windows makes them: after each, plugins/ and configs/ are as they were, or
// as the message says, and an install that reports none is whole.
TEST_P(InstallPluginFault, LeavesTheServerAsItWasOrAsTheMessageSays)
{
    // aside makes FailingIo replace files the way Windows does, in separate steps.
    const auto& [state, fault, aside] = GetParam();
    if (state.installed)
        server.write("plugins/vip.amxx", "installed plugin");
    if (state.listed)
        server.write("configs/plugins.ini", ini + "vip.amxx\r\n");
    ServerChange change;
    change.before = serverFiles(server);
    change.installed = change.before;
    // In the Installed state the list already has the line, so its installed bytes equal its bytes
    // before.
    change.installed["plugins/vip.amxx"] = "new plugin";
    change.installed["configs/plugins.ini"] = ini + "vip.amxx\r\n";

    bool toldCopiedButNotListed = false;
    // Positions grow until one lies past the install's last call. That run fails nothing and ends
    // the loop.
    for (int position = 0;; ++position) {
        SCOPED_TRACE(testing::Message() << "failing call " << position);
        restore(change.before);
        FailingIo io(position, fault);
        if (aside)
            io.replaceAsWindowsDoes();
        std::optional<PluginInstall> done;
        QString message;
        try {
            done = installPlugin(amxx(), server.amxmodx(), io);
        } catch (const SourceFileError& error) {
            message = error.message();
        }
        const ServerFiles now = serverFiles(server);
        // No call failed, so the install must succeed and leave exactly the installed files.
        if (!io.failed()) {
            ASSERT_TRUE(done) << "failed with no call failing: " << message.toStdString();
            EXPECT_EQ(listed(now), listed(change.installed));
            break;
        }
        // An install that succeeds despite a failed call starts from the installed files and
        // applies its leftBehind text. A thrown error starts from the files before and applies its
        // message.
        if (done) {
            EXPECT_EQ(listed(now), listed(filesAsTold(change.installed, change, now, done->leftBehind, server)))
                << "installed; left behind: " << done->leftBehind.toStdString();
        } else {
            ASSERT_FALSE(message.isEmpty());
            EXPECT_EQ(listed(now), listed(filesAsTold(change.before, change, now, message, server)))
                << message.toStdString();
        }
        // Records whether any failing position reported a plugin copied but not listed.
        toldCopiedButNotListed = toldCopiedButNotListed || message.startsWith("The plugin is copied to ");
    }
    // Some failure must report that the plugin was copied but not listed exactly when the list
    // lacked the line beforehand. When it was already listed, none may report it.
    EXPECT_EQ(toldCopiedButNotListed, !state.listed);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, InstallPluginFault,
    testing::Combine(testing::Values(Server{"New", false, false}, Server{"Installed", true, true},
                                     Server{"CopiedButNotListed", true, false}),
                     testing::Values(Fault::Transient, Fault::Persistent), testing::Bool()),
    [](const testing::TestParamInfo<InstallPluginFault::ParamType>& info) {
        // Joins the state's name, the fault's printed name and a suffix for Windows-style replaces
        // into one test name.
        std::ostringstream name;
        name << std::get<0>(info.param).name;
        PrintTo(std::get<1>(info.param), &name);
        name << (std::get<2>(info.param) ? "AsWindowsReplaces" : "");
        return name.str();
    });

TEST_F(InstallPlugin, UnreadableListIsAnErrorThatChangesNothing)
{
    // A folder in place of the list makes reading the list fail. The install must throw before
    // copying anything, so plugins/ stays empty.
    QFile::remove(server.path("configs/plugins.ini"));
    QDir().mkpath(server.path("configs/plugins.ini"));
    EXPECT_THROW(installPlugin(amxx(), server.amxmodx()), SourceFileError);
    EXPECT_EQ(folderEntries(server.path("plugins")), QStringList());
}

} // namespace
