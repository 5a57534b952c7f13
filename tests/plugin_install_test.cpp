#include "plugin_install.h"

#include "files.h"
#include "server_folder.h"
#include "source_file_writer.h"
#include "system_io.h"
#include "writer_io.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

#ifdef Q_OS_WIN
constexpr const char* kSystemLineEnd = "\r\n";
#else
constexpr const char* kSystemLineEnd = "\n";
#endif

struct IniCase {
    const char* name;
    QByteArray before;
    QByteArray after;
};

void PrintTo(const IniCase& c, std::ostream* os)
{
    *os << c.name;
}

// The server finds plugin files as its file system does.
#ifdef Q_OS_WIN
const IniCase kOtherLetterCase{"OtherLetterCaseNamesItOnWindows", "VIP.amxx\n", "VIP.amxx\n"};
#else
const IniCase kOtherLetterCase{"OtherLetterCaseIsAnotherFile", "VIP.amxx\n", "VIP.amxx\nvip.amxx\n"};
#endif

class PluginsIniWithPlugin : public testing::TestWithParam<IniCase> {};

TEST_P(PluginsIniWithPlugin, AddsALineOnlyWhereNoneNamesThePluginAndKeepsEveryOtherByte)
{
    EXPECT_EQ(pluginsIniWithPlugin(GetParam().before, QStringLiteral("vip.amxx")), GetParam().after);
}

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
    InstallPlugin()
    {
        server.write("scripting/compiled/vip.amxx", "new plugin");
        ini = server.read("configs/plugins.ini");
    }

    QString amxx() const { return server.path("scripting/compiled/vip.amxx"); }

    ServerFolder server;
    QByteArray ini;
};

TEST_F(InstallPlugin, CopiesThePluginAndAddsExactlyOneLineOnce)
{
    const PluginInstall first = installPlugin(amxx(), server.amxmodx());
    EXPECT_EQ(first.pluginPath, server.path("plugins/vip.amxx"));
    EXPECT_FALSE(first.alreadyListed);
    EXPECT_EQ(server.read("plugins/vip.amxx"), "new plugin");
    EXPECT_EQ(server.read("configs/plugins.ini"), ini + "vip.amxx\r\n");

    server.write("scripting/compiled/vip.amxx", "newer plugin");
    const PluginInstall second = installPlugin(amxx(), server.amxmodx());
    EXPECT_TRUE(second.alreadyListed);
    EXPECT_EQ(server.read("plugins/vip.amxx"), "newer plugin");
    EXPECT_EQ(server.read("configs/plugins.ini"), ini + "vip.amxx\r\n");
    EXPECT_EQ(folderEntries(server.path("plugins")), QStringList{"vip.amxx"});
    EXPECT_EQ(folderEntries(server.path("configs")), QStringList{"plugins.ini"});
}

// The system's calls, but no file can be made in `refused`, as in a folder
// the admin may not write.
class RefusingFolderIo : public SystemIo {
public:
    explicit RefusingFolderIo(QString refused) : refused_(QDir::cleanPath(refused)) {}

    Temporary createTemporary(const QString& folder, const QString& like) override
    {
        if (QDir::cleanPath(folder) == refused_)
            return {accessDeniedError(), {}, {}};
        return SystemIo::createTemporary(folder, like);
    }

private:
    QString refused_;
};

class InstallPluginRefused : public InstallPlugin, public testing::WithParamInterface<const char*> {};

TEST_P(InstallPluginRefused, EitherFolderRefusedLeavesBothFilesAsTheyWere)
{
    server.write("plugins/vip.amxx", "installed plugin");
    RefusingFolderIo io(server.path(QString::fromLatin1(GetParam())));
    const QString refusedFile = server.path(QString::fromLatin1(GetParam()) +
                                            (QByteArray(GetParam()) == "plugins" ? "/vip.amxx" : "/plugins.ini"));
    try {
        installPlugin(amxx(), server.amxmodx(), io);
        FAIL() << "no error";
    } catch (const SourceFileError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot create file \"%1\". %2")
                                       .arg(QDir::toNativeSeparators(refusedFile), reasonAsShown(accessDeniedError())));
    }
    EXPECT_EQ(server.read("plugins/vip.amxx"), "installed plugin");
    EXPECT_EQ(folderEntries(server.path("plugins")), QStringList{"vip.amxx"});
    EXPECT_EQ(server.read("configs/plugins.ini"), ini);
    EXPECT_EQ(folderEntries(server.path("configs")), QStringList{"plugins.ini"});
}

INSTANTIATE_TEST_SUITE_P(Folders, InstallPluginRefused, testing::Values("plugins", "configs"));

TEST_F(InstallPlugin, UnreadableListIsAnErrorThatChangesNothing)
{
    QFile::remove(server.path("configs/plugins.ini"));
    QDir().mkpath(server.path("configs/plugins.ini"));
    EXPECT_THROW(installPlugin(amxx(), server.amxmodx()), SourceFileError);
    EXPECT_EQ(folderEntries(server.path("plugins")), QStringList());
}

} // namespace
