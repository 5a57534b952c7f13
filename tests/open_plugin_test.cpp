#include "window_fixture.h"

#include "design_plugin_source.h"
#include "files.h"
#include "golden_definitions.h"
#include "in_game_menu.h"
#include "picker.h"
#include "plugin_source_generator.h"
#include "plugin_source_reader.h"
#include "qt_printers.h"
#include "round_spin_edit.h"
#include "source_file_writer.h"

#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>
#include <functional>

namespace {

#ifdef Q_OS_WIN
constexpr int kNoSuchFile = 2; // ERROR_FILE_NOT_FOUND
#else
constexpr int kNoSuchFile = ENOENT;
#endif

// Quotes, carets, percent signs, colour codes and counts that are no plain
// numbers, as reading gives them back.
MenuDefinition awkwardDefinition()
{
    MenuDefinition definition = everyAbilityDefinition();
    definition.title = QStringLiteral("\\yVIP \"меню\" ^ 100%");
    definition.entries[0].label = QStringLiteral("\\rКрасный ^n пункт");
    definition.entries[2].rounds = QStringLiteral("- 5");
    definition.entries[3].rounds = QString();
    definition.entries[4].rounds = QStringLiteral("\tabc");
    return definition;
}

class OpenPluginTest : public WindowTest {
protected:
    // Saves the plugin of `definition` as `name` in the test's folder.
    QString savedPlugin(const MenuDefinition& definition, const QString& name = QStringLiteral("vip.sma"))
    {
        const QString path = dir.filePath(name);
        savePluginSource(generatePluginSource(definition), path);
        return path;
    }

    // What the fields show, as the text of each and the entry each picker
    // has selected.
    QStringList fields()
    {
        QStringList shown{child<QLineEdit>("Edit1")->text()};
        for (int n = 1; n <= kEntryCount; ++n) {
            shown << child<QLineEdit>(QStringLiteral("pn%1").arg(n))->text();
            for (const char* name : {"ComboBox", "or"}) {
                const Picker* picker = child<Picker>(QStringLiteral("%1%2").arg(name).arg(n));
                shown << QStringLiteral("%1 #%2").arg(picker->currentText()).arg(picker->currentIndex());
            }
            shown << child<RoundSpinEdit>(QStringLiteral("SpinEdit%1").arg(n))->text();
        }
        return shown;
    }

    // What the fields show for `definition`.
    static QStringList fieldsOf(const MenuDefinition& definition)
    {
        QStringList shown{definition.title};
        for (const MenuEntry& entry : definition.entries) {
            shown << entry.label;
            const int ability = abilityPosition(entry.ability);
            shown << QStringLiteral("%1 #%2")
                         .arg(ability < 0 ? kPickerPrompt.toString() : abilityListText(entry.ability).toString())
                         .arg(ability);
            const int weapon = entry.weapon ? int(weaponListTexts().indexOf(*entry.weapon)) : -1;
            shown << QStringLiteral("%1 #%2").arg(entry.weapon.value_or(kPickerPrompt.toString())).arg(weapon);
            shown << entry.rounds;
        }
        return shown;
    }

    // The window opened the plugin of `definition`: it shows the menu, and
    // its buffer holds what Create makes of it.
    void expectShows(const MenuDefinition& definition)
    {
        EXPECT_EQ(fields(), fieldsOf(definition));
        EXPECT_EQ(form.sourceBuffer(), generatePluginSource(definition));
        EXPECT_EQ(child<QLabel>("Label5")->text(), u"Создано");
        EXPECT_TRUE(child<QPushButton>("Button4")->isEnabled());
        // Counted for the menu shown.
        EXPECT_TRUE(child<QLabel>("Label6")->text().startsWith(
            QStringLiteral("Меню в игре: %1 из ").arg(inGameMenuBytes(definition))))
            << child<QLabel>("Label6")->text().toStdString();
        EXPECT_TRUE(errorBox.messages.empty()) << errorBox.messages.front().toStdString();
    }

    // Sends a drag of `urls` over `target` and drops it; whether the window
    // took the drop.
    bool drop(QWidget* target, const QList<QUrl>& urls)
    {
        QMimeData mime;
        mime.setUrls(urls);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QApplication::processEvents();
        return dropped.isAccepted();
    }

    QTemporaryDir dir;
};

// Opened from the dialog, the menu is shown and Save writes the same file
// again, over the one opened.
TEST_F(OpenPluginTest, TheDialogOpensAPluginThatSavesBackByteForByte)
{
    const QString path = savedPlugin(awkwardDefinition());
    const QByteArray bytes = fileContents(path);
    openDialog.answers.push_back(path);
    click("Button5");

    expectShows(awkwardDefinition());
    EXPECT_EQ(openDialog.folders, std::vector<QString>{QString()});

    QFile::remove(path);
    saveDialog.answers.push_back(SaveChoice{path, 1});
    click("Button4");
    EXPECT_EQ(saveDialog.offered, std::vector<QString>{path});
    EXPECT_EQ(fileContents(path), bytes);
}

// Ctrl+O is the same open, and the dialog starts in the folder of the last
// save or open.
TEST_F(OpenPluginTest, CtrlOOpensAndTheDialogStartsWhereTheLastSaveOrOpenWas)
{
    click("Button3");
    saveDialog.answers.push_back(SaveChoice{dir.filePath("first"), 1});
    click("Button4");

    QTemporaryDir other;
    const QString path = other.filePath("vip.sma");
    savePluginSource(generatePluginSource(everyAbilityDefinition()), path);
    openDialog.answers.push_back(path);
    QTest::keySequence(child<QWidget>("pn3"), QKeySequence::Open);
    expectShows(everyAbilityDefinition());

    openDialog.answers.push_back(std::nullopt);
    QTest::keySequence(child<QWidget>("Edit1"), QKeySequence::Open);
    EXPECT_EQ(openDialog.folders, (std::vector<QString>{dir.path(), other.path()}));
    expectShows(everyAbilityDefinition());
}

// A .sma dropped on a field opens, as one dropped on the window does; a drop
// of anything else is left to the field.
TEST_F(OpenPluginTest, ADroppedPluginOpens)
{
    const QString path = savedPlugin(awkwardDefinition(), "VIP.SMA");
    EXPECT_FALSE(drop(child<QWidget>("pn2"), {QUrl::fromLocalFile(dir.filePath("notes.txt"))}));
    EXPECT_FALSE(drop(child<QWidget>("pn2"), {QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
    EXPECT_EQ(fields(), fieldsOf(MenuDefinition()));

    EXPECT_TRUE(drop(child<QWidget>("pn2"), {QUrl::fromLocalFile(path)}));
    expectShows(awkwardDefinition());

    const QString second = savedPlugin(everyAbilityDefinition(), "second.sma");
    EXPECT_TRUE(drop(&form, {QUrl::fromLocalFile(second)}));
    expectShows(everyAbilityDefinition());
}

// "vipmenu-maker vip.sma", as "Open with" starts it.
TEST_F(OpenPluginTest, TheFileOnTheCommandLineOpens)
{
    form.openCommandLineFile({"vipmenu-maker"});
    EXPECT_EQ(fields(), fieldsOf(MenuDefinition()));
    EXPECT_EQ(form.sourceBuffer(), QStringList{"Memo1"});

    form.openCommandLineFile({"vipmenu-maker", savedPlugin(awkwardDefinition())});
    expectShows(awkwardDefinition());
}

// The design's form opens with its texts as they stand, and Create and Save
// write it as this program does.
TEST_F(OpenPluginTest, APluginOfTheDesignsFormOpensAndSavesInThisProgramsForm)
{
    MenuDefinition definition = everyAbilityDefinition();
    definition.entries[0].label = QStringLiteral("Пункт \"1\" 50%");
    const QString path = dir.filePath("old.sma");
    ASSERT_TRUE(writeFileContents(path, designFileBytes(designPluginSource(definition))));
    form.openCommandLineFile({"vipmenu-maker", path});
    expectShows(definition);

    saveDialog.answers.push_back(SaveChoice{path, 1});
    click("Button4");
    EXPECT_EQ(fileContents(path), pluginFileBytes(generatePluginSource(definition)));
}

// Fields changed since the last Create or Open are not replaced unasked; No
// keeps everything.
TEST_F(OpenPluginTest, AsksBeforeReplacingChangedFields)
{
    const QString path = savedPlugin(everyAbilityDefinition());
    click("Button3");
    form.openCommandLineFile({"vipmenu-maker", path});
    EXPECT_TRUE(questionBox.questions.empty());
    expectShows(everyAbilityDefinition());

    typeInto("pn1", "Моё");
    const QStringList changed = fields();
    const SourceBuffer buffer = form.sourceBuffer();
    questionBox.answers.push_back(false);
    form.openCommandLineFile({"vipmenu-maker", savedPlugin(awkwardDefinition(), "other.sma")});
    ASSERT_EQ(questionBox.questions.size(), 1u);
    EXPECT_TRUE(questionBox.questions.front().contains(u"«other.sma»"));
    EXPECT_EQ(fields(), changed);
    EXPECT_EQ(form.sourceBuffer(), buffer);

    questionBox.answers.push_back(true);
    form.openCommandLineFile({"vipmenu-maker", dir.filePath("other.sma")});
    EXPECT_EQ(questionBox.questions.size(), 2u);
    expectShows(awkwardDefinition());
}

struct RefusalCase {
    const char* name;
    // Makes the file at the path, and gives the reason the message ends
    // with.
    std::function<QString(const QString& path)> make;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class OpenRefusal : public OpenPluginTest, public testing::WithParamInterface<RefusalCase> {};

QString written(const QString& path, const QByteArray& bytes, const QString& reason)
{
    EXPECT_TRUE(writeFileContents(path, bytes));
    return reason;
}

// A file that is not a plugin this program writes is refused with the
// reason, naming the file, and the window keeps its fields, buffer and
// status exactly; no question comes first.
TEST_P(OpenRefusal, NamesTheFileAndChangesNothing)
{
    typeInto("Edit1", "Моё меню");
    click("Button3");
    typeInto("pn4", "ещё не создано");
    const QStringList shown = fields();
    const SourceBuffer buffer = form.sourceBuffer();
    const QString status = child<QLabel>("Label5")->text();
    ASSERT_EQ(status, u"Изменено");

    const QString path = dir.filePath("vip.sma");
    const QString reason = GetParam().make(path);
    if (reason.isEmpty())
        GTEST_SKIP() << "the file cannot be made so here";
    form.openCommandLineFile({"vipmenu-maker", path});

    ASSERT_EQ(errorBox.messages.size(), 1u);
    EXPECT_EQ(errorBox.messages.front(), QStringLiteral("Cannot open file \"%1\". %2").arg(fileErrorPath(path), reason));
    // Every reason ends as a sentence in the box, whatever its last word.
    EXPECT_TRUE(errorBoxText(errorBox.messages.front()).endsWith(u'.')) << reason.toStdString();
    EXPECT_TRUE(questionBox.questions.empty());
    EXPECT_EQ(fields(), shown);
    EXPECT_EQ(form.sourceBuffer(), buffer);
    EXPECT_EQ(child<QLabel>("Label5")->text(), status);
}

SourceBuffer plugin()
{
    return generatePluginSource(everyAbilityDefinition());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OpenRefusal,
    testing::Values(
        RefusalCase{"Empty", [](const QString& path) { return written(path, "", "It is empty"); }},
        RefusalCase{"Binary",
                    [](const QString& path) {
                        return written(path, QByteArray("\x7F" "ELF\x02\x01\x01\0\0", 9),
                                       "It is not text: line 1 holds a NUL byte");
                    }},
        RefusalCase{"NotUtf8",
                    [](const QString& path) {
                        return written(path, "#define PLUGIN \"\xCF\xF3\xED\xEA\xF2\"\r\n",
                                       "It is not UTF-8 text: line 1 holds bytes that are not");
                    }},
        RefusalCase{"Truncated",
                    [](const QString& path) {
                        return written(path, pluginFileBytes(plugin()).first(1000),
                                       QStringLiteral("It ends inside line %1, without its line end, so it is cut short")
                                           .arg(pluginFileBytes(plugin()).first(1000).count('\n') + 1));
                    }},
        RefusalCase{"ChangedByHand",
                    [](const QString& path) {
                        SourceBuffer lines = plugin();
                        const qsizetype at = lines.indexOf("cs_set_user_money(id, 16000)");
                        lines[at] = "cs_set_user_money(id, 15000)";
                        return written(path, pluginFileBytes(lines),
                                       QStringLiteral("Line %1, \"cs_set_user_money(id, 15000)\", is not as "
                                                      "this program writes it")
                                           .arg(at + 1));
                    }},
        RefusalCase{"AnotherPlugin",
                    [](const QString& path) {
                        return written(path, "#include <amxmodx>\n#include <engine>\n",
                                       "Line 2, \"#include <engine>\", is not as this program writes it");
                    }},
        RefusalCase{"CrOnlyLineEnds",
                    [](const QString& path) {
                        return written(path, pluginFileBytes(plugin()).replace("\r\n", "\r"),
                                       "Line 1 ends in CR alone, a line end this program does not read");
                    }},
        // Read as lines, they would take some 600 MB.
        RefusalCase{"TenMillionEmptyLines",
                    [](const QString& path) {
                        QByteArray bytes;
                        for (int i = 0; i < 10'000'000; ++i)
                            bytes += "\r\n";
                        return written(path, bytes,
                                       QStringLiteral("It has more than %1 lines, more than any plugin this "
                                                      "program writes")
                                           .arg(mostPluginSourceLines()));
                    }},
        RefusalCase{"Folder",
                    [](const QString& path) {
                        QDir().mkpath(path);
                        return QStringLiteral("It is a folder");
                    }},
        RefusalCase{"Missing", [](const QString&) { return reasonAsShown(kNoSuchFile); }},
        RefusalCase{"Unreadable",
                    [](const QString& path) {
                        written(path, pluginFileBytes(plugin()), {});
                        QFile::setPermissions(path, {});
                        // Nothing keeps the superuser from reading it.
                        QFile file(path);
                        return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
                    }},
        RefusalCase{"FarTooLarge",
                    [](const QString& path) {
                        // Sparse: nothing of it is read, or written.
                        QFile file(path);
                        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(kMostPluginSourceBytes + 1));
                        return QStringLiteral("It is larger than 64 MiB, far larger than any plugin this program "
                                              "writes");
                    }}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
