#include "accessible_events.h"
#include "window_fixture.h"

#include "files.h"
#include "plugin_source_generator.h"
#include "plugin_source_reader.h"
#include "qt_printers.h"
#include "source_file_writer.h"

#include <QAccessible>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace {

using Answer = SaveChangesBox::Answer;

// The window and a folder for its files; the helpers are public for the
// tables' steps.
class SaveAndClose : public WindowTest {
public:
    using WindowTest::child;
    using WindowTest::click;
    using WindowTest::typeInto;

    void chooseSettings(const PluginSettings& settings)
    {
        settingsDialog.answers.push_back(settings);
        click("SettingsButton");
    }
    // Opens the plugin of the menu titled `title`, saved as `name`.
    void openSaved(const QString& name, const QString& title)
    {
        MenuDefinition menu;
        menu.title = title;
        savePluginSource(generatePluginSource(menu), path(name));
        form.openPluginFile(path(name));
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    // The title of the menu the plugin file holds.
    QString savedTitle(const QString& name) const
    {
        const PluginSourceReading reading = readPluginSource(fileContents(path(name)));
        return reading.definition ? reading.definition->title : QStringLiteral("<no plugin>");
    }
    void saveAs(const QString& name)
    {
        saveDialog.answers.push_back(SaveChoice{path(name), 1});
        click("Button4");
    }
    QLabel* status() { return child<QLabel>("Label5"); }
    QLabel* savedLine() { return child<QLabel>("SavedLabel"); }

    QTemporaryDir dir;
};

struct CloseCase {
    const char* name;
    std::function<void(SaveAndClose&)> before;
    // The answer to the question, where one is to be asked.
    std::optional<Answer> answer;
    // What the save dialog is told, where it is to be asked.
    std::optional<std::optional<QString>> saveAs;
    bool closes;
    // The files then, each with the title of its menu.
    QStringList files;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseQuestion : public SaveAndClose, public testing::WithParamInterface<CloseCase> {};

// Closing asks only where the fields hold what the file saved or opened
// last lacks; Save saves as Compile does, asking a name where there is
// none, and a save that does not go through keeps the window.
TEST_P(CloseQuestion, AsksOnlyWhenSomethingWouldBeLost)
{
    const CloseCase& c = GetParam();
    c.before(*this);
    saveDialog.offered.clear();
    if (c.answer)
        saveChangesBox.answers.push_back(*c.answer);
    if (c.saveAs)
        saveDialog.answers.push_back(*c.saveAs ? std::optional(SaveChoice{path(**c.saveAs), 1}) : std::nullopt);
    const QString title = child<QLineEdit>("Edit1")->text();

    EXPECT_EQ(form.close(), c.closes);

    EXPECT_EQ(saveChangesBox.questions,
              c.answer ? std::vector<QString>{"Сохранить изменения меню?"} : std::vector<QString>{});
    EXPECT_EQ(saveDialog.offered.size(), c.saveAs ? 1u : 0u);
    EXPECT_TRUE(saveDialog.answers.empty());
    EXPECT_EQ(form.isVisible(), !c.closes);
    QStringList saved;
    for (const QString& name : files())
        saved.append(name + QStringLiteral(": ") + savedTitle(name));
    EXPECT_EQ(saved, c.files);
    // A window kept shows what it showed.
    if (!c.closes) {
        EXPECT_EQ(child<QLineEdit>("Edit1")->text(), title);
    }
}

const auto edited = [](SaveAndClose& t) { t.typeInto("Edit1", "Моё меню"); };
const auto editedAndCreated = [](SaveAndClose& t) {
    t.typeInto("Edit1", "Моё меню");
    t.click("Button3");
};
const auto savedAsFirst = [](SaveAndClose& t) {
    editedAndCreated(t);
    t.saveAs("first");
};

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseQuestion,
    testing::Values(
        CloseCase{"NothingChanged", [](SaveAndClose&) {}, std::nullopt, std::nullopt, true, {}},
        // The plugin of the fresh menu loses nothing.
        CloseCase{"CreateOfTheFreshMenu", [](SaveAndClose& t) { t.click("Button3"); }, std::nullopt, std::nullopt,
                  true, {}},
        CloseCase{"CreateAndSave", savedAsFirst, std::nullopt, std::nullopt, true, {"first.sma: Моё меню"}},
        CloseCase{"CreateWithoutSaveDiscarded", editedAndCreated, Answer::Discard, std::nullopt, true, {}},
        CloseCase{"ChangedAndCancelled", edited, Answer::Cancel, std::nullopt, false, {}},
        CloseCase{"ChangedAndSavedUnderANameAsked", edited, Answer::Save, std::optional(QString("vip")), true,
                  {"vip.sma: Моё меню"}},
        CloseCase{"ChangedAndTheSaveDialogCancelled", edited, Answer::Save, std::optional<QString>(), false, {}},
        CloseCase{"ChangedAndTheSaveFailing", edited, Answer::Save, std::optional(QString("missing/vip")), false, {}},
        // Saved over the file saved before, unasked.
        CloseCase{"ChangedAfterASaveAndSaved",
                  [](SaveAndClose& t) {
                      savedAsFirst(t);
                      t.typeInto("Edit1", "Другое");
                  },
                  Answer::Save, std::nullopt, true, {"first.sma: Другое"}},
        CloseCase{"ChangedAfterASaveAndDiscarded",
                  [](SaveAndClose& t) {
                      savedAsFirst(t);
                      t.typeInto("Edit1", "Другое");
                  },
                  Answer::Discard, std::nullopt, true, {"first.sma: Моё меню"}},
        CloseCase{"SettingsChanged",
                  [](SaveAndClose& t) { t.chooseSettings(PluginSettings{u't', QString()}); },
                  Answer::Cancel, std::nullopt, false, {}},
        CloseCase{"Opened",
                  [](SaveAndClose& t) { t.openSaved("opened.sma", "Открытое"); }, std::nullopt, std::nullopt, true, {"opened.sma: Открытое"}},
        CloseCase{"ChangedAfterAnOpenAndSaved",
                  [](SaveAndClose& t) {
                      t.openSaved("opened.sma", "Открытое");
                      t.typeInto("Edit1", "Изменённое");
                  },
                  Answer::Save, std::nullopt, true, {"opened.sma: Изменённое"}}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// Create, a change, Save: the file holds the menu the fields show, and the
// status follows: "Изменено" after the change, "Создано" after the save,
// told to a screen reader with the save.
TEST_F(SaveAndClose, SaveAfterAChangeWritesTheFieldsAndTheStatusFollows)
{
    typeInto("Edit1", "Первое");
    click("Button3");
    typeInto("pn1", "Исправлено");
    EXPECT_EQ(status()->text(), u"Изменено");
    EXPECT_EQ(status()->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    AccessibleEvents events;
    saveAs("vip");
    MenuDefinition shown;
    shown.title = QStringLiteral("Первое");
    shown.entries[0].label = QStringLiteral("Исправлено");
    EXPECT_EQ(fileContents(path("vip.sma")), pluginFileBytes(generatePluginSource(shown)));
    EXPECT_EQ(form.sourceBuffer(), generatePluginSource(shown));
    EXPECT_EQ(status()->text(), u"Создано");
    EXPECT_EQ(status()->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(events.announcements(), QStringList{"Статус: Создано. Сохранено: vip.sma."});
}

// Create, then Save, untouched: the buffer as created is written, and only
// the save is told.
TEST_F(SaveAndClose, SaveRightAfterCreateWritesTheBufferAndTellsTheSave)
{
    typeInto("Edit1", "Первое");
    click("Button3");
    const SourceBuffer created = form.sourceBuffer();
    AccessibleEvents events;
    saveAs("vip");
    EXPECT_EQ(fileContents(path("vip.sma")), pluginFileBytes(created));
    EXPECT_EQ(form.sourceBuffer(), created);
    EXPECT_EQ(events.announcements(), QStringList{"Сохранено: vip.sma."});
    EXPECT_EQ(child<QWidget>("Button3")->accessibleDescription(), u"Статус: Создано. Сохранено: vip.sma.");
}

// Ctrl+S is Save, from any field, and is there when Save is.
TEST_F(SaveAndClose, CtrlSSavesWhenSaveIsThere)
{
    QTest::keySequence(child<QWidget>("pn3"), QKeySequence::Save);
    EXPECT_TRUE(saveDialog.offered.empty());

    click("Button3");
    typeInto("pn3", "Набрано");
    saveDialog.answers.push_back(SaveChoice{path("vip"), 1});
    QTest::keySequence(child<QWidget>("pn3"), QKeySequence::Save);
    EXPECT_EQ(saveDialog.offered.size(), 1u);
    EXPECT_EQ(fileContents(path("vip.sma")), pluginFileBytes(form.sourceBuffer()));
    EXPECT_TRUE(form.sourceBuffer().join(u'\n').contains(u"Набрано"));
}

// The file's name stands before the design's title once there is a file,
// for the eye and a screen reader alike.
TEST_F(SaveAndClose, TheTitleNamesTheFileSavedOrOpened)
{
    const QString design = QStringLiteral("[Counter-Strike 1.6]Korrindel");
    const auto expectTitle = [this](const QString& title) {
        EXPECT_EQ(form.windowTitle(), title);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&form)->text(QAccessible::Name), title);
    };
    click("Button3");
    expectTitle(design);
    saveDialog.answers.push_back(std::nullopt);
    click("Button4");
    expectTitle(design);

    saveAs("vip");
    expectTitle(QStringLiteral("vip.sma — ") + design);
    saveAs("missing/other");
    expectTitle(QStringLiteral("vip.sma — ") + design);

    openSaved("opened.sma", "Открытое");
    expectTitle(QStringLiteral("opened.sma — ") + design);
}

// After a save the file's name stands beside the status, and the status'
// description holds it, until the next Create or change.
TEST_F(SaveAndClose, TheSaveIsToldBesideTheStatusUntilTheNextCreateOrChange)
{
    EXPECT_TRUE(savedLine()->isHidden());
    click("Button3");
    saveAs("vip");
    ASSERT_TRUE(savedLine()->isVisible());
    EXPECT_EQ(savedLine()->text(), u"Сохранено: vip.sma");
    const QRect group = child<QGroupBox>("GroupBox1")->rect();
    EXPECT_TRUE(group.contains(savedLine()->geometry()));
    EXPECT_GT(savedLine()->x(), status()->geometry().right());
    EXPECT_LT(savedLine()->geometry().right(), child<QWidget>("Button4")->x());
    EXPECT_LE(savedLine()->sizeHint().width(), savedLine()->width());
    const int middle = status()->geometry().center().y();
    EXPECT_TRUE(savedLine()->geometry().top() <= middle && middle <= savedLine()->geometry().bottom());

    click("Button3");
    EXPECT_TRUE(savedLine()->isHidden());
    EXPECT_EQ(child<QWidget>("Button3")->accessibleDescription(), u"Статус: Создано.");
    saveAs("vip");
    EXPECT_TRUE(savedLine()->isVisible());
    typeInto("pn1", "другое");
    EXPECT_TRUE(savedLine()->isHidden());
    EXPECT_EQ(status()->text(), u"Изменено");
}

// A save over a file that moves the old one aside and cannot remove it (as
// Windows may) is done: the window takes the file as saved, Compile and the
// close question save over it unasked, and the error box tells of the old
// file left behind each time.
TEST_F(SaveAndClose, ASaveThatLeavesTheOldFileBehindIsASave)
{
    MenuDefinition old;
    old.title = QStringLiteral("Старое");
    savePluginSource(generatePluginSource(old), path("vip.sma"));
    io.replaceAsWindowsDoes();
    io.failEveryRemoval();
    const auto leftBehindTold = [this] {
        const QString prefix = QStringLiteral("The file \"%1\" is saved. The previous file \"")
                                   .arg(QDir::toNativeSeparators(path("vip.sma")));
        return errorBox.messages.size() == 1 && errorBox.messages.front().startsWith(prefix) &&
               errorBox.messages.front().contains(QStringLiteral("is left behind"));
    };

    click("Button3");
    typeInto("Edit1", "Новое");
    saveAs("vip.sma");
    EXPECT_TRUE(leftBehindTold()) << testing::PrintToString(errorBox.messages);
    EXPECT_EQ(savedTitle("vip.sma"), QStringLiteral("Новое"));
    EXPECT_EQ(savedLine()->text(), QStringLiteral("Сохранено: vip.sma"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("vip.sma — [Counter-Strike 1.6]Korrindel"));
    EXPECT_EQ(status()->text(), QStringLiteral("Создано"));

    errorBox.messages.clear();
    typeInto("Edit1", "Новее");
    EXPECT_EQ(form.saveForCompile(), std::optional(path("vip.sma")));
    EXPECT_TRUE(leftBehindTold()) << testing::PrintToString(errorBox.messages);
    EXPECT_EQ(savedTitle("vip.sma"), QStringLiteral("Новее"));
    EXPECT_EQ(saveDialog.offered.size(), 1u);

    // Nothing is lost: closing asks nothing.
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(saveChangesBox.questions.empty());
}

// A name too long for the room loses its middle; a screen reader reads it
// whole.
TEST_F(SaveAndClose, ALongNameIsShortenedInTheMiddleAndReadWhole)
{
    const QString name = QStringLiteral("очень-длинное-имя-плагина-для-випов-сервера-номер-один-и-два.sma");
    click("Button3");
    saveAs(name);
    const QString text = savedLine()->text();
    EXPECT_TRUE(text.startsWith(u"Сохранено: ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u".sma")) << text.toStdString();
    EXPECT_TRUE(text.contains(u'…')) << text.toStdString();
    EXPECT_LT(savedLine()->geometry().right(), child<QWidget>("Button4")->x());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(savedLine())->text(QAccessible::Name),
              QStringLiteral("Сохранено: ") + name);
}

} // namespace
