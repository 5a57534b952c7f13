#include "window_fixture.h"

#include "golden_definitions.h"
#include "in_game_menu.h"
#include "menu_preview.h"
#include "qt_printers.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QLabel>
#include <QRadioButton>

namespace {

class MenuPreviewWindow : public WindowTest {
protected:
    // Opens the preview with Ctrl+M from the title field, as a user would.
    MenuPreview* open()
    {
        QWidget* title = child<QWidget>("Edit1");
        title->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(title, Qt::Key_M, Qt::ControlModifier);
        MenuPreview* preview = form.menuPreview();
        EXPECT_NE(preview, nullptr);
        EXPECT_TRUE(preview && preview->isVisible());
        return preview;
    }

    MenuPicture* picture(MenuPreview* preview) { return preview->findChild<MenuPicture*>("MenuPicture"); }

    // What a screen reader gets from the picture.
    static QString heard(MenuPicture* picture)
    {
        return QAccessible::queryAccessibleInterface(picture)->text(QAccessible::Description);
    }

    // The figure of the size line, "Меню в игре: N из 511 байт".
    int sizeLineFigure() { return child<QLabel>("Label6")->text().section(u' ', 3, 3).toInt(); }

    MenuDefinition definitionOfTheFields(const QString& title, const QString& firstLabel)
    {
        MenuDefinition definition;
        definition.title = title;
        definition.entries[0].label = firstLabel;
        return definition;
    }
};

TEST_F(MenuPreviewWindow, FollowsTypingAndSwitchingAndAgreesWithTheSizeLine)
{
    MenuPreview* preview = open();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), u"Меню в игре");
    EXPECT_EQ(preview->state(), InGameMenuState::EveryEntryClosed);
    MenuPicture* shown = picture(preview);
    EXPECT_EQ(shown->menu().text.size(), sizeLineFigure());

    typeInto("pn1", "\\yЗолото");
    const MenuDefinition typed = definitionOfTheFields(QStringLiteral("Название випменю"), QStringLiteral("\\yЗолото"));
    EXPECT_EQ(shown->menu().text, inGameMenuText(typed, InGameMenuState::EveryEntryClosed));
    EXPECT_EQ(shown->menu().text.size(), sizeLineFigure());
    EXPECT_TRUE(heard(shown).contains(u"\n1.Золото Ждите 0 раунд\n")) << heard(shown).toStdString();

    QTest::mouseClick(preview->findChild<QRadioButton*>("EveryEntryAvailable"), Qt::LeftButton);
    EXPECT_EQ(preview->state(), InGameMenuState::EveryEntryAvailable);
    EXPECT_EQ(shown->menu().text, inGameMenuText(typed, InGameMenuState::EveryEntryAvailable));
    const MenuTextRun gold{QStringLiteral("Золото"), MenuColour::Yellow, 2};
    EXPECT_TRUE(shown->menu().runs.contains(gold));
    EXPECT_TRUE(heard(shown).contains(u"\n1.Золото\n")) << heard(shown).toStdString();

    // Back in the main window, the preview follows the title too.
    typeInto("Edit1", "VIP");
    EXPECT_EQ(shown->menu().text,
              inGameMenuText(definitionOfTheFields("VIP", QStringLiteral("\\yЗолото")),
                             InGameMenuState::EveryEntryAvailable));
}

// The rules' notices: the living VIP is in the first round, where an entry
// from a later one says so; the menu after everything is taken, with its
// "уже взято", has its button only where an entry is taken so many times a
// map.
TEST_F(MenuPreviewWindow, ShowsTheNoticesOfTheRules)
{
    MenuPreview* preview = open();
    ASSERT_NE(preview, nullptr);
    auto* taken = preview->findChild<QRadioButton*>("EveryEntryTaken");
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(taken->isHidden());

    // The untouched fields with every rule.
    MenuDefinition definition;
    definition.settings = everyRuleDefinition().settings;
    settingsDialog.answers.push_back(definition.settings);
    click("SettingsButton");
    EXPECT_FALSE(taken->isHidden());
    MenuPicture* shown = picture(preview);
    QTest::mouseClick(taken, Qt::LeftButton);
    EXPECT_EQ(preview->state(), InGameMenuState::EveryEntryTaken);
    EXPECT_EQ(shown->menu().text, inGameMenuText(definition, InGameMenuState::EveryEntryTaken));
    EXPECT_TRUE(heard(shown).contains(u"\n1.Пункт 1 уже взято\n")) << heard(shown).toStdString();

    QTest::mouseClick(preview->findChild<QRadioButton*>("EveryEntryAvailable"), Qt::LeftButton);
    EXPECT_EQ(shown->menu().text, inGameMenuText(definition, InGameMenuState::EveryEntryAvailable));
    EXPECT_TRUE(heard(shown).contains(u"\n5.Пункт 5 с 3 раунда\n")) << heard(shown).toStdString();

    // No rule of uses left: the button goes, and a menu it showed with it.
    QTest::mouseClick(taken, Qt::LeftButton);
    settingsDialog.answers.push_back(PluginSettings());
    click("SettingsButton");
    EXPECT_TRUE(taken->isHidden());
    EXPECT_EQ(preview->state(), InGameMenuState::EveryEntryClosed);
    EXPECT_EQ(shown->menu().text, inGameMenuText(MenuDefinition(), InGameMenuState::EveryEntryClosed));
}

// The living VIP finds a Respawn entry closed, with no cooldown to wait.
TEST_F(MenuPreviewWindow, ShowsARespawnEntryClosedToTheLivingVip)
{
    MenuPreview* preview = open();
    ASSERT_NE(preview, nullptr);
    typeInto("ComboBox3", "Возр");
    typeInto("SpinEdit3", "4");
    preview->setState(InGameMenuState::EveryEntryAvailable);
    EXPECT_TRUE(heard(picture(preview)).contains(u"\n2.Пункт 2\n3.Пункт 3 Ждите 0 раунд(ов)\n4.Пункт 4\n"))
        << heard(picture(preview)).toStdString();
    preview->setState(InGameMenuState::EveryEntryClosed);
    EXPECT_TRUE(heard(picture(preview)).contains(u"\n3.Пункт 3 Ждите 4 раунд(ов)\n"))
        << heard(picture(preview)).toStdString();
}

// Past 511 bytes the screen reader hears what the player reads, then what
// is cut, and the figures agree.
TEST_F(MenuPreviewWindow, NamesWhatThePlayerWillNotSee)
{
    MenuPreview* preview = open();
    ASSERT_NE(preview, nullptr);
    typeInto("Edit1", QString(470, u'x'));
    MenuPicture* shown = picture(preview);
    EXPECT_EQ(shown->menu().text.size(), sizeLineFigure());
    EXPECT_GT(sizeLineFigure(), 511);
    EXPECT_LE(shown->menu().seenBytes, 511);
    const QString text = heard(shown);
    const qsizetype cut = text.indexOf(u"\nИгрок этого не увидит:\n");
    ASSERT_GE(cut, 0) << text.toStdString();
    EXPECT_TRUE(text.left(cut).contains(u"1.Пункт 1")) << text.toStdString();
    EXPECT_TRUE(text.mid(cut).contains(u"0.Выход")) << text.toStdString();
    EXPECT_FALSE(text.left(cut).contains(u"Выход")) << text.toStdString();
}

// A screen reader meets the preview as a window of its own, and the
// picture inside it by a name of its own.
TEST_F(MenuPreviewWindow, IsAWindowAndThePictureHasItsOwnName)
{
    MenuPreview* preview = open();
    ASSERT_NE(preview, nullptr);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(preview);
    EXPECT_TRUE(window->role() == QAccessible::Dialog || window->role() == QAccessible::Window) << window->role();
    EXPECT_EQ(window->text(QAccessible::Name), u"Меню в игре");
    const QString pictureName = QAccessible::queryAccessibleInterface(picture(preview))->text(QAccessible::Name);
    EXPECT_FALSE(pictureName.isEmpty());
    EXPECT_NE(pictureName, window->text(QAccessible::Name));
    QTest::keyClick(picture(preview), Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible());
}

// The client lays each \R's text from the middle leftwards, so two of them
// overlap: the one reaching further left on the screen reads first. "ШШШШ"
// is the wider of the two in any real font, though it has fewer letters.
TEST_F(MenuPreviewWindow, ReadsOverlappingRightAlignedRunsWidestOnTheScreenFirst)
{
    MenuPreview* preview = open();
    ASSERT_NE(preview, nullptr);
    const QFontMetricsF metrics(picture(preview)->font());
    if (metrics.horizontalAdvance(QStringLiteral("iiiiiiii")) >= metrics.horizontalAdvance(QStringLiteral("ШШШШ")))
        GTEST_SKIP() << "no font here draws 'i' narrower than 'Ш'";
    preview->setState(InGameMenuState::EveryEntryAvailable);
    typeInto("pn2", "\\Riiiiiiii\\RШШШШ");
    EXPECT_TRUE(heard(picture(preview)).contains(u"\n2. ШШШШ (поверх: iiiiiiii)\n"))
        << heard(picture(preview)).toStdString();
}

// In the closed form the label's blank and "Ждите" go with the second \R.
TEST_F(MenuPreviewWindow, ReadsALineWithTwoRightAlignedRunsLeftToRight)
{
    MenuPreview* preview = open();
    ASSERT_NE(preview, nullptr);
    typeInto("pn2", "A\\RB\\RC");
    EXPECT_TRUE(heard(picture(preview)).contains(u"\n2.A Ждите 0 раунд(ов) C (поверх: B)\n"))
        << heard(picture(preview)).toStdString();
}

// A run past 79 bytes: the client draws 39 of the 45 letters and "Ждите"
// right after them; the rest is heard as unseen, and a mark stands in the
// picture where the letters stop, on the entry's line above the cut's line.
// Labels 4 to 9 are emptied so that the menu stays within 511 bytes.
TEST_F(MenuPreviewWindow, MarksTheEndOfARunTheClientDoesNotDraw)
{
    MenuPreview* preview = open();
    ASSERT_NE(preview, nullptr);
    for (int n = 4; n <= 9; ++n)
        typeInto(QStringLiteral("pn%1").arg(n), QString());
    typeInto("pn3", QString(45, u'Ж'));
    ASSERT_LE(picture(preview)->menu().text.size(), kInGameMenuLimit);
    const QString text = heard(picture(preview));
    EXPECT_TRUE(text.contains(QStringLiteral("\n3.") + QString(39, u'Ж') + QStringLiteral("Ждите 0 раунд(ов)\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nИгрок этого не увидит:\n…") + QString(6, u'Ж') + u' '))
        << text.toStdString();

    const QImage image = picture(preview)->grab().toImage();
    const auto isMark = [](QColor c) {
        return std::abs(c.red() - 255) < 30 && std::abs(c.green() - 90) < 30 && std::abs(c.blue() - 60) < 30;
    };
    int dashedRow = -1, markRows = 0;
    for (int y = 0; y < image.height() && dashedRow < 0; ++y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += isMark(image.pixelColor(x, y));
        if (count > image.width() / 4)
            dashedRow = y;
        else if (count > 0)
            ++markRows;
    }
    EXPECT_GT(dashedRow, 0);
    EXPECT_GE(markRows, 8);
}

// A byte 0xFF ends its piece. With no title, empty labels 2 to 9 and label
// 1 of 110 bytes, the first piece ends before the exit's line, which is the
// second piece: the client appends it to "1.a".
TEST_F(MenuPreviewWindow, AByteFFHidesTheRestOfItsPiece)
{
    MenuPreview* preview = open();
    ASSERT_NE(preview, nullptr);
    preview->setState(InGameMenuState::EveryEntryAvailable);
    typeInto("Edit1", QString());
    for (int n = 2; n <= 9; ++n)
        typeInto(QStringLiteral("pn%1").arg(n), QString());
    typeInto("pn1", "a^255b" + QString(107, u'x'));
    ASSERT_EQ(picture(preview)->menu().text.size(), kMenuPieceBytes + 16) << picture(preview)->menu().text.toStdString();
    const QString text = heard(picture(preview));
    EXPECT_TRUE(text.startsWith(QStringLiteral("\n\n1.a0.Выход\nИгрок этого не увидит:\n…b") + QString(107, u'x')
                                + QStringLiteral("\n2.\n3.\n4.\n5.\n6.\n7.\n8.\n9.")))
        << text.toStdString();
}

// The grey of a closed entry's label is painted in that state only.
TEST_F(MenuPreviewWindow, PaintsTheColoursOfTheState)
{
    MenuPreview* preview = open();
    ASSERT_NE(preview, nullptr);
    MenuPicture* shown = picture(preview);
    const auto greyPixels = [shown] {
        const QImage image = shown->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == QColor(100, 100, 100);
        return count;
    };
    EXPECT_GT(greyPixels(), 0);
    preview->setState(InGameMenuState::EveryEntryAvailable);
    EXPECT_EQ(greyPixels(), 0);
}

TEST_F(MenuPreviewWindow, OpensFromTheButtonBesideTheSizeLineAndClosesWithTheWindow)
{
    QWidget* button = child<QWidget>("PreviewButton");
    EXPECT_FALSE(button->geometry().intersects(child<QLabel>("Label6")->geometry()));
    EXPECT_TRUE(form.rect().contains(button->geometry()));
    click("PreviewButton");
    MenuPreview* preview = form.menuPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    form.close();
    EXPECT_FALSE(preview->isVisible());
}

} // namespace
