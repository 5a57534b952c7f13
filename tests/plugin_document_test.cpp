#include "plugin_document.h"

#include "design_plugin_source.h"
#include "failing_io.h"
#include "files.h"
#include "plugin_source_reader.h"
#include "qt_printers.h"
#include "source_file_writer.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Where a file written by a step stands in time, so that a file the
// document leaves alone shows.
const QDateTime kWrittenBefore = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

MenuDefinition titled(const QString& title)
{
    MenuDefinition menu;
    menu.title = title;
    return menu;
}

// A document in a folder of its own, the menu its fields show, and a save
// dialog answered from a queue.
struct Scene {
    QString path(const QString& name) const { return name.isEmpty() ? name : dir.filePath(name); }
    // A path as the expectations write it: inside the folder, by its name.
    QString named(const QString& path) const
    {
        const QString prefix = dir.path() + u'/';
        return path.startsWith(prefix) ? path.mid(prefix.size()) : path;
    }

    std::optional<ChosenName> ask(const QString& offered)
    {
        offeredNames.append(named(offered));
        if (answers.empty()) {
            ADD_FAILURE() << "a name was asked with no answer queued";
            return std::nullopt;
        }
        std::optional<ChosenName> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Runs a save, keeping what it returns or that it failed.
    void run(std::optional<QString> (PluginDocument::*save)(const MenuDefinition&, const NameQuestion&))
    {
        try {
            const std::optional<QString> written =
                (document.*save)(fields, [this](const QString& offered) { return ask(offered); });
            result = written ? named(*written) : QStringLiteral("nothing");
        } catch (const SourceFileError& error) {
            result = error.saved() ? QStringLiteral("saved, an old file left behind") : QStringLiteral("error");
        }
    }

    // Each file of the folder: its name (an old file moved aside by a
    // replace, named at random, as "moved aside"), the title of the menu it
    // holds as the reader takes it, in the design's form or not, and whether
    // it is as a step wrote it.
    QStringList files() const
    {
        QStringList described;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            const QString file = dir.filePath(name);
            const PluginSourceReading reading = readPluginSource(fileContents(file));
            const bool movedAside = name.startsWith(QStringLiteral("vipmenu-previous-")) && name.endsWith(QStringLiteral(".bak"));
            QString text = (movedAside ? QStringLiteral("moved aside") : name) + QStringLiteral(": ") +
                           (reading.definition ? reading.definition->title : QStringLiteral("no plugin"));
            if (reading.definition && reading.form == PluginSourceForm::Design)
                text += QStringLiteral(", design's form");
            if (QFileInfo(file).lastModified() == kWrittenBefore)
                text += QStringLiteral(", untouched");
            described.append(text);
        }
        return described;
    }

    QTemporaryDir dir;
    // The system's calls, until a step makes some fail.
    FailingIo io{std::numeric_limits<int>::max(), Fault::Transient};
    PluginDocument document{MenuDefinition(), io};
    MenuDefinition fields;
    std::deque<std::optional<ChosenName>> answers;
    QStringList offeredNames;
    QString result = QStringLiteral("no save");
};

using Step = std::function<void(Scene&)>;

Step edit(const QString& title)
{
    return [title](Scene& s) { s.fields.title = title; };
}

Step create()
{
    return [](Scene& s) { s.document.create(s.fields); };
}

// The save dialog given `name` in the folder (a name outside it as it
// stands), or cancelled for nothing.
std::optional<ChosenName> answer(const std::optional<QString>& name)
{
    return name ? std::optional(ChosenName{*name, 1}) : std::nullopt;
}

Step saveAs(const std::optional<QString>& name)
{
    return [name](Scene& s) {
        s.answers.push_back(answer(name ? std::optional(s.path(*name)) : std::nullopt));
        s.run(&PluginDocument::saveAs);
    };
}

// Compile's save, with no name to give.
Step compile()
{
    return [](Scene& s) { s.run(&PluginDocument::save); };
}

// Compile's save, where the dialog is to be given `name`, or cancelled.
Step compileAsking(const std::optional<QString>& name)
{
    return [name](Scene& s) {
        s.answers.push_back(answer(name ? std::optional(s.path(*name)) : std::nullopt));
        s.run(&PluginDocument::save);
        EXPECT_TRUE(s.answers.empty()) << "no name was asked";
    };
}

enum class Form { ThisProgram, Design };

// A plugin of the menu titled `title` written by someone else.
Step fileOnDisk(const QString& name, const QString& title, Form form = Form::ThisProgram)
{
    return [=](Scene& s) {
        const MenuDefinition menu = titled(title);
        const QByteArray bytes = form == Form::Design ? designFileBytes(designPluginSource(menu))
                                                      : pluginFileBytes(generatePluginSource(menu));
        QFile file(s.path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush());
        ASSERT_TRUE(file.setFileTime(kWrittenBefore, QFileDevice::FileModificationTime));
    };
}

// From here on a save over a file moves the old one aside first, as Windows
// does, and cannot remove it: the new file is in place all the same.
Step oldFilesStayAside()
{
    return [](Scene& s) {
        s.io.replaceAsWindowsDoes();
        s.io.failEveryRemoval();
    };
}

// The file's time set back to before, as if the document had not written it.
Step backdate(const QString& name)
{
    return [name](Scene& s) {
        QFile file(s.path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) &&
                    file.setFileTime(kWrittenBefore, QFileDevice::FileModificationTime));
    };
}

// Opened as the window opens a file: read, then shown in the fields.
Step open(const QString& name)
{
    return [name](Scene& s) {
        const MenuDefinition menu = readPluginSourceFile(s.path(name));
        s.fields = menu;
        s.document.open(s.path(name), menu);
    };
}

struct Expected {
    QStringList files;
    // The name each question offered, in order.
    QStringList offered;
    // What the last save gave: the file written, "nothing" for a cancel,
    // "error", or "no save".
    QString result;
    bool differs = false;
    bool modified = false;
    QString currentFile;
};

struct DocumentCase {
    const char* name;
    std::vector<Step> steps;
    Expected expected;
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

class DocumentSequence : public testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentSequence, WritesTheFileItShouldAndNoOther)
{
    Scene scene;
    ASSERT_TRUE(scene.dir.isValid());
    for (const Step& step : GetParam().steps)
        step(scene);
    const Expected& expected = GetParam().expected;
    EXPECT_EQ(scene.files(), expected.files);
    EXPECT_EQ(scene.offeredNames, expected.offered);
    EXPECT_EQ(scene.result, expected.result);
    EXPECT_EQ(scene.document.differs(scene.fields), expected.differs);
    EXPECT_EQ(scene.document.isModified(scene.fields), expected.modified);
    EXPECT_EQ(scene.named(scene.document.currentFile()), expected.currentFile);
}

const QString kUntouchedTitle = MenuDefinition().title;

INSTANTIATE_TEST_SUITE_P(
    Sequences, DocumentSequence,
    testing::Values(
        DocumentCase{"FreshDocument", {}, {{}, {}, "no save", true, false, ""}},
        DocumentCase{"CreateOfTheFreshMenuLosesNothing", {create()}, {{}, {}, "no save", false, false, ""}},
        DocumentCase{"CreateWithoutSave", {edit("A"), create()}, {{}, {}, "no save", false, true, ""}},
        DocumentCase{"ABareNameGetsSma", {edit("A"), create(), saveAs("vip")}, {{"vip.sma: A"}, {""}, "vip.sma", false, false, "vip.sma"}},
        DocumentCase{"ANameEndingInSmaKeepsIt", {create(), saveAs("vip.SMA")},
                     {{"vip.SMA: " + kUntouchedTitle}, {""}, "vip.SMA", false, false, "vip.SMA"}},
        DocumentCase{"SaveOffersTheNameAsChosen", {create(), saveAs("vip"), saveAs("vip")},
                     {{"vip.sma: " + kUntouchedTitle}, {"", "vip"}, "vip.sma", false, false, "vip.sma"}},
        // The menu the fields show, not the one created last.
        DocumentCase{"SaveWritesTheEditedFields", {edit("A"), create(), edit("B"), saveAs("vip")},
                     {{"vip.sma: B"}, {""}, "vip.sma", false, false, "vip.sma"}},
        // Save creates before it asks.
        DocumentCase{"CancelledSaveWritesNothing", {edit("A"), saveAs(std::nullopt)},
                     {{}, {""}, "nothing", false, true, ""}},
        DocumentCase{"FailedSaveKeepsTheFileBefore",
                     {edit("A"), saveAs("a"), edit("B"), saveAs("missing/b")},
                     {{"a.sma: A"}, {"", "a"}, "error", false, true, "a.sma"}},
        // Offered again to be mended; Compile keeps to the file saved last.
        DocumentCase{"CompileAfterAFailedSaveWritesTheFileBefore",
                     {edit("A"), saveAs("a"), edit("B"), saveAs("missing/b"), saveAs(std::nullopt), compile()},
                     {{"a.sma: B"}, {"", "a", "missing/b"}, "a.sma", false, false, "a.sma"}},
        DocumentCase{"CompileBeforeAnySaveAsksOnce", {edit("A"), compileAsking("vip"), edit("B"), compile()},
                     {{"vip.sma: B"}, {""}, "vip.sma", false, false, "vip.sma"}},
        DocumentCase{"CompileCancelledAtTheName", {edit("A"), compileAsking(std::nullopt)},
                     {{}, {""}, "nothing", false, true, ""}},
        DocumentCase{"SaveAThenOpenBThenCompileWritesB",
                     {edit("A"), saveAs("a"), fileOnDisk("b.sma", "B"), open("b.sma"), edit("B2"), compile()},
                     {{"a.sma: A", "b.sma: B2"}, {""}, "b.sma", false, false, "b.sma"}},
        DocumentCase{"AnUnchangedOpenedFileIsNotRewritten", {fileOnDisk("vip.sma", "V"), open("vip.sma"), compile()},
                     {{"vip.sma: V, untouched"}, {}, "vip.sma", false, false, "vip.sma"}},
        DocumentCase{"AnUnchangedSavedFileIsNotRewritten",
                     {fileOnDisk("vip.sma", "V"), open("vip.sma"), edit("W"), compile(), backdate("vip.sma"), compile()},
                     {{"vip.sma: W, untouched"}, {}, "vip.sma", false, false, "vip.sma"}},
        DocumentCase{"OpenDesignFormThenCompileAsksAName",
                     {fileOnDisk("old.sma", "Old", Form::Design), open("old.sma"), compileAsking(std::nullopt)},
                     {{"old.sma: Old, design's form, untouched"}, {"old.sma"}, "nothing", false, false, "old.sma"}},
        DocumentCase{"OpenDesignFormThenCompileWritesTheNameGiven",
                     {fileOnDisk("old.sma", "Old", Form::Design), open("old.sma"), compileAsking("new")},
                     {{"new.sma: Old", "old.sma: Old, design's form, untouched"}, {"old.sma"}, "new.sma", false,
                      false, "new.sma"}},
        // Taken as offered, the opened file is written under its own name.
        DocumentCase{"TheOpenedFilesOwnPathIsWrittenAsItStands",
                     {fileOnDisk("vip", "V", Form::Design), open("vip"), saveAs("vip")},
                     {{"vip: V"}, {"vip"}, "vip", false, false, "vip"}},
        DocumentCase{"AnotherBareNameAfterAnOpenGetsSma",
                     {fileOnDisk("vip", "V"), open("vip"), saveAs("other")},
                     {{"other.sma: V", "vip: V, untouched"}, {"vip"}, "other.sma", false, false, "other.sma"}},
        // The save is done; only the old file is left beside it.
        DocumentCase{"SaveThatLeavesTheOldFileBehindTakesTheFile",
                     {fileOnDisk("vip.sma", "Old"), edit("A"), oldFilesStayAside(), saveAs("vip")},
                     {{"vip.sma: A", "moved aside: Old, untouched"}, {""}, "saved, an old file left behind", false,
                      false, "vip.sma"}},
        DocumentCase{"CompileAfterASaveThatLeftTheOldFileBehindAsksNoName",
                     {fileOnDisk("vip.sma", "Old"), edit("A"), oldFilesStayAside(), saveAs("vip"), compile()},
                     {{"vip.sma: A", "moved aside: Old, untouched"}, {""}, "vip.sma", false, false, "vip.sma"}},
        DocumentCase{"CompileThatLeavesTheOldFileBehindKeepsTheFile",
                     {edit("A"), saveAs("vip"), oldFilesStayAside(), edit("B"), compile()},
                     {{"vip.sma: B", "moved aside: A"}, {""}, "saved, an old file left behind", false, false,
                      "vip.sma"}},
        DocumentCase{"EditAfterOpen", {fileOnDisk("vip.sma", "V"), open("vip.sma"), edit("W")},
                     {{"vip.sma: V, untouched"}, {}, "no save", true, true, "vip.sma"}},
        // The file holds the fields again: nothing to lose, though the
        // source holds W.
        DocumentCase{"EditedBackToTheOpenedMenu",
                     {fileOnDisk("vip.sma", "V"), open("vip.sma"), edit("W"), create(), edit("V")},
                     {{"vip.sma: V, untouched"}, {}, "no save", true, false, "vip.sma"}}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

// An opened file's path is offered whole, however it was named.
TEST(PluginDocument, OpenOffersTheFilesAbsolutePath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vip.sma");
    ASSERT_TRUE(writeFileContents(path, pluginFileBytes(generatePluginSource(MenuDefinition()))));
    PluginDocument document{MenuDefinition()};
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    document.open(QStringLiteral("vip.sma"), MenuDefinition());
    ASSERT_TRUE(QDir::setCurrent(before));
    EXPECT_EQ(document.offeredName(), path);
    EXPECT_EQ(document.currentFile(), path);
    EXPECT_EQ(document.source(), generatePluginSource(MenuDefinition()));
}

TEST(PluginDocument, StartsWithTheDesignsBufferAndNoFile)
{
    const PluginDocument document{MenuDefinition()};
    EXPECT_EQ(document.source(), QStringList{"Memo1"});
    EXPECT_FALSE(document.hasCreated());
    EXPECT_TRUE(document.currentFile().isEmpty());
    EXPECT_TRUE(document.offeredName().isEmpty());
}

} // namespace
