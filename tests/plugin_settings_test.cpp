/*
 * Tests the checks and conversions behind the plugin's settings. chatCommandRefusal returns an
 * empty string for a chat command it accepts, or the reason it refuses one. The access-flag
 * lookups must find each flag by its letter and by its constant and return the same entry.
 * hundredthsText and hundredthsOfText must write and read amounts with a point, whatever the
 * default locale.
 */
#include "plugin_settings.h"

#include "golden_definitions.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <optional>
#include <utility>

namespace {

// A chat command and the refusal expected for it.
struct CommandCase {
    const char* name;
    QString word;
    // Empty: the word is taken.
    QString refusal;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class ChatCommandRefusal : public testing::TestWithParam<CommandCase> {};

TEST_P(ChatCommandRefusal, SaysWhyAWordCannotOpenTheMenu)
{
    EXPECT_EQ(chatCommandRefusal(GetParam().word), GetParam().refusal);
}

// One refusal is shared by blanks, tabs, line breaks, NUL and invisible spaces.
const QString kSplit = QStringLiteral("В команде чата пробел или невидимый знак: игра разделит её");
// One refusal is shared by double quotes and apostrophes.
const QString kQuote = QStringLiteral("В команде чата кавычка: компилятор или игра прочтут её иначе");

// The slash counts toward the limit: "/" plus 30 letters is 31 characters and is taken, while 32
// characters are refused. QStringLiteral keeps the NUL and the letters after it in the Nul case's
// word.
INSTANTIATE_TEST_SUITE_P(
    Words, ChatCommandRefusal,
    testing::Values(
        CommandCase{"Usual", "/vipmenu", ""},
        CommandCase{"Longest", "/" + QString(30, u'v'), ""},
        CommandCase{"Empty", "", "Команда чата пуста"},
        CommandCase{"TooLong", "/" + QString(31, u'v'), "Команда чата длиннее 31 знака"},
        CommandCase{"Blank", "/vip menu", kSplit},
        CommandCase{"TrailingBlank", "/vipmenu ", kSplit},
        CommandCase{"Tab", "/vip\tmenu", kSplit},
        CommandCase{"NonBreakingSpace", QStringLiteral("/vip\u00a0menu"), kSplit},
        CommandCase{"ZeroWidthSpace", QStringLiteral("/vip\u200bmenu"), kSplit},
        CommandCase{"LineBreak", "/vip\nmenu", kSplit},
        CommandCase{"Nul", QStringLiteral("/vip\0menu"), kSplit},
        CommandCase{"Quote", "/vip\"menu", kQuote},
        CommandCase{"Apostrophe", "/vip'menu", kQuote},
        CommandCase{"Caret", "/vip^n", "В команде чата знак ^: компилятор прочтёт его как начало кода"},
        CommandCase{"Semicolon", "/vip;quit", "В команде чата знак ;: игра отделит его от остальных"},
        CommandCase{"Colon", "vip:menu", "В команде чата знак :: игра отделит его от остальных"},
        CommandCase{"Brace", "{vip}", "В команде чата знак {: игра отделит его от остальных"},
        CommandCase{"Cyrillic", "/вип", "В команде чата не латинский знак: клиенты игры шлют такие знаки по-разному"},
        CommandCase{"Emoji", "/vip😀", "В команде чата не латинский знак: клиенты игры шлют такие знаки по-разному"}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// The commands the tests compile and play are ones the window takes.
TEST(ChatCommandRefusal, TakesEveryCommandTheTestsUse)
{
    // Every command from validChatCommands must be taken, with an empty refusal.
    for (QStringView word : validChatCommands())
        EXPECT_EQ(chatCommandRefusal(word), QString()) << word.toString().toStdString();
}

// Each letter once, its constant amxconst.inc's, found both ways.
TEST(AccessFlags, EachLetterHasItsOwnConstant)
{
    EXPECT_EQ(accessFlagOfLetter(u's')->constant, u"ADMIN_LEVEL_G");
    EXPECT_EQ(accessFlagOfLetter(u't')->constant, u"ADMIN_LEVEL_H");
    EXPECT_EQ(accessFlagOfLetter(u'z')->constant, u"ADMIN_USER");
    EXPECT_EQ(accessFlagOfLetter(u'v'), nullptr);
    // Letter lookup is case sensitive: uppercase S has no flag.
    EXPECT_EQ(accessFlagOfLetter(u'S'), nullptr);
    // Each entry must be found by its own letter and its own constant, and the same pointer must
    // come back. So no two entries share a letter or a constant.
    for (const AccessFlag& flag : accessFlags()) {
        EXPECT_EQ(accessFlagOfLetter(flag.letter), &flag);
        EXPECT_EQ(accessFlagOfConstant(flag.constant), &flag);
    }
    // A constant that is only the start of other names matches nothing.
    EXPECT_EQ(accessFlagOfConstant(u"ADMIN_LEVEL"), nullptr);
}

} // namespace

namespace {

// A float's text is the one the plugin writes of its hundredths, point and
// all, in any locale; the reader takes that text and no other of the same
// number.
TEST(AmountTexts, HundredthsAreWrittenWithAPointAndReadOnlySo)
{
    // The default locale is saved and later restored, so tests after this one see it unchanged.
    // Russian uses a comma as its decimal separator.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // At least one decimal is always written: 100 gives "1.0" and 0 gives "0.0". Two decimals are
    // written only when needed: 5 gives "0.05".
    const std::pair<int, const char*> written[] = {{30, "0.3"}, {5, "0.05"}, {100, "1.0"}, {125, "1.25"}, {1, "0.01"},
                                                   {0, "0.0"}};
    for (const auto& [hundredths, text] : written) {
        EXPECT_EQ(hundredthsText(hundredths), QLatin1String(text));
        EXPECT_EQ(hundredthsOfText(QString::fromLatin1(text)), hundredths) << text;
    }
    QLocale::setDefault(before);
    // Each text here is refused, even when it spells the same number the writer would write
    // differently. This covers "0.30" for 30, a comma, a missing leading digit, an extra leading
    // zero, signs, an exponent, a blank, an empty text and a very large value.
    for (const char* text : {"0,3", "0.30", ".3", "3", "3.", "0.3.0", "00.3", "1e1", "-0.3", "+0.3", " 0.3", "0.300",
                             "99999999.99", ""})
        EXPECT_EQ(hundredthsOfText(QString::fromLatin1(text)), std::nullopt) << text;
}

} // namespace
