#include "accessible_events.h"
#include "window_fixture.h"

#include "golden_definitions.h"
#include "plugin_settings_dialog.h"
#include "plugin_source_generator.h"
#include "qt_printers.h"
#include "source_file_writer.h"

#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

const PluginSettings kVipSettings{u't', QStringLiteral("/vipmenu")};

using PluginSettingsWindow = WindowTest;

// The button stands in the band below the group box, left of the preview's,
// as tall as it.
TEST_F(PluginSettingsWindow, ButtonStandsLeftOfThePreviewInTheBand)
{
    auto* settings = child<QPushButton>("SettingsButton");
    auto* preview = child<QPushButton>("PreviewButton");
    EXPECT_EQ(settings->text(), u"Настройки…");
    EXPECT_EQ(settings->y(), preview->y());
    EXPECT_EQ(settings->height(), preview->height());
    EXPECT_LT(settings->geometry().right(), preview->x());
    EXPECT_GT(settings->y(), child<QWidget>("GroupBox1")->geometry().bottom());
}

// No field shows the settings, so the button tells them, to the eye and to a
// screen reader, as they change.
TEST_F(PluginSettingsWindow, ButtonTellsTheSettings)
{
    auto* settings = child<QPushButton>("SettingsButton");
    EXPECT_EQ(settings->accessibleDescription(), u"Флаг доступа s (ADMIN_LEVEL_G), без команды чата");
    settingsDialog.answers.push_back(kVipSettings);
    click("SettingsButton");
    EXPECT_EQ(settings->accessibleDescription(), u"Флаг доступа t (ADMIN_LEVEL_H), команда чата /vipmenu");
    EXPECT_EQ(settings->toolTip(), settings->accessibleDescription());
}

// The chosen settings are the plugin's: Create writes them, and the
// untouched settings write the untouched plugin.
TEST_F(PluginSettingsWindow, ChosenSettingsGoIntoThePlugin)
{
    click("Button3");
    EXPECT_EQ(form.sourceBuffer(), generatePluginSource(MenuDefinition()));

    settingsDialog.answers.push_back(kVipSettings);
    click("SettingsButton");
    ASSERT_EQ(settingsDialog.started.size(), 1u);
    EXPECT_EQ(settingsDialog.started.front(), PluginSettings());
    click("Button3");
    MenuDefinition expected;
    expected.settings = kVipSettings;
    EXPECT_EQ(form.sourceBuffer(), generatePluginSource(expected));

    // Cancel keeps what was chosen; the next opening starts from it.
    settingsDialog.answers.push_back(std::nullopt);
    click("SettingsButton");
    EXPECT_EQ(settingsDialog.started.back(), kVipSettings);
    click("Button3");
    EXPECT_EQ(form.sourceBuffer(), generatePluginSource(expected));
}

// Changed settings are a change of the menu: opening a file asks before it
// replaces them.
TEST_F(PluginSettingsWindow, ChangedSettingsAreAskedAboutBeforeOpening)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vip.sma"));
    savePluginSource(generatePluginSource(MenuDefinition()), path);

    settingsDialog.answers.push_back(kVipSettings);
    click("SettingsButton");
    questionBox.answers.push_back(false);
    openDialog.answers.push_back(path);
    click("Button5");
    EXPECT_EQ(questionBox.questions.size(), 1u);
    settingsDialog.answers.push_back(std::nullopt);
    click("SettingsButton");
    EXPECT_EQ(settingsDialog.started.back(), kVipSettings);
}

// A plugin with settings opens with them, one without them with the
// defaults, and Create writes each back byte for byte.
TEST_F(PluginSettingsWindow, OpeningReadsTheSettingsBack)
{
    QTemporaryDir dir;
    for (const MenuDefinition& definition : {chatCommandDefinition(), flagTDefinition(), MenuDefinition()}) {
        const QString path = dir.filePath(QStringLiteral("vip.sma"));
        const SourceBuffer lines = generatePluginSource(definition);
        savePluginSource(lines, path);
        openDialog.answers.push_back(path);
        click("Button5");
        EXPECT_EQ(form.sourceBuffer(), lines);
        settingsDialog.answers.push_back(std::nullopt);
        click("SettingsButton");
        EXPECT_EQ(settingsDialog.started.back(), definition.settings);
    }
}

QPushButton* okButton(PluginSettingsDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

// The flag list names each letter with its constant and a hint; the chat
// command is off by default, and a word the plugin could not register is
// refused with its reason while OK waits.
TEST(PluginSettingsDialog, OffersTheFlagsAndRefusesABadChatWord)
{
    PluginSettingsDialog dialog{PluginSettings{}};
    auto* flags = dialog.findChild<QComboBox*>(QStringLiteral("AccessFlag"));
    auto* chat = dialog.findChild<QCheckBox*>(QStringLiteral("ChatCommandOn"));
    auto* command = dialog.findChild<QLineEdit*>(QStringLiteral("ChatCommand"));
    auto* refusal = dialog.findChild<QLabel*>(QStringLiteral("ChatCommandRefusal"));
    ASSERT_TRUE(flags && chat && command && refusal);

    EXPECT_EQ(flags->currentText(), u"s — ADMIN_LEVEL_G, свой уровень G, часто занят другими плагинами");
    EXPECT_GE(flags->findText(QStringLiteral("t — ADMIN_LEVEL_H, обычный флаг VIP")), 0);
    EXPECT_FALSE(chat->isChecked());
    EXPECT_FALSE(command->isEnabled());
    EXPECT_EQ(dialog.settings(), PluginSettings());

    flags->setCurrentIndex(flags->findText(QStringLiteral("t — ADMIN_LEVEL_H, обычный флаг VIP")));
    chat->setChecked(true);
    EXPECT_TRUE(command->isEnabled());
    EXPECT_EQ(command->text(), u"/vipmenu");
    EXPECT_TRUE(okButton(dialog)->isEnabled());
    EXPECT_EQ(dialog.settings(), kVipSettings);

    command->setText(QStringLiteral("/vip menu"));
    EXPECT_FALSE(okButton(dialog)->isEnabled());
    EXPECT_EQ(refusal->text(), chatCommandRefusal(u"/vip menu"));
    EXPECT_FALSE(refusal->isHidden());
    EXPECT_EQ(command->accessibleDescription(), refusal->text());

    // Off, the word does not matter.
    chat->setChecked(false);
    EXPECT_TRUE(okButton(dialog)->isEnabled());
    EXPECT_TRUE(refusal->isHidden());
    EXPECT_EQ(dialog.settings(), (PluginSettings{u't', QString()}));
}

// A screen reader hears which flag the list shows, the one an arrow key
// picks, and a refusal as it appears or changes, not again while it stands.
TEST(PluginSettingsDialog, TellsAScreenReaderTheFlagAndTheRefusal)
{
    PluginSettingsDialog dialog{PluginSettings{}};
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* flags = dialog.findChild<QComboBox*>(QStringLiteral("AccessFlag"));
    auto* chat = dialog.findChild<QCheckBox*>(QStringLiteral("ChatCommandOn"));
    auto* command = dialog.findChild<QLineEdit*>(QStringLiteral("ChatCommand"));
    EXPECT_EQ(flags->accessibleDescription(), flags->currentText());

    flags->setFocus(Qt::TabFocusReason);
    {
        const int before = flags->currentIndex();
        AccessibleEvents events;
        QTest::keyClick(flags, Qt::Key_Down);
        ASSERT_EQ(flags->currentIndex(), before + 1);
        EXPECT_EQ(events.announcements(), QStringList{flags->currentText() + u'.'});
        EXPECT_EQ(flags->accessibleDescription(), flags->currentText());
    }

    chat->setChecked(true);
    command->setFocus(Qt::TabFocusReason);
    command->end(false);
    AccessibleEvents events;
    QTest::keyClicks(command, QStringLiteral("\"x"));
    QTest::keyClick(command, Qt::Key_Backspace);
    QTest::keyClick(command, Qt::Key_Backspace);
    QTest::keyClick(command, Qt::Key_Space);
    EXPECT_EQ(events.announcements(), (QStringList{chatCommandRefusal(u"/vipmenu\"") + u'.',
                                                   chatCommandRefusal(u"/vipmenu ") + u'.'}));
}

// It starts from the settings it is given.
TEST(PluginSettingsDialog, StartsFromTheCurrentSettings)
{
    PluginSettingsDialog dialog{PluginSettings{u'z', QStringLiteral("!vip")}};
    EXPECT_EQ(dialog.settings(), (PluginSettings{u'z', QStringLiteral("!vip")}));
    EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("ChatCommandOn"))->isChecked());
}

} // namespace
