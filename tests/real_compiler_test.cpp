// Generated plugins through the AMX Mod X compilers our users have. Runs when
// the environment names them (see amxx_toolchain.h and the README).

#include "amxx_toolchain.h"
#include "golden_definitions.h"
#include "menu_definition.h"
#include "pawn_text.h"
#include "plugin_description.h"
#include "plugin_source_generator.h"
#include "source_file_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

namespace {

// 1.8.2 reads a line 510 bytes at a time, its CR LF among them on Linux,
// and refuses a line it did not read to its end (error 075), or hangs on a
// longer one; 1.9 and 1.10 accept up to 4095.
constexpr qsizetype kLongestLine = 508;

struct HostileText {
    const char* name;
    QString text;
};

// Texts that once broke a plugin, or could: every escape, known or not, in
// the places the compiler reads them, and what formatex or the menu makes of
// quotes, percents and colour codes.
const std::vector<HostileText>& hostileTexts()
{
    static const std::vector<HostileText> texts = {
        {"Smiley", "VIP ^_^"},
        {"KnownEscapes", "^n ^\" ^^ ^' ^t ^a^b^e^f^r^v"},
        {"CodeEscapes", "^x41; ^65 ^x ^0; ^255"},
        {"UnknownEscapes", "^q ^  ^$ ^ё ^\\ ^N ^# ^_ ^/"},
        {"CaretBeforeTab", "^\t"},
        {"CaretPercent", "50^% ^%d ^%s"},
        {"CaretEndingCyrillic", "конец^"},
        {"LoneCaret", "^"},
        {"RunOfCarets", "^^^^^"},
        {"CaretBeforeLineBreaks", "a^\nb^\r\nc^"},
        {"Nul", QStringLiteral("VIP\0Menu\0")},
        {"CaretBeforeNul", QStringLiteral("^\0n")},
        {"Quotes", "\"VIP\" \"\"\" say \"hi\""},
        {"Percent", "100% 5%"},
        {"PercentD", "%d раунд %i%%"},
        {"PercentS", "%s %s%s %c %n %L"},
        {"ColourCodes", "\\rVIP \\yменю \\wдля \\dвас \\R\\"},
        {"Cyrillic", "Бесплатное оружие и здоровье ёЁ"},
        {"NonLatin", "中文 日本語 한국어 العربية עברית Ελληνικά ქართ"},
        {"Emoji", "VIP 😀🔥 👍🏽"},
        {"LineBreaks", "a\r\nb\nc\r"},
        {"ControlCharacters", "\x01\x02\x07\x08\t\x0b\x0c\x1b\x1f\x7f"},
        {"LoneSurrogates", QString(QChar(0xD800)) + QChar(u'x') + QChar(0xDC00)},
        {"CommentMarks", "/* // */ /*"},
        {"NamesOfThePlugin", "PLUGIN ITEM1 KEYSMENU len menu id"},
        {"Punctuation", "{ } ( ) ; , [ ] ' # @ ` ~ | & $"},
        {"Directive", "#include <amxmodx>"},
        {"Empty", ""},
        {"Spaces", "   "},
    };
    return texts;
}

const QString kRoundCounts[] = {"0", "1", "10", "99", "100"};

struct Plugin {
    QString name;
    MenuDefinition definition;
};

// Two texts, the first in the title and the odd entries' labels, the second
// in the even ones; every ability once, the weapons in turn and a few entries
// without one, round counts in turn: `turn` moves them along so that the
// table as a whole gives every weapon.
MenuDefinition hostileDefinition(const QString& first, const QString& second, int turn)
{
    const auto weapons = weaponNames();
    MenuDefinition definition;
    definition.title = first;
    for (int i = 0; i < kEntryCount; ++i) {
        MenuEntry& entry = definition.entries[i];
        const int at = turn * kEntryCount + i;
        entry.label = i % 2 == 0 ? first : second;
        entry.ability = abilityFromPosition((turn + i) % kAbilityCount);
        if ((turn + i) % 4 != 3)
            entry.weapon = weapons[at % weapons.size()].toString();
        entry.rounds = kRoundCounts[at % std::size(kRoundCounts)];
    }
    return definition;
}

// Titles and labels of up to four hostile texts and plain words, within
// kRandomTextBytes; any ability or none; any weapon or none.
MenuDefinition randomDefinition(std::mt19937& random)
{
    // Past what one line holds of a label, so that some lines break and
    // some texts are cut.
    constexpr qsizetype kRandomTextBytes = 600;
    const auto pick = [&random](std::size_t count) { return std::size_t(random() % count); };
    const auto text = [&] {
        static const QString words[] = {"VIP", "Пункт", " ", "123", "\\y"};
        QString result;
        for (std::size_t n = pick(5); n > 0; --n) {
            const QString& piece =
                pick(3) == 0 ? words[pick(std::size(words))] : hostileTexts()[pick(hostileTexts().size())].text;
            if ((result + piece).toUtf8().size() <= kRandomTextBytes)
                result += piece;
        }
        return result;
    };
    const auto weapons = weaponNames();
    MenuDefinition definition;
    definition.title = text();
    for (MenuEntry& entry : definition.entries) {
        entry.label = text();
        entry.ability = abilityFromPosition(int(pick(kAbilityCount + 1)) - 1);
        if (pick(3) != 0)
            entry.weapon = weapons[pick(weapons.size())].toString();
        entry.rounds = kRoundCounts[pick(std::size(kRoundCounts))];
    }
    definition.settings.accessFlag = accessFlags()[pick(accessFlags().size())].letter;
    if (pick(2) == 0)
        definition.settings.chatCommand = validChatCommands()[pick(validChatCommands().size())].toString();
    // Rules on some entries, the largest numbers among them, free hours in
    // either order, and entries left out.
    static const int ruleNumbers[] = {0, 1, 3, 100, kMostRuleNumber};
    for (EntrySettings& rules : definition.settings.entries) {
        if (pick(3) == 0)
            rules = {ruleNumbers[pick(std::size(ruleNumbers))], ruleNumbers[pick(std::size(ruleNumbers))]};
    }
    // Amounts at the ends of their ranges and past them, on some entries.
    static const int amounts[] = {-1, 0, 1, 5, 30, 100, 255, 256, 400, 2000, 5000, 16000, 16001, kMostRuleNumber};
    for (EntrySettings& entry : definition.settings.entries) {
        if (pick(3) == 0) {
            entry.money = amounts[pick(std::size(amounts))];
            entry.health = amounts[pick(std::size(amounts))];
            entry.armor = amounts[pick(std::size(amounts))];
            entry.gravityHundredths = amounts[pick(std::size(amounts))];
            entry.speed = amounts[pick(std::size(amounts))];
        }
    }
    if (pick(2) == 0) {
        definition.settings.freeHoursFrom = int(pick(24));
        definition.settings.freeHoursTo = int(pick(24));
    }
    definition.settings.leaveOutEmptyEntries = pick(2) == 0;
    return definition;
}

std::vector<Plugin> pluginsToCompile()
{
    std::vector<Plugin> plugins;
    for (const GoldenCase& golden : goldenCasesOfThisProgram())
        plugins.push_back({QStringLiteral("golden_") + QString::fromLatin1(golden.name), golden.definition});
    // Every flag the window offers, and every odd chat command, in a plugin
    // of its own each but for the first.
    for (std::size_t i = 0; i < accessFlags().size(); ++i) {
        MenuDefinition definition;
        definition.settings.accessFlag = accessFlags()[i].letter;
        if (i < validChatCommands().size())
            definition.settings.chatCommand = validChatCommands()[i].toString();
        plugins.push_back({QStringLiteral("settings_%1").arg(QChar(accessFlags()[i].letter)), definition});
    }
    // Two texts a plugin halve the compile time; the compilers' messages name
    // the line, which shows the text.
    const std::vector<HostileText>& texts = hostileTexts();
    for (std::size_t i = 0; i < texts.size(); i += 2) {
        const HostileText& first = texts[i];
        const HostileText& second = texts[std::min(i + 1, texts.size() - 1)];
        plugins.push_back({QStringLiteral("hostile_%1_%2").arg(first.name, second.name),
                           hostileDefinition(first.text, second.text, int(i / 2))});
    }
    // Each kind of text at and around the two bounds: where an entry line,
    // which holds its label twice, first breaks, and where a text is cut.
    // The title takes the longest.
    const struct {
        const char* name;
        QString unit;
    } kinds[] = {
        {"Latin", "x"},        {"Cyrillic", "Ж"},    {"Escapes", "^x41;^n"}, {"Percent", "%"},
        {"ColourCodes", "\\y"}, {"Quotes", "\""},   {"Emoji", "😀"},        {"Carets", "^"},
        // A backslash before a quote's escape, so that a cut after the
        // backslash and the caret would leave the closing quote escaped.
        {"ColourCodeBeforeQuote", "x\\\""},
    };
    const qsizetype most = thisProgramsPlugin().mostTextBytes;
    const qsizetype targets[] = {144, 146, 148, most - 2, most - 1, most, most + 1, most + 4, 5000};
    for (const auto& kind : kinds) {
        MenuDefinition definition;
        const qsizetype unitBytes =
            pluginSourceLineBytes(pawnStringText(kind.unit, PawnLiteral::FormatString)).size();
        definition.title = kind.unit.repeated(most / unitBytes + 1);
        for (int i = 0; i < kEntryCount; ++i) {
            MenuEntry& entry = definition.entries[i];
            entry.label = kind.unit.repeated((targets[i] + unitBytes - 1) / unitBytes);
            entry.ability = abilityFromPosition(i);
        }
        definition.settings.entries[3] = {kMostRuleNumber, 0};
        definition.settings.entries[8] = {0, 1};
        definition.settings.freeHoursFrom = 22;
        definition.settings.freeHoursTo = 9;
        plugins.push_back({QStringLiteral("long_%1").arg(QString::fromLatin1(kind.name)), definition});
    }
    std::mt19937 random(20261216);
    for (int n = 1; n <= 30; ++n)
        plugins.push_back({QStringLiteral("random_%1").arg(n, 2, 10, QChar(u'0')), randomDefinition(random)});
    return plugins;
}

// The compiler's messages, each followed by the source line it names (the
// last one of a statement it names as "(64 -- 65)").
QString messagesWithLines(const QString& messages, const QString& fileName, const SourceBuffer& lines)
{
    static const QRegularExpression named(QStringLiteral(R"(\((?:\d+ -- )?(\d+)\) : )"));
    QString result;
    for (const QString& message : messages.split(u'\n')) {
        result += message + u'\n';
        const QRegularExpressionMatch match = named.match(message);
        const qsizetype number = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        if (message.startsWith(fileName) && number >= 1 && number <= lines.size())
            result += QStringLiteral("    line %1: %2\n").arg(number).arg(lines[number - 1]);
    }
    return result;
}

// Each plugin built from the golden, hostile and seeded random definitions is
// saved as a user would save it and compiled by 1.10, 1.9 and 1.8.2 with no
// error and no warning.
TEST(RealCompiler, GeneratedPluginsCompile)
{
    const std::optional<AmxxToolchain> toolchain = amxxToolchainForTest();
    if (!toolchain)
        return;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<Plugin> plugins = pluginsToCompile();
    QSet<QString> weaponsGiven;
    for (const Plugin& plugin : plugins)
        for (const MenuEntry& entry : plugin.definition.entries)
            if (entry.weapon)
                weaponsGiven.insert(*entry.weapon);
    for (QStringView weapon : weaponNames())
        EXPECT_TRUE(weaponsGiven.contains(weapon.toString())) << "no plugin gives " << weapon.toString().toStdString();
    std::vector<SourceBuffer> sources;
    QStringList paths;
    for (const Plugin& plugin : plugins) {
        sources.push_back(generatePluginSource(plugin.definition));
        for (const QString& line : sources.back())
            ASSERT_LE(pluginSourceLineBytes(line).size(), kLongestLine)
                << plugin.name.toStdString() << ": a hostile text is too long for 1.8.2: " << line.toStdString();
        paths.append(dir.filePath(plugin.name + QStringLiteral(".sma")));
        savePluginSource(sources.back(), paths.back());
    }

    const std::vector<AmxxCompileResult> results =
        compileWithAllVersions(*toolchain, paths, std::max(2, QThread::idealThreadCount()));
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        const QString fileName = plugins[i].name + QStringLiteral(".sma");
        EXPECT_TRUE(results[i].passed) << fileName.toStdString() << " does not compile cleanly:\n"
                                       << messagesWithLines(results[i].messages, fileName, sources[i]).toStdString();
    }
}

// The constants by which each version's includes number the weapons the
// game gives, CSW_P228 (1) to CSW_P90 (30), as entity names: "weapon_" and
// the constant's name in lower case. A number may have two (CSW_GALI and
// CSW_GALIL).
QMap<int, QStringList> amxxWeaponEntities(const QString& includeDir)
{
    static const QRegularExpression define(QStringLiteral(R"(^#define\s+CSW_(\w+)\s+(\d+)\b)"),
                                           QRegularExpression::MultilineOption);
    QMap<int, QStringList> entities;
    for (const char* name : {"amxconst.inc", "cstrike_const.inc"}) {
        QFile include(QDir(includeDir).filePath(QString::fromLatin1(name)));
        if (!include.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(include.readAll());
        for (const QRegularExpressionMatch& match : define.globalMatch(text)) {
            const int number = match.captured(2).toInt();
            if (number >= 1 && number <= 30)
                entities[number].append(QStringLiteral("weapon_") + match.captured(1).toLower());
        }
    }
    return entities;
}

// The weapon picker holds every weapon AMX Mod X numbers, by the entity name
// give_item takes, and nothing else but the shield, which AMX Mod X numbers
// apart (CSW_SHIELDGUN, 99, from 1.9 on).
TEST(RealCompiler, WeaponPickerHoldsEveryWeaponAmxModXNumbers)
{
    const std::optional<AmxxToolchain> toolchain = amxxToolchainForTest();
    if (!toolchain)
        return;

    // CSW_GLOCK the game does not use (its Glock is weapon_glock18); a
    // weapon_c4 given by give_item cannot be planted (core/menu_definition.cpp).
    const QStringList leftOut = {QStringLiteral("weapon_glock"), QStringLiteral("weapon_c4")};
    QStringList picker;
    for (QStringView weapon : weaponNames())
        picker.append(weapon.toString());
    for (const char* version : {"1.10", "1.9", "1.8.2"}) {
        SCOPED_TRACE(version);
        const QMap<int, QStringList> numbered =
            amxxWeaponEntities(QDir(toolchain->buildDir).filePath(QStringLiteral("%1/include").arg(version)));
        ASSERT_FALSE(numbered.isEmpty()) << "no CSW_ constants in the includes";
        QStringList known{QStringLiteral("weapon_shield")};
        for (auto it = numbered.begin(); it != numbered.end(); ++it) {
            known += it.value();
            const auto in = [](const QStringList& list) { return [&list](const QString& e) { return list.contains(e); }; };
            const bool offered = std::any_of(it->begin(), it->end(), in(picker));
            const bool skipped = std::all_of(it->begin(), it->end(), in(leftOut));
            EXPECT_TRUE(offered || skipped) << "CSW " << it.key() << " (" << it->join(u' ').toStdString()
                                            << ") is not in the picker";
        }
        for (const QString& weapon : picker)
            EXPECT_TRUE(known.contains(weapon)) << weapon.toStdString() << " is no weapon of AMX Mod X's";
    }
}

} // namespace
