#include "qt_translations.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>

namespace {

QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// Debian's Qt keeps them apart, in qt6-translations-l10n, which the package
// depends on; a Qt elsewhere may ship none.
bool russianAtHand()
{
    return QFile::exists(qtTranslationsFolder() + QStringLiteral("/qtbase_ru.qm"));
}

TEST(QtTranslations, RussianLocaleMakesQtsStandardButtonsRussianWhileTheTranslatorLives)
{
#ifndef Q_OS_LINUX
    if (!russianAtHand())
        GTEST_SKIP() << "this Qt has no qtbase_ru.qm in " << qtTranslationsFolder().toStdString();
#endif
    ASSERT_TRUE(russianAtHand()) << "no qtbase_ru.qm in " << qtTranslationsFolder().toStdString();
    {
        const std::unique_ptr<QTranslator> translator = installQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
        ASSERT_NE(translator, nullptr);
        QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), u"Сохранить");
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"Отмена");
    }
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"Cancel");
}

TEST(QtTranslations, ALanguageQtHasNoTranslationsForInstallsNothing)
{
    EXPECT_EQ(installQtTranslations(QLocale(QLocale::Zulu, QLocale::SouthAfrica)), nullptr);
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"Cancel");
}

} // namespace
