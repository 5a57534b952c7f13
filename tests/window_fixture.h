#pragma once

#include "dialogs.h"
#include "failing_io.h"
#include "unit1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include "key_input.h"

#include <QTest>

#include <deque>
#include <limits>
#include <optional>
#include <vector>

// The next answer queued for a dialog: none, after marking the test failed,
// when none is queued. Taken apart, not copied whole: GCC 12 takes a copy of
// an optional holding a QString for a read of uninitialised memory.
template <typename T>
std::optional<T> nextAnswer(std::deque<std::optional<T>>& answers, const char* dialog)
{
    if (answers.empty()) {
        ADD_FAILURE() << dialog << " opened with no answer queued";
        return std::nullopt;
    }
    if (!answers.front()) {
        answers.pop_front();
        return std::nullopt;
    }
    T answer = *answers.front();
    answers.pop_front();
    return answer;
}

// Answers the save dialog from a queue and records the names it offered.
class FakeSaveDialog : public SaveDialog {
public:
    std::optional<SaveChoice> choose(QWidget*, const QString& offeredName) override
    {
        offered.push_back(offeredName);
        return nextAnswer(answers, "save dialog");
    }

    std::deque<std::optional<SaveChoice>> answers;
    std::vector<QString> offered;
};

// Answers the open dialog from a queue and records the folders it started in.
class FakeOpenDialog : public OpenDialog {
public:
    std::optional<QString> choose(QWidget*, const QString& folder) override
    {
        folders.push_back(folder);
        return nextAnswer(answers, "open dialog");
    }

    std::deque<std::optional<QString>> answers;
    std::vector<QString> folders;
};

// Answers questions from a queue and records them.
class FakeQuestionBox : public QuestionBox {
public:
    bool ask(QWidget*, const QString& question) override
    {
        questions.push_back(question);
        if (answers.empty()) {
            ADD_FAILURE() << "question asked with no answer queued: " << question.toStdString();
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<bool> answers;
    std::vector<QString> questions;
};

// Answers the settings dialog from a queue and records the settings it
// started from and the labels it was given.
class FakeSettingsDialog : public SettingsDialog {
public:
    std::optional<PluginSettings> choose(QWidget*, const PluginSettings& current, const EntryLabels& labels,
                                         const EntryAbilities& abilities) override
    {
        started.push_back(current);
        labelsGiven.push_back(labels);
        abilitiesGiven.push_back(abilities);
        return nextAnswer(answers, "settings dialog");
    }

    std::deque<std::optional<PluginSettings>> answers;
    std::vector<PluginSettings> started;
    std::vector<EntryLabels> labelsGiven;
    std::vector<EntryAbilities> abilitiesGiven;
};

// Answers the folder dialog from a queue and records the folders it started
// in.
class FakeFolderDialog : public FolderDialog {
public:
    std::optional<QString> choose(QWidget*, const QString& folder) override
    {
        folders.push_back(folder);
        return nextAnswer(answers, "folder dialog");
    }

    std::deque<std::optional<QString>> answers;
    std::vector<QString> folders;
};

// Answers the question whether to save changes from a queue and records
// the questions.
class FakeSaveChangesBox : public SaveChangesBox {
public:
    Answer ask(QWidget*, const QString& question) override
    {
        questions.push_back(question);
        if (answers.empty()) {
            ADD_FAILURE() << "asked to save changes with no answer queued: " << question.toStdString();
            return Answer::Cancel;
        }
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<Answer> answers;
    std::vector<QString> questions;
};

class FakeErrorBox : public ErrorBox {
public:
    void show(QWidget*, const QString& message) override { messages.push_back(message); }

    std::vector<QString> messages;
};

// The edit that holds a field's text, whether the field is one or wraps one.
inline QLineEdit* editOf(QWidget* field)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit;
    return field->findChild<QLineEdit*>();
}

// A shown, active window whose dialogs the test answers, and whose files go
// through the system's calls until the test makes some fail (`io`).
class WindowTest : public testing::Test {
protected:
    WindowTest()
        : form(TForm1Dialogs{saveDialog, errorBox, openDialog, questionBox, settingsDialog, folderDialog, saveChangesBox},
               io)
    {
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    template <typename T>
    T* child(const QString& name)
    {
        T* widget = form.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << "no control " << name.toStdString();
        return widget;
    }

    void click(const QString& name) { QTest::mouseClick(child<QWidget>(name), Qt::LeftButton); }

    // Where a control stands in the window, whichever widget holds it.
    QRect onForm(const QWidget* control) const { return QRect(control->mapTo(&form, QPoint()), control->size()); }

    // Replaces the text of a field by typing, as a user does: focus, select
    // all, type.
    void typeInto(const QString& name, const QString& text)
    {
        QWidget* widget = child<QWidget>(name);
        widget->setFocus(Qt::TabFocusReason);
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(widget, Qt::Key_Delete);
        typeText(widget, text);
    }

    // Replaces the text of a field by pasting: focus, select all, paste (or
    // delete, for an empty text).
    void paste(const QString& name, const QString& text)
    {
        QWidget* field = child<QWidget>(name);
        field->setFocus(Qt::TabFocusReason);
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, text.isEmpty() ? Qt::Key_Delete : Qt::Key_V,
                        text.isEmpty() ? Qt::NoModifier : Qt::ControlModifier);
    }

    FakeSaveDialog saveDialog;
    FakeErrorBox errorBox;
    FakeOpenDialog openDialog;
    FakeQuestionBox questionBox;
    FakeSettingsDialog settingsDialog;
    FakeFolderDialog folderDialog;
    FakeSaveChangesBox saveChangesBox;
    FailingIo io{std::numeric_limits<int>::max(), Fault::Transient};
    TForm1 form;
};
