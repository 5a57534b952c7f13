#include "dialogs.h"

#include "design_plugin_source.h"
#include "files.h"
#include "golden_definitions.h"
#include "plugin_source_generator.h"
#include "key_input.h"

#include "qt_printers.h"
#include "qt_translations.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <memory>

namespace {

// Answers the first modal dialog of type Dialog that opens while the code
// under test waits in its exec(): `answer` reads it and closes it. The timer
// is the caller's, so that it outlives that exec().
template <typename Dialog, typename Answer>
void answerWhenShown(QTimer& timer, Answer answer)
{
    QObject::connect(&timer, &QTimer::timeout, [&timer, answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer.stop();
        answer(dialog);
    });
    timer.start(10);
}

TEST(ErrorBoxTitle, IsTheProgramNameUpToTheFirstDotWithTheRestLowerCase)
{
    EXPECT_EQ(errorBoxTitle("/usr/bin/vipmenu-maker"), u"vipmenu-maker");
    EXPECT_EQ(errorBoxTitle("/opt/VipMenu-Maker.exe"), u"Vipmenu-maker");
    EXPECT_EQ(errorBoxTitle("/opt/Project1.v2.exe"), u"Project1");
}

TEST(ErrorBoxText, AddsAFinalPeriodAfterCharactersAboveThePeriod)
{
    EXPECT_EQ(errorBoxText("Stream write error"), u"Stream write error.");
    EXPECT_EQ(errorBoxText("No space left on device"), u"No space left on device.");
    EXPECT_EQ(errorBoxText("Ends with a period."), u"Ends with a period.");
    EXPECT_EQ(errorBoxText("Ends with a comma,"), u"Ends with a comma,");
    EXPECT_EQ(errorBoxText("Ends with a digit 7"), u"Ends with a digit 7.");
    EXPECT_EQ(errorBoxText(""), u"");
}

// The real box, answered by a timer that reads it and presses OK.
TEST(QtErrorBox, ShowsTheMessageWithErrorIconAndSingleOk)
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    QTimer timer;
    answerWhenShown<QMessageBox>(timer, [&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->buttons().size();
        box->button(QMessageBox::Ok)->click();
    });
    QtErrorBox().show(nullptr, "Stream write error");
    EXPECT_EQ(title, errorBoxTitle(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(text, u"Stream write error.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);
}

// The real dialog, answered by a timer: it is read as the user sees it, then
// given a bare name and accepted.
TEST(QtSaveDialog, OffersOneSmaFilterAndReturnsTheNameAsChosen)
{
    QTemporaryDir dir;
    QStringList filters;
    QString suffix = "unset", offered;
    bool confirmsOverwrite = true;
    QTimer timer;
    answerWhenShown<QFileDialog>(timer, [&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        offered = dialog->selectedFiles().value(0);
        auto* fileName = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(fileName, nullptr);
        fileName->setText(dir.filePath("vip"));
        QTest::keyClick(fileName, Qt::Key_Return);
    });
    const std::optional<SaveChoice> choice = QtSaveDialog().choose(nullptr, dir.filePath("before"));

    EXPECT_EQ(filters, QStringList{"SmallScripts (*.sma)"});
    EXPECT_EQ(suffix, QString());
    EXPECT_FALSE(confirmsOverwrite);
    EXPECT_EQ(offered, dir.filePath("before"));
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->fileName, dir.filePath("vip"));
    EXPECT_EQ(choice->filterIndex, 1);
}

// On a Russian system Qt's own dialog is Russian but for the filter's name,
// and a screen reader finds the type list by the label beside it.
TEST(QtSaveDialog, IsInTheSystemsLanguageAndItsTypeListIsNamedByItsLabel)
{
    const std::unique_ptr<QTranslator> translator = installQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
#ifndef Q_OS_LINUX
    if (!translator)
        GTEST_SKIP() << "this Qt has no Russian translations";
#endif
    ASSERT_NE(translator, nullptr);
    QString title, save, cancel, filter, typesName;
    bool labelled = false;
    QTimer timer;
    answerWhenShown<QFileDialog>(timer, [&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
            save = buttons->button(QDialogButtonBox::Save)->text();
            cancel = buttons->button(QDialogButtonBox::Cancel)->text();
        }
        if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo")) {
            filter = types->currentText();
            typesName = types->accessibleName();
            const auto labels = QAccessible::queryAccessibleInterface(types)->relations(QAccessible::Label);
            labelled = labels.size() == 1 && labels.front().first->object() == dialog->findChild<QLabel*>("fileTypeLabel");
        }
        dialog->reject();
    });
    EXPECT_FALSE(QtSaveDialog().choose(nullptr, QString()).has_value());
    EXPECT_EQ(title, u"Сохранить как");
    EXPECT_EQ(save, u"&Сохранить");
    EXPECT_EQ(cancel, u"Отмена");
    EXPECT_EQ(filter, u"SmallScripts (*.sma)");
    EXPECT_EQ(typesName, u"Типы файлов");
    EXPECT_TRUE(labelled);
}

// The real open dialog, answered by a timer: the save dialog's one filter,
// the folder it was given, and the existing file chosen in it.
TEST(QtOpenDialog, OffersOneSmaFilterInTheFolderGiven)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile(dir.filePath("vip.sma")).open(QIODevice::WriteOnly));
    QStringList filters;
    QString folder;
    QTimer timer;
    answerWhenShown<QFileDialog>(timer, [&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        folder = dialog->directory().absolutePath();
        auto* fileName = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(fileName, nullptr);
        fileName->setText("vip.sma");
        QTest::keyClick(fileName, Qt::Key_Return);
    });
    const std::optional<QString> chosen = QtOpenDialog().choose(nullptr, dir.path());

    EXPECT_EQ(filters, QStringList{"SmallScripts (*.sma)"});
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(chosen, std::optional<QString>(dir.filePath("vip.sma")));
}

// The real question box: Yes and No, with No taken when Enter is pressed.
TEST(QtQuestionBox, AsksYesOrNoWithNoTheDefault)
{
    QMessageBox::StandardButtons buttons;
    QTimer timer;
    answerWhenShown<QMessageBox>(timer, [&](QMessageBox* box) {
        buttons = box->standardButtons();
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_FALSE(QtQuestionBox().ask(nullptr, "Заменить?"));
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
}

struct SaveChangesReply {
    const char* name;
    std::function<void(QMessageBox*)> reply;
    SaveChangesBox::Answer answer;
};

void PrintTo(const SaveChangesReply& r, std::ostream* os) { *os << r.name; }

class QtSaveChangesBoxReply : public testing::TestWithParam<SaveChangesReply> {};

// The real box: Save, Discard and Cancel, Enter taking Save and Escape
// Cancel, with the question and the program's name as its title.
TEST_P(QtSaveChangesBoxReply, GivesTheAnswerOfTheButtonTaken)
{
    QMessageBox::StandardButtons buttons;
    QString text, title, description;
    QTimer timer;
    answerWhenShown<QMessageBox>(timer, [&](QMessageBox* box) {
        buttons = box->standardButtons();
        text = box->text();
        title = box->windowTitle();
        description = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
        GetParam().reply(box);
    });
    EXPECT_EQ(QtSaveChangesBox().ask(nullptr, "Сохранить изменения меню?"), GetParam().answer);
    EXPECT_EQ(buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_EQ(text, u"Сохранить изменения меню?");
    EXPECT_EQ(title, errorBoxTitle(QCoreApplication::applicationFilePath()));
    // A screen reader speaks the focused button only: the box tells them all.
    EXPECT_EQ(description, u"Save, Discard, Cancel");
}

const auto clickOn = [](QMessageBox::StandardButton which) {
    return [which](QMessageBox* box) { QTest::mouseClick(box->button(which), Qt::LeftButton); };
};
const auto press = [](Qt::Key key) { return [key](QMessageBox* box) { QTest::keyClick(box, key); }; };

INSTANTIATE_TEST_SUITE_P(
    Replies, QtSaveChangesBoxReply,
    testing::Values(SaveChangesReply{"Enter", press(Qt::Key_Return), SaveChangesBox::Answer::Save},
                    SaveChangesReply{"Escape", press(Qt::Key_Escape), SaveChangesBox::Answer::Cancel},
                    SaveChangesReply{"Save", clickOn(QMessageBox::Save), SaveChangesBox::Answer::Save},
                    SaveChangesReply{"Discard", clickOn(QMessageBox::Discard), SaveChangesBox::Answer::Discard},
                    SaveChangesReply{"Cancel", clickOn(QMessageBox::Cancel), SaveChangesBox::Answer::Cancel},
                    SaveChangesReply{"TitleBarClose", [](QMessageBox* box) { box->close(); },
                                     SaveChangesBox::Answer::Cancel}),
    [](const testing::TestParamInfo<SaveChangesReply>& info) { return std::string(info.param.name); });

// The buttons' words, as the box shows them, and as it tells them.
QStringList saveChangesButtons()
{
    QStringList texts;
    QTimer timer;
    answerWhenShown<QMessageBox>(timer, [&](QMessageBox* box) {
        for (QMessageBox::StandardButton which : {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel})
            texts.append(box->button(which)->text().remove(u'&'));
        EXPECT_EQ(box->accessibleDescription(), texts.join(u", "));
        box->reject();
    });
    QtSaveChangesBox().ask(nullptr, "Сохранить изменения меню?");
    return texts;
}

// The box speaks the system's language, in Russian as Windows programs do.
TEST(QtSaveChangesBox, SpeaksTheSystemsLanguage)
{
    EXPECT_EQ(saveChangesButtons(), (QStringList{"Save", "Discard", "Cancel"}));
    const std::unique_ptr<QTranslator> translator = installQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
    if (!translator)
        GTEST_SKIP() << "this Qt has no Russian translation";
    EXPECT_EQ(saveChangesButtons(), (QStringList{"Сохранить", "Не сохранять", "Отмена"}));
}

// Names Qt's own dialog reads specially: a '"' as separating quoted names,
// a leading "~name" as the user name's home folder; and names it takes as
// they stand, with a wildcard, a leading or a trailing space.
const QStringList kSpecialNames = {
    QStringLiteral("Мой \"VIP\" план 'тест'.sma"),
    QStringLiteral("\"VIP\""),
    QStringLiteral("~root"),
    QStringLiteral("~root.sma"),
    QStringLiteral("trail.sma "),
    QStringLiteral(" lead.sma"),
    QStringLiteral("*.sma"),
    QStringLiteral("VIP?.sma"),
};

// Types `name` into the file dialog's name field, as a user does, and
// presses Enter; a dialog still open then is cancelled, so that the test
// goes on. A box the dialog shows is answered and its text given; whether
// Save or Open could be clicked, in `acceptEnabled` if given.
QString typeAndEnter(QFileDialog* dialog, const QString& name, bool* acceptEnabled = nullptr)
{
    QString told;
    QTimer box;
    answerWhenShown<QMessageBox>(box, [&told](QMessageBox* message) {
        told = message->text();
        message->accept();
    });
    auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    EXPECT_NE(field, nullptr);
    if (!field)
        return told;
    // A field without the focus is rewritten with the files that the text
    // typed so far selects, as it would not be under a user's keys.
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    field->setFocus();
    field->clear();
    typeText(field, name);
    // Save or Open can be clicked for the name.
    if (acceptEnabled)
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
            *acceptEnabled = buttons->buttons().value(0) && buttons->buttons().value(0)->isEnabled();
    QTest::keyClick(field, Qt::Key_Return);
    if (dialog->isVisible())
        dialog->reject();
    return told;
}

// A folder holding another plugin, VIP.sma, which a misread name would
// choose.
struct FolderWithVip {
    FolderWithVip() { EXPECT_TRUE(writeFileContents(dir.filePath("VIP.sma"), "// VIP\r\n")); }
    QTemporaryDir dir;
};

// Whether `name` was made in the folder with `bytes`, under that name: not
// every system allows every name. Windows refuses '"', '*' and '?' and drops
// a trailing space; Wine makes such names on a Linux folder, but a Windows
// path to one then drops the space again, so they are left out there too.
bool madeAsNamed(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
#ifdef Q_OS_WIN
    if (name.endsWith(u' ') || name.contains(QRegularExpression(QStringLiteral("[\"*?<>|:]"))))
        return false;
#endif
    return writeFileContents(dir.filePath(name), bytes) && QDir(dir.path()).entryList(QDir::Files).contains(name);
}

// Each name is chosen as typed, in the folder shown, never another file.
TEST(QtSaveDialog, ChoosesTheTypedNameAsItStands)
{
    for (const QString& name : kSpecialNames) {
        SCOPED_TRACE(name.toStdString());
        FolderWithVip folder;
        QTimer timer;
        bool saveEnabled = false;
        answerWhenShown<QFileDialog>(timer, [&](QFileDialog* dialog) { typeAndEnter(dialog, name, &saveEnabled); });
        const std::optional<SaveChoice> choice = QtSaveDialog().choose(nullptr, folder.dir.filePath("first"));
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->fileName, folder.dir.filePath(name));
        EXPECT_EQ(choice->filterIndex, 1);
        EXPECT_TRUE(saveEnabled);
    }
}

// Each existing file is opened by its name; a name with quotes that names
// no file is not found, though VIP.sma between its quotes is there.
TEST(QtOpenDialog, OpensTheTypedNameAsItStands)
{
    for (const QString& name : kSpecialNames) {
        SCOPED_TRACE(name.toStdString());
        FolderWithVip folder;
        if (!madeAsNamed(folder.dir, name, "// mine\r\n"))
            continue;
        QString told;
        QTimer timer;
        bool openEnabled = false;
        answerWhenShown<QFileDialog>(timer,
                                     [&](QFileDialog* dialog) { told = typeAndEnter(dialog, name, &openEnabled); });
        EXPECT_EQ(QtOpenDialog().choose(nullptr, folder.dir.path()), std::optional<QString>(folder.dir.filePath(name)));
        EXPECT_EQ(told, QString());
        EXPECT_TRUE(openEnabled);
    }

    FolderWithVip folder;
    QString told;
    QTimer timer;
    answerWhenShown<QFileDialog>(timer, [&](QFileDialog* dialog) {
        told = typeAndEnter(dialog, QStringLiteral("мой \"VIP.sma\" план.sma"));
    });
    EXPECT_EQ(QtOpenDialog().choose(nullptr, folder.dir.path()), std::nullopt);
    EXPECT_TRUE(told.startsWith(u"мой \"VIP.sma\" план.sma\n")) << told.toStdString();
}

// The window with Qt's own save dialog, as a user meets it: a plugin opened
// from a file with such a name is saved over itself when Save's offer is
// taken with Enter, and VIP.sma beside it, another plugin, is untouched.
TEST(QtSaveDialog, InTheWindowSavesTheOpenedFileAndNoOther)
{
    const QByteArray vip = "#include <amxmodx>\r\n// VIP, written by hand\r\n";
    const MenuDefinition definition = everyAbilityDefinition();
    for (const QString& name : kSpecialNames) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(writeFileContents(dir.filePath("VIP.sma"), vip));
        // In the design's form, so that a save shows in its bytes.
        if (!madeAsNamed(dir, name, designFileBytes(designPluginSource(definition))))
            continue;
        FakeErrorBox errorBox;
        FakeOpenDialog openDialog;
        FakeQuestionBox questionBox;
        TForm1 form(TForm1Dialogs{qtSaveDialog(), errorBox, openDialog, questionBox});
        form.show();
        form.openCommandLineFile({"vipmenu-maker", dir.filePath(name)});
        ASSERT_EQ(errorBox.messages, std::vector<QString>{});

        QString offered;
        QTimer timer;
        answerWhenShown<QFileDialog>(timer, [&](QFileDialog* dialog) {
            auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(field, nullptr);
            offered = field->text();
            QTest::keyClick(field, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject();
        });
        QTest::mouseClick(form.findChild<QPushButton*>("Button4"), Qt::LeftButton);

        EXPECT_EQ(offered, name);
        EXPECT_EQ(errorBox.messages, std::vector<QString>{});
        EXPECT_TRUE(fileContents(dir.filePath(name)) == pluginFileBytes(generatePluginSource(definition)))
            << "the opened file was not saved";
        EXPECT_EQ(fileContents(dir.filePath("VIP.sma")), vip);
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        files.sort();
        QStringList expected{name, "VIP.sma"};
        expected.sort();
        EXPECT_EQ(files, expected);
    }
}

TEST(QtSaveDialog, CancelChoosesNothing)
{
    QTimer timer;
    answerWhenShown<QFileDialog>(timer, [](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(QtSaveDialog().choose(nullptr, QString()).has_value());
}

} // namespace
