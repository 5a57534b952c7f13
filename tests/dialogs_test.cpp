#include "dialogs.h"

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
#include <QTimer>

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

TEST(QtSaveDialog, CancelChoosesNothing)
{
    QTimer timer;
    answerWhenShown<QFileDialog>(timer, [](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(QtSaveDialog().choose(nullptr, QString()).has_value());
}

} // namespace
