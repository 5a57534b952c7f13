#include "window_fixture.h"

#include "in_game_menu.h"
#include "menu_preview.h"
#include "qt_printers.h"

#include <QAccessible>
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
