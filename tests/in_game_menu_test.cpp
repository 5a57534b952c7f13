#include "in_game_menu.h"

#include "plugin_description.h"
#include "plugin_source_generator.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct BytesCase {
    const char* name;
    std::function<void(MenuDefinition&)> change;
    int bytes;
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

// Entry 1 of the untouched definition, "\r1.\dПункт 1 \rЖдите 0 раунд" and
// its line feed, is 45 of the 502 bytes; its label "Пункт 1" is 12. The title
// is 31 bytes, and 39 come before entry 1's label.
constexpr int kUntouched = 502;
constexpr int kFirstLabel = 12;
constexpr int kBeforeFirstLabel = 39;

std::function<void(MenuDefinition&)> firstLabel(const QString& label)
{
    return [label](MenuDefinition& d) { d.entries[0].label = label; };
}

std::function<void(MenuDefinition&)> firstEntryRounds(Ability ability, const QString& rounds)
{
    return [=](MenuDefinition& d) {
        d.entries[0].ability = ability;
        d.entries[0].rounds = rounds;
    };
}

std::function<void(MenuDefinition&)> withTitle(const QString& title, std::function<void(MenuDefinition&)> change)
{
    return [=](MenuDefinition& d) {
        change(d);
        d.title = title;
    };
}

std::function<void(MenuDefinition&)> withRules(std::function<void(MenuDefinition&)> change, int entry, EntrySettings rules)
{
    return [=](MenuDefinition& d) {
        change(d);
        d.settings.entries[entry] = rules;
    };
}

class InGameMenuBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(InGameMenuBytes, CountsWhatTheGameReceives)
{
    MenuDefinition definition;
    GetParam().change(definition);
    EXPECT_EQ(inGameMenuBytes(definition), GetParam().bytes);
}

// Every escape below means the same before and after the caret rules that
// the compiler enforces.
INSTANTIATE_TEST_SUITE_P(
    Definitions, InGameMenuBytes,
    testing::Values(
        BytesCase{"Untouched", [](MenuDefinition&) {}, kUntouched},
        // Ten Cyrillic letters are 20 bytes, "Меню сервера" 23 against 31.
        BytesCase{"CyrillicTitleAndLabelsPassTheLimit",
                  [](MenuDefinition& d) {
                      d.title = QStringLiteral("Меню сервера");
                      for (MenuEntry& entry : d.entries)
                          entry.label = QStringLiteral("Бронежилет");
                  },
                  kUntouched - 8 + 9 * 8},
        BytesCase{"EmptyLabels",
                  [](MenuDefinition& d) {
                      for (MenuEntry& entry : d.entries)
                          entry.label.clear();
                  },
                  kUntouched - 9 * kFirstLabel},
        BytesCase{"EmptyTitle", [](MenuDefinition& d) { d.title.clear(); }, kUntouched - 31},
        BytesCase{"QuotesAreOneByteEach", firstLabel("say \"hi\""), kUntouched - kFirstLabel + 8},
        BytesCase{"UsersOwnEscapesAreOneByteEach", firstLabel("a^nb^\"c^^d^'e^t"), kUntouched - kFirstLabel + 10},
        BytesCase{"HexAndDecimalEscapes", firstLabel("^x41;^65;^x42"), kUntouched - kFirstLabel + 3},
        // ^656 is one cell, 656, which the server cuts to one byte.
        BytesCase{"DecimalEscapeTakesEveryDigit", firstLabel("^656"), kUntouched - kFirstLabel + 1},
        BytesCase{"TrailingCaret", firstLabel("up^"), kUntouched - kFirstLabel + 3},
        // A cell 0 ends entry 1's formatex after "\r1.\dдо".
        BytesCase{"NulEscapeEndsItsLine", firstLabel("до^0;после"), kUntouched - 45 + 10},
        // The server reads the text up to a cell that is a multiple of 256,
        // cut to a zero byte. Entry 9's line is 51 bytes and the exit's 16.
        BytesCase{"CellOf256EndsTheMenu", firstLabel("до^256после"), kBeforeFirstLabel + 4},
        BytesCase{"HexCellOf256EndsTheMenu", [](MenuDefinition& d) { d.title = "ab^x100;cd"; }, 2},
        BytesCase{"CellOf256InTheLastLabel", [](MenuDefinition& d) { d.entries[8].label = "^512"; },
                  kUntouched - 16 - 51 + 6},
        BytesCase{"BelIsDropped", firstLabel("a\ab"), kUntouched - kFirstLabel + 2},
        BytesCase{"LineBreaksInTheTitle", [](MenuDefinition& d) { d.title = "a\r\nb"; }, kUntouched - 31 + 4},
        BytesCase{"PercentIsOneByte", firstLabel("100% %d %s"), kUntouched - kFirstLabel + 10},
        BytesCase{"DoubledPercentStaysDoubled", firstLabel("50%%"), kUntouched - kFirstLabel + 4},
        BytesCase{"PercentInTheTitle", [](MenuDefinition& d) { d.title = "%"; }, kUntouched - 31 + 1},
        BytesCase{"ColourCodesAreTwoBytesEach", firstLabel("\\yVIP\\w"), kUntouched - kFirstLabel + 7},
        BytesCase{"FourByteCharacter", firstLabel("😀"), kUntouched - kFirstLabel + 4},
        BytesCase{"UnpairedSurrogateIsAReplacementCharacter", firstLabel(QString(QChar(0xD800))),
                  kUntouched - kFirstLabel + 3},
        BytesCase{"RoundsZero", firstEntryRounds(Ability::Money, "0"), kUntouched},
        BytesCase{"RoundsNine", firstEntryRounds(Ability::Money, "9"), kUntouched},
        BytesCase{"RoundsTen", firstEntryRounds(Ability::Money, "10"), kUntouched + 1},
        BytesCase{"RoundsNinetyNine", firstEntryRounds(Ability::Money, "99"), kUntouched + 1},
        BytesCase{"RoundsMinusOne", firstEntryRounds(Ability::Money, "-1"), kUntouched + 1},
        // The compilers read "- 5" as -5, as the warnings do.
        BytesCase{"RoundsMinusBlankFive", firstEntryRounds(Ability::Money, "- 5"), kUntouched + 1},
        // The cooldown takes the float's bits, 1069547520.
        BytesCase{"RoundsFloatShowsItsBits", firstEntryRounds(Ability::Money, "1.5"), kUntouched + 9},
        BytesCase{"RoundsCommaShowsTheFirstNumber", firstEntryRounds(Ability::Money, "-3 , 5"), kUntouched + 1},
        BytesCase{"RoundsEmpty", firstEntryRounds(Ability::Money, ""), kUntouched},
        BytesCase{"RoundsNotANumber", firstEntryRounds(Ability::Money, "abc"), kUntouched},
        BytesCase{"RoundsWithBlanksAndLeadingZeros", firstEntryRounds(Ability::Money, " 0012\t"), kUntouched + 1},
        // 2^31 is -2^31 in a cell.
        BytesCase{"RoundsHexShowsItsValue", firstEntryRounds(Ability::Money, "0x10"), kUntouched + 1},
        BytesCase{"RoundsNegativeHex", firstEntryRounds(Ability::Money, "-0x10"), kUntouched + 2},
        BytesCase{"RoundsSeparated", firstEntryRounds(Ability::Money, "1_000"), kUntouched + 3},
        BytesCase{"RoundsBinary", firstEntryRounds(Ability::Money, "0b1010"), kUntouched + 1},
        BytesCase{"RoundsPastACell", firstEntryRounds(Ability::Money, "2147483648"), kUntouched + 10},
        BytesCase{"RoundsWithoutAnAbilityShowZero", firstEntryRounds(Ability::AbilityNone, "99"), kUntouched},
        // 1016 bytes before "\r0.\yВыход": the buffer's 1023rd byte is the
        // first of "В", which formatex takes back.
        BytesCase{"BufferFullInsideALetter", withTitle(QString(300, u'x'), firstLabel(QString(273, u'x'))), 1022},
        BytesCase{"BufferFullOnALetterEnd", withTitle(QString(300, u'x'), firstLabel(QString(272, u'x'))), 1023},
        // The plugin holds the letters that fit in a line of 1.8.2.
        BytesCase{"MegabyteLabel", firstLabel(QString(1'000'000, u'ж')),
                  kUntouched - kFirstLabel + int(thisProgramsPlugin().mostTextBytes / 2 * 2)},
        // The longest form takes each entry's longest notice. Entry 1's
        // " \rЖдите 0 раунд" is 25 bytes, " \rс 123456789 раунда" 27; the
        // others' " \rЖдите 0 раунд(ов)" 31, longer than any round's notice,
        // and " \rуже взято" 20.
        BytesCase{"RoundNoticeLongerThanEntry1sCooldown", withRules([](MenuDefinition&) {}, 0, {123456789, 0}),
                  kUntouched + 2},
        BytesCase{"RoundNoticeShorterThanEntry1sCooldown", withRules([](MenuDefinition&) {}, 0, {1234567, 0}),
                  kUntouched},
        BytesCase{"RoundNoticeShorterThanOtherEntriesCooldown", withRules([](MenuDefinition&) {}, 1, {2147483647, 0}),
                  kUntouched},
        BytesCase{"UsedUpNoticeShorterThanTheCooldown", withRules([](MenuDefinition&) {}, 0, {0, 1}), kUntouched},
        // Taken once a map, an entry is used up by its one use: its
        // cooldown's figure never shows; with a use left it does.
        BytesCase{"CooldownOfAnEntryTakenOnceAMapNeverShows",
                  withRules(firstEntryRounds(Ability::Money, "1.5"), 0, {0, 1}), kUntouched},
        BytesCase{"CooldownOfAnEntryTakenTwiceAMapShows",
                  withRules(firstEntryRounds(Ability::Money, "1.5"), 0, {0, 2}), kUntouched + 9},
        // Entries 6 to 9 empty and left out: none of their lines, 51 bytes
        // each with its label "Пункт 6", is there.
        BytesCase{"EmptyEntriesLeftOut",
                  [](MenuDefinition& d) {
                      for (int i = 5; i < kEntryCount; ++i)
                          d.entries[i].label.clear();
                      d.settings.leaveOutEmptyEntries = true;
                  },
                  kUntouched - 4 * 51},
        BytesCase{"EntryOfNulsLeftOut",
                  [](MenuDefinition& d) {
                      d.entries[8].label = QString(3, QChar(0));
                      d.settings.leaveOutEmptyEntries = true;
                  },
                  kUntouched - 51},
        BytesCase{"LabelledEntriesStayWhenEmptyOnesAreLeftOut",
                  [](MenuDefinition& d) { d.settings.leaveOutEmptyEntries = true; }, kUntouched},
        BytesCase{"FreeHoursChangeNoLine",
                  [](MenuDefinition& d) {
                      d.settings.freeHoursFrom = 22;
                      d.settings.freeHoursTo = 9;
                  },
                  kUntouched}),
    [](const testing::TestParamInfo<BytesCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The menu the generated source spells, for texts that hold no escape, '%'
// or quote: the unavailable branch of each entry's format with its figure in
// place of %d, ^n as one line feed. It ties the count to the generator's own
// menu lines in any clone, where the Pawn machine's check may not run. The
// title's call is the one "len = formatex", the exit's the last "len +=
// formatex".
int menuBytesSpelledBy(const SourceBuffer& lines, const MenuDefinition& definition)
{
    const auto between = [](const QString& line, QStringView open, QStringView close) {
        const qsizetype from = line.indexOf(open) + open.size();
        return line.mid(from, line.indexOf(close, from) - from);
    };
    QStringList title, appended;
    for (const QString& line : lines) {
        if (line.startsWith(u"len = formatex("))
            title.append(line);
        else if (line.startsWith(u"len += formatex("))
            appended.append(line);
    }
    if (title.size() != 1 || appended.size() != kEntryCount + 1) {
        ADD_FAILURE() << "formatex calls: " << title.size() << " title, " << appended.size() << " others";
        return -1;
    }
    QString menu = between(title.first(), u"len,  \"", u"\");");
    for (int i = 0; i < kEntryCount; ++i) {
        const MenuEntry& entry = definition.entries[i];
        const QString figure = entry.ability == Ability::AbilityNone ? QStringLiteral("0") : entry.rounds;
        menu += between(appended.at(i), u"? \"", u"\" : \"").replace(QStringLiteral("%d"), figure);
    }
    menu += between(appended.last(), u"len, \"", u"\");");
    return int(menu.replace(QStringLiteral("^n"), QStringLiteral("\n")).toUtf8().size());
}

TEST(InGameMenuBytesAgainstTheGeneratedMenu, MatchesTheMenuLinesOfThePlugin)
{
    MenuDefinition definition;
    EXPECT_EQ(inGameMenuBytes(definition), menuBytesSpelledBy(generatePluginSource(definition), definition));

    definition.title = QStringLiteral("VIP меню сервера");
    definition.entries[0] = {QStringLiteral("Возродиться"), Ability::Respawn, std::nullopt, QStringLiteral("3")};
    definition.entries[4] = {QStringLiteral("Deagle"), Ability::AbilityNone, QStringLiteral("weapon_deagle"),
                             QStringLiteral("12")};
    definition.entries[8] = {QStringLiteral("Бог"), Ability::GodMode, std::nullopt, QStringLiteral("-10")};
    EXPECT_EQ(inGameMenuBytes(definition), menuBytesSpelledBy(generatePluginSource(definition), definition));
}

} // namespace

namespace {

// The untouched definition's two menus, as the plugin's format literals
// spell them.
TEST(InGameMenuText, EachStateIsItsEntriesFormatFilledIn)
{
    QByteArray available = "Название випменю\n\n";
    QByteArray closed = available;
    for (int n = 1; n <= kEntryCount; ++n) {
        const QByteArray digit = QByteArray::number(n);
        available += "\\r" + digit + ".\\wПункт " + digit + "\n";
        closed += "\\r" + digit + ".\\dПункт " + digit + " \\rЖдите 0 раунд" + (n == 1 ? "" : "(ов)") + "\n";
    }
    available += "\\r0.\\yВыход";
    closed += "\\r0.\\yВыход";
    const MenuDefinition definition;
    EXPECT_EQ(inGameMenuText(definition, InGameMenuState::EveryEntryAvailable), available);
    EXPECT_EQ(inGameMenuText(definition, InGameMenuState::EveryEntryClosed), closed);
    EXPECT_EQ(inGameMenuBytes(definition), closed.size());
}

// A Respawn entry is closed to the living VIP, with 0 since he has no
// cooldown, and the longest form is as for any ability.
TEST(InGameMenuText, RespawnEntryIsClosedToTheLivingVip)
{
    MenuDefinition definition;
    definition.entries[2].ability = Ability::Respawn;
    definition.entries[2].rounds = QStringLiteral("4");
    definition.entries[3].ability = Ability::Money;
    definition.entries[3].rounds = QStringLiteral("5");
    const QByteArray available = inGameMenuText(definition, InGameMenuState::EveryEntryAvailable);
    EXPECT_TRUE(available.contains("\\r2.\\wПункт 2\n\\r3.\\dПункт 3 \\rЖдите 0 раунд(ов)\n\\r4.\\wПункт 4\n"))
        << available.toStdString();
    const QByteArray closed = inGameMenuText(definition, InGameMenuState::EveryEntryClosed);
    EXPECT_TRUE(closed.contains("\\r3.\\dПункт 3 \\rЖдите 4 раунд(ов)\n\\r4.\\dПункт 4 \\rЖдите 5 раунд(ов)\n"))
        << closed.toStdString();
    EXPECT_EQ(inGameMenuBytes(definition), closed.size());
}

struct StateCase {
    const char* name;
    std::function<void(MenuDefinition&)> change;
    InGameMenuState state;
    // Entry 3's line in that state.
    QByteArray line;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class EntryInEachState : public testing::TestWithParam<StateCase> {};

TEST_P(EntryInEachState, ShowsTheNoticeOfWhatClosesIt)
{
    MenuDefinition definition;
    GetParam().change(definition);
    const QByteArray text = inGameMenuText(definition, GetParam().state);
    const qsizetype start = text.indexOf("\\r3.");
    ASSERT_GE(start, 0) << text.toStdString();
    EXPECT_EQ(text.mid(start, text.indexOf('\n', start) - start), GetParam().line) << text.toStdString();
}

std::function<void(MenuDefinition&)> entry3(Ability ability, const char* rounds, EntrySettings rules)
{
    return [=](MenuDefinition& d) {
        d.entries[2].ability = ability;
        d.entries[2].rounds = QString::fromLatin1(rounds);
        d.settings.entries[2] = rules;
    };
}

using State = InGameMenuState;

INSTANTIATE_TEST_SUITE_P(
    Rules, EntryInEachState,
    testing::Values(
        // The living VIP is in the first round: an entry from a later round
        // says so, one from round 1 is open.
        StateCase{"FromRoundTwoInTheFirstRound", entry3(Ability::Money, "3", {2, 0}), State::EveryEntryAvailable,
                  "\\r3.\\dПункт 3 \\rс 2 раунда"},
        StateCase{"FromRoundOneInTheFirstRound", entry3(Ability::Money, "3", {1, 0}), State::EveryEntryAvailable,
                  "\\r3.\\wПункт 3"},
        // The round is tested before the closed test: a Respawn entry too.
        StateCase{"RespawnFromRoundFiveInTheFirstRound", entry3(Ability::Respawn, "3", {5, 0}),
                  State::EveryEntryAvailable, "\\r3.\\dПункт 3 \\rс 5 раунда"},
        StateCase{"UsesLeftInTheFirstRound", entry3(Ability::Money, "3", {0, 1}), State::EveryEntryAvailable,
                  "\\r3.\\wПункт 3"},
        // Everything taken: used up, or waiting its cooldown, or open.
        StateCase{"TakenOnceAMap", entry3(Ability::Money, "3", {2, 1}), State::EveryEntryTaken,
                  "\\r3.\\dПункт 3 \\rуже взято"},
        StateCase{"WeaponTakenTwiceAMap", entry3(Ability::AbilityNone, "3", {0, 2}), State::EveryEntryTaken,
                  "\\r3.\\dПункт 3 \\rуже взято"},
        StateCase{"LockedForGoodBeforeItsSecondUse", entry3(Ability::Money, "-1", {0, 2}), State::EveryEntryTaken,
                  "\\r3.\\dПункт 3 \\rЖдите -1 раунд(ов)"},
        StateCase{"TakenAndWaiting", entry3(Ability::Money, "3", {2, 0}), State::EveryEntryTaken,
                  "\\r3.\\dПункт 3 \\rЖдите 3 раунд(ов)"},
        StateCase{"TakenWithoutACooldown", entry3(Ability::Money, "0", {0, 0}), State::EveryEntryTaken,
                  "\\r3.\\wПункт 3"},
        StateCase{"RespawnTakenWithoutACooldown", entry3(Ability::Respawn, "0", {0, 0}), State::EveryEntryTaken,
                  "\\r3.\\dПункт 3 \\rЖдите 0 раунд(ов)"},
        StateCase{"WeaponTaken", entry3(Ability::AbilityNone, "5", {0, 0}), State::EveryEntryTaken,
                  "\\r3.\\wПункт 3"},
        // The longest: a cooldown a use leaves, or 0.
        StateCase{"LongestTakenOnceAMap", entry3(Ability::Money, "12", {0, 1}), State::EveryEntryClosed,
                  "\\r3.\\dПункт 3 \\rЖдите 0 раунд(ов)"},
        StateCase{"LongestTakenTwiceAMap", entry3(Ability::Money, "12", {3, 2}), State::EveryEntryClosed,
                  "\\r3.\\dПункт 3 \\rЖдите 12 раунд(ов)"}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// The longest form names the round of an entry 1 that opens far later, as
// it names the longest of the others' notices.
TEST(InGameMenuText, LongestFormOfEntry1FromAFarRound)
{
    MenuDefinition definition;
    definition.settings.entries[0].fromRound = 123456789;
    const QByteArray closed = inGameMenuText(definition, InGameMenuState::EveryEntryClosed);
    EXPECT_TRUE(closed.contains("\\r1.\\dПункт 1 \\rс 123456789 раунда\n\\r2.\\dПункт 2 \\rЖдите 0 раунд(ов)\n"))
        << closed.toStdString();
}

// An empty entry left out has no line in any form, and the numbers of the
// others stay.
TEST(InGameMenuText, EmptyEntryLeftOutHasNoLine)
{
    MenuDefinition definition;
    definition.entries[1].label.clear();
    definition.settings.leaveOutEmptyEntries = true;
    for (const InGameMenuState state :
         {InGameMenuState::EveryEntryAvailable, InGameMenuState::EveryEntryTaken, InGameMenuState::EveryEntryClosed}) {
        const QList<QByteArray> lines = inGameMenuText(definition, state).split('\n');
        // The title, a blank line, eight entries and the exit.
        ASSERT_EQ(lines.size(), 11);
        EXPECT_TRUE(lines[2].startsWith("\\r1.")) << lines[2].toStdString();
        EXPECT_TRUE(lines[3].startsWith("\\r3.")) << lines[3].toStdString();
    }
}

// A run as line, colour (w d y r), alignment (nothing for the left edge, |
// ending at the middle, > ending where the run before begins), why it is not
// drawn (~ past its run's byte limit, / after 0xFF in its piece, - past the
// cut), and the text.
std::string described(const QList<MenuTextRun>& runs)
{
    std::string out;
    for (const MenuTextRun& run : runs) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(run.line);
        out += "wdyr"[int(run.colour)];
        if (run.rightAligned)
            out += run.fromMiddle ? '|' : '>';
        switch (run.fate) {
        case MenuTextFate::Drawn:
            break;
        case MenuTextFate::PastRunLimit:
            out += '~';
            break;
        case MenuTextFate::PieceEnded:
            out += '/';
            break;
        case MenuTextFate::PastCut:
            out += '-';
            break;
        }
        out += '"' + run.text.toStdString() + '"';
    }
    return out;
}

struct RunsCase {
    const char* name;
    QByteArray text;
    std::string runs;
};

void PrintTo(const RunsCase& c, std::ostream* os) { *os << c.name; }

class MenuTextRuns : public testing::TestWithParam<RunsCase> {};

TEST_P(MenuTextRuns, AreWhatTheClientDraws)
{
    const QByteArray& text = GetParam().text;
    EXPECT_EQ(described(menuTextRuns(text)), GetParam().runs);
}

// 510 bytes in lines of 50, the last of 51, so that no run reaches its
// limit, and the runs the client draws of them.
QByteArray xLines(int lastLine)
{
    return QByteArray(std::string(50, 'x').append(1, '\n').c_str()).repeated(9) + QByteArray(lastLine, 'x');
}
std::string xLinesRuns(int lastLine)
{
    std::string runs;
    for (int line = 0; line < 9; ++line)
        runs += std::to_string(line) + "w\"" + std::string(50, 'x') + "\" ";
    return runs + "9w\"" + std::string(lastLine, 'x');
}
QStringList xLinesRead(const QString& lastLine)
{
    QStringList lines(9, QString(50, u'x'));
    return lines << lastLine;
}
const QByteArray k510 = xLines(51);
const std::string k510Runs = xLinesRuns(51);
const std::string k79a(79, 'a');
const QByteArray k40Zh = QStringLiteral("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ").toUtf8();

QByteArray codes(const char* code, int count)
{
    return QByteArray(code).repeated(count);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MenuTextRuns,
    testing::Values(
        RunsCase{"PlainTextIsWhite", "Меню", R"(0w"Меню")"},
        RunsCase{"ColoursCarryAcrossLineEnds", "\\yA\nB\\rC\\dD\n\n\\wE",
                 R"(0y"A" 1y"B" 1r"C" 1d"D" 3w"E")"},
        RunsCase{"RightAlignedToTheLineEnd", "1.\\RRight\\yer\nnext",
                 R"(0w"1." 0w|"Right" 0y>"er" 1y"next")"},
        RunsCase{"SecondRightAlignStartsAtTheMiddleAgain", "\\Ra\\Rb", R"(0w|"a" 0w|"b")"},
        // Codes are case-sensitive; a doubled backslash is an unknown code.
        RunsCase{"UnknownCodeIsDroppedWithItsCharacter", "a\\qb\\Wc\\\\d\\Жe", R"(0w"a" 0w"b" 0w"c" 0w"d" 0w"�e")"},
        RunsCase{"BackslashSwallowsALineEnd", "a\\\nb", R"(0w"a" 0w"b")"},
        RunsCase{"FinalBackslashIsDropped", "\\ya\\", R"(0y"a")"},
        // 510 bytes and the first of "Ж": the client keeps half a letter.
        RunsCase{"CutInsideACyrillicLetterLeavesItUnseen", k510 + "Жa\\yb\nc",
                 k510Runs + R"(" 9w-"Жa" 9y-"b" 10y-"c")"},
        RunsCase{"CutOnALetterEnd", xLines(50) + "ЖЖ", xLinesRuns(50) + R"(Ж" 9w-"Ж")"},
        // The client's last byte is a backslash, final to it; read on, the
        // cut splits a code.
        RunsCase{"CutSplitsAColourCode", k510 + "\\yZ", k510Runs + R"(" 9y-"Z")"},
        // "\" and the first byte of "Ж" are a code: its second byte is a
        // stray one.
        RunsCase{"CutSplitsABackslashAndALetter", k510 + "\\Жa", k510Runs + R"(" 9w-"�a")"},
        RunsCase{"RunOfExactlyTheLimit", QByteArray(79, 'a') + "\\yb", "0w\"" + k79a + R"(" 0y"b")"},
        RunsCase{"RunOneBytePastTheLimit", QByteArray(80, 'a') + "\\yb", "0w\"" + k79a + R"(" 0w~"a" 0y"b")"},
        // 80 bytes: the limit falls inside the 40th letter, which is not
        // drawn, and the next line is whole.
        RunsCase{"FortyCyrillicLettersLoseTheLast", k40Zh + "\nb",
                 "0w\"" + k40Zh.left(78).toStdString() + R"(" 0w~"Ж" 1w"b")"},
        // formatex has made its "%%" long since: both bytes count.
        RunsCase{"DoubledPercentIsTwoBytesOfTheRun", "50%%" + QByteArray(76, 'x'),
                 "0w\"50%%" + std::string(75, 'x') + R"(" 0w~"x")"},
        RunsCase{"RightAlignedRunPastTheLimit", "1.\\R" + QByteArray(79, 'a') + "bc\\yd",
                 "0w\"1.\" 0w|\"" + k79a + R"(" 0w>~"bc" 0y>"d")"},
        // The rest of the piece is read as the player would have seen it;
        // the client goes on with the next piece in the state before the
        // 0xFF, so the codes it dropped change nothing.
        RunsCase{"FFInTheFirstPiece", "ab\xFF" "cd" + codes("\\w", 85) + "ef" + codes("\\w", 86) + "\ngh",
                 R"(0w"ab" 0w/"cd" 0w"ef" 1w"gh")"},
        RunsCase{"FFInAMiddlePiece", "ab" + codes("\\w", 86) + "\ncd\xFF" "ef" + codes("\\y", 85) + "gh",
                 R"(0w"ab" 1w"cd" 1w/"ef" 1w"gh")"},
        RunsCase{"FFInTheLastPiece", "ab" + codes("\\w", 86) + "\ncd" + codes("\\w", 86) + "\ne\xFF\\yf\ng",
                 R"(0w"ab" 1w"cd" 2w"e" 2y/"f" 3y/"g")"},
        // A piece that starts with 0xFF sends nothing.
        RunsCase{"FFStartsAPiece", "ab" + codes("\\w", 86) + "\n\xFF" "cd",
                 R"(0w"ab" 1w/"cd")"}),
    [](const testing::TestParamInfo<RunsCase>& info) { return std::string(info.param.name); });

// Each stretch as its fate (~ / -), "…" when it continues a drawn line, and
// its runs in brackets, as described() writes runs.
std::string described(const QList<UndrawnStretch>& stretches)
{
    std::string out;
    for (const UndrawnStretch& stretch : stretches) {
        if (!out.empty())
            out += ' ';
        out += stretch.fate == MenuTextFate::PastRunLimit ? '~' : stretch.fate == MenuTextFate::PieceEnded ? '/' : '-';
        if (stretch.continuesADrawnLine)
            out += "…";
        out += '[' + described(stretch.runs) + ']';
    }
    return out;
}

struct StretchesCase {
    const char* name;
    QByteArray text;
    std::string stretches;
};

void PrintTo(const StretchesCase& c, std::ostream* os) { *os << c.name; }

class UndrawnStretchesOf : public testing::TestWithParam<StretchesCase> {};

TEST_P(UndrawnStretchesOf, AreTheRunsNotDrawnLaidOutOnLinesOfTheirOwn)
{
    EXPECT_EQ(described(undrawnStretches(menuTextRuns(GetParam().text))), GetParam().stretches);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UndrawnStretchesOf,
    testing::Values(
        StretchesCase{"NoneWhenAllIsDrawn", "\\yTitle\n\n\\r1.\\wA", ""},
        StretchesCase{"RunEndContinuesItsLine", QByteArray(80, 'a') + "\\yb\nc", R"(~…[0w"a"])"},
        StretchesCase{"CutAtALineEndStartsALineOfItsOwn", k510 + "\nab\\yc\nd",
                      R"(-[10w"ab" 10y"c" 11y"d"])"},
        // The \R text before it is drawn: alone on its line, the run's end
        // stands at the middle.
        StretchesCase{"RightAlignedRunEndStandsAtTheMiddle", "1.\\R" + QByteArray(79, 'a') + "bc\\yd",
                      R"(~…[0w|"bc"])"},
        StretchesCase{"RightAlignedTextPastTheCutKeepsItsOrderAfterItsFirstRun",
                      xLines(49) + "ab\\Rcd\\ye\nf",
                      R"(-…[9w|"cd" 9y>"e" 10y"f"])"},
        // 80 bytes, a line end, "b", 0xFF: the rest of the first piece after
        // it, and the run's end before, are two stretches.
        StretchesCase{"EachFateAStretch", QByteArray(80, 'a') + "\nb\xFF" "cd" + codes("\\w", 45) + "e",
                      R"(~…[0w"a"] /…[1w"cd"])"}),
    [](const testing::TestParamInfo<StretchesCase>& info) { return std::string(info.param.name); });

struct ReadingCase {
    const char* name;
    QByteArray text;
    QStringList seen, unseen;
};

void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

class InGameMenuReadingOf : public testing::TestWithParam<ReadingCase> {};

TEST_P(InGameMenuReadingOf, IsTheLinesLeftToRight)
{
    const QByteArray& text = GetParam().text;
    const InGameMenuReading reading = inGameMenuReading(menuTextRuns(text));
    EXPECT_EQ(reading.seenLines, GetParam().seen);
    EXPECT_EQ(reading.unseenLines, GetParam().unseen);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, InGameMenuReadingOf,
    testing::Values(
        ReadingCase{"BlankLinesKept", "\\yTitle\n\n\\r1.\\wA", {"Title", "", "1.A"}, {}},
        // The client lays each run after \R to the left of the one before;
        // a blank marks where two meet that were not typed side by side.
        ReadingCase{"RightAlignedRunsInScreenOrder", "1.\\R16000$ \\rЖдите 3 раунд",
                    {"1. Ждите 3 раунд 16000$"}, {}},
        ReadingCase{"RightAlignedRunsMeetingAtABlank", "\\Rb\\ra ", {"a b"}, {}},
        // Both \R's runs end at the middle: the wider reads first, whichever
        // the client draws first.
        ReadingCase{"OverlappingRightAlignedRunsWiderFirst", "2.A\\RB\\RC \\rЖдите 1 раунд(ов)",
                    {"2.A Ждите 1 раунд(ов) C (поверх: B)"}, {}},
        ReadingCase{"OverlappingRightAlignedRunsInTheirOrderWhenAsWide", "\\Rab\\Rcd", {"ab (поверх: cd)"}, {}},
        ReadingCase{"RunEndPastItsLimit", QByteArray(80, 'a') + "\\yb\nc",
                    {QString(79, u'a') + u'b', "c"}, {"…a"}},
        ReadingCase{"RestOfAPieceAfterFF", "ab\xFF" "cd\n\n" + QByteArray("\\w").repeated(84) + "e\nf",
                    {"abe", "f"}, {"…cd"}},
        ReadingCase{"CutInsideALine", xLines(49) + "\\yabc\nd", xLinesRead(QString(49, u'x') + u'a'), {"…bc", "d"}},
        ReadingCase{"CutAtALineEnd", k510 + "\nabc", xLinesRead(QString(51, u'x')), {"abc"}}),
    [](const testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

} // namespace
