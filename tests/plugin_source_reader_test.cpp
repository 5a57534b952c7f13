#include "plugin_source_reader.h"

#include "design_plugin_source.h"
#include "files.h"
#include "golden.h"
#include "golden_definitions.h"
#include "pawn_text.h"
#include "plugin_description.h"
#include "plugin_source_generator.h"
#include "qt_printers.h"
#include "source_file_writer.h"
#include "source_lines.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <random>

// A menu shown as its texts and choices, for failure messages.
void PrintTo(const MenuDefinition& definition, std::ostream* os)
{
    *os << "title " << testing::PrintToString(definition.title);
    for (const MenuEntry& entry : definition.entries) {
        *os << "\n  " << testing::PrintToString(entry.label) << ' ' << abilityPosition(entry.ability) << ' '
            << testing::PrintToString(entry.weapon.value_or("-")) << ' ' << testing::PrintToString(entry.rounds);
    }
    *os << "\n  " << testing::PrintToString(definition.settings);
}



namespace {

QByteArray withLfEnds(QByteArray bytes)
{
    return bytes.replace("\r\n", "\n");
}

// Texts made of what the generator escapes or must keep apart: quotes,
// carets before every kind of character, percent signs, backslashes and the
// menu colour codes, Cyrillic, tabs, comment markers, line breaks, NULs and
// lone surrogates.
class HostileTexts {
public:
    explicit HostileTexts(unsigned seed) : random_(seed) {}

    QString text(int most)
    {
        static const QStringList pieces = {
            "\"", "^", "^^", "^\"", "^%", "%", "%%", "%d", "\\", "\\r", "\\y", "\\w", "\\d", "Ж", "ё",
            "\t", "/*", "*/", "//", "\n", "\r", QString(QChar(0)), QString(QChar(0xD800)), "^x41;", "^65",
            "^n", "^q", " ", "5", "-", "VIP", "$", "'",
        };
        QString text;
        const int count = int(random_() % unsigned(most + 1));
        for (int i = 0; i < count; ++i)
            text += pieces[int(random_() % unsigned(pieces.size()))];
        return text;
    }

    MenuDefinition definition()
    {
        MenuDefinition definition;
        definition.title = text(12);
        for (MenuEntry& entry : definition.entries) {
            entry.label = text(12);
            entry.rounds = text(4);
            entry.ability = abilityFromPosition(int(random_() % (kAbilityCount + 1)) - 1);
            if (random_() % 2)
                entry.weapon = weaponNames()[random_() % weaponNames().size()].toString();
        }
        definition.settings.accessFlag = accessFlags()[random_() % accessFlags().size()].letter;
        if (random_() % 2)
            definition.settings.chatCommand = validChatCommands()[random_() % validChatCommands().size()].toString();
        rules(definition);
        return definition;
    }

    // Rules as the settings dialog gives them, each in a plugin that shows
    // it: an entry left out where its label is empty, hours that differ.
    void rules(MenuDefinition& definition)
    {
        PluginSettings& settings = definition.settings;
        const auto number = [this] {
            static const int numbers[] = {0, 0, 1, 2, 3, 10, 99, 1000, 2147483647};
            return numbers[random_() % std::size(numbers)];
        };
        for (EntrySettings& entry : settings.entries)
            entry = {number(), number()};
        amounts(definition);
        if (random_() % 2) {
            settings.freeHoursFrom = int(random_() % 24);
            settings.freeHoursTo = (settings.freeHoursFrom + 1 + int(random_() % 23)) % 24;
        }
        if (random_() % 2) {
            settings.leaveOutEmptyEntries = true;
            definition.entries[random_() % kEntryCount].label.clear();
        }
        bonuses(settings);
    }

    // Bonuses and the mark as the dialog gives them, each on or off, with
    // amounts from the least to the most of their bounds.
    void bonuses(PluginSettings& settings)
    {
        const auto pick = [this](std::initializer_list<int> values) {
            return *(values.begin() + random_() % values.size());
        };
        const auto round = [&] { return pick({1, 2, 3, 2147483647}); };
        const auto spawn = [&](SpawnBonus& bonus, BonusBounds bounds) {
            if (random_() % 2)
                bonus = {pick({bounds.least, (bounds.least + bounds.most) / 2, bounds.most}), round()};
        };
        spawn(settings.spawnArmor, kArmorBounds);
        if (settings.spawnArmor.amount > 0)
            settings.spawnHelmet = random_() % 2;
        spawn(settings.spawnHealth, kHealthBounds);
        spawn(settings.spawnGrenades, {1, 1});
        spawn(settings.spawnMoney, kMoneyBounds);
        if (random_() % 2) {
            settings.kill.money = pick({0, 1, 300, 999999});
            settings.kill.headshotMoney = pick({1, 500, 999999});
        }
        if (random_() % 2) {
            settings.kill.health = pick({1, 10, 255});
            settings.kill.headshotHealth = pick({0, 15, 255});
            settings.kill.healthCap = pick({1, 100, 255});
        }
        settings.scoreboardTag = random_() % 2;
    }

    // Amounts as the dialog gives them, the ends of their ranges and the
    // design's among them, each of the kinds its entry's ability gives.
    void amounts(MenuDefinition& definition)
    {
        const auto one = [this](std::initializer_list<int> values) {
            return std::data(values)[random_() % values.size()];
        };
        for (int i = 0; i < kEntryCount; ++i) {
            EntrySettings& entry = definition.settings.entries[i];
            switch (definition.entries[i].ability) {
            case Ability::Money:
                entry.money = one({1, 300, 5000, 15999, 16000});
                break;
            case Ability::HealthArmor:
                entry.health = one({1, 100, 255, 256, 1000});
                entry.armor = one({0, 1, 255, 1000});
                break;
            case Ability::GravitySpeed:
                entry.gravityHundredths = one({1, 5, 10, 30, 99, 100});
                entry.speed = one({1, 250, 400, 2000});
                break;
            default:
                break;
            }
        }
    }

private:
    std::mt19937 random_;
};

// Saved, read back and generated again, a plugin is the same file: whatever
// was typed, Create and Save after opening write the bytes that were opened.
TEST(ReadPluginSource, ReadsBackEverySavedPluginToTheSameBytes)
{
    std::vector<MenuDefinition> definitions;
    for (const GoldenCase& golden : goldenCasesOfThisProgram())
        definitions.push_back(golden.definition);
    const std::size_t goldenCount = definitions.size();
    HostileTexts hostile(20);
    for (int i = 0; i < 300; ++i)
        definitions.push_back(hostile.definition());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vip.sma"));
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const SourceBuffer lines = generatePluginSource(definitions[i]);
        // Through the file for the golden menus; the others' bytes are the
        // writer's without the disk's waits.
        QByteArray saved = pluginFileBytes(lines);
        MenuDefinition read;
        if (i < goldenCount) {
            savePluginSource(lines, path);
            ASSERT_EQ(fileContents(path), saved);
            read = readPluginSourceFile(path);
        } else {
            const PluginSourceReading reading = readPluginSource(saved);
            ASSERT_TRUE(reading.definition) << reading.reason.toStdString() << '\n'
                                            << testing::PrintToString(definitions[i]);
            read = *reading.definition;
        }
        ASSERT_EQ(pluginFileBytes(generatePluginSource(read)), saved) << testing::PrintToString(definitions[i]);
        EXPECT_EQ(read.settings, definitions[i].settings);
        // Line ends as git or an upload may leave them.
        const PluginSourceReading lf = readPluginSource(withLfEnds(saved));
        ASSERT_TRUE(lf.definition) << lf.reason.toStdString();
        EXPECT_EQ(*lf.definition, read);
        EXPECT_EQ(lf.form, PluginSourceForm::ThisProgram);
    }
}

// Where a setting changes nothing in the plugin, the plugin holds nothing of
// it, and it reads back as no setting.
TEST(ReadPluginSource, GivesNoSettingThatChangesNothing)
{
    struct Row {
        const char* name;
        std::function<void(PluginSettings&)> change;
    };
    const Row table[] = {
        {"empty entries left out, none empty", [](PluginSettings& s) { s.leaveOutEmptyEntries = true; }},
        {"equal free hours", [](PluginSettings& s) { s.freeHoursFrom = s.freeHoursTo = 5; }},
        {"free hour out of the day", [](PluginSettings& s) { s.freeHoursFrom = 24; }},
        {"negative rules", [](PluginSettings& s) { s.entries[3] = {-3, -1}; }},
        // Entry 2 takes money, 4 gravity and speed, 5 health and armour.
        {"money of an entry of health", [](PluginSettings& s) { s.entries[4].money = 5000; }},
        {"speed of an entry of money", [](PluginSettings& s) { s.entries[1].speed = 250; }},
        {"health of an entry of gravity", [](PluginSettings& s) { s.entries[3].health = 100; }},
        {"money past 16000", [](PluginSettings& s) { s.entries[1].money = 20000; }},
    };
    for (const Row& row : table) {
        MenuDefinition definition = everyAbilityDefinition();
        row.change(definition.settings);
        const SourceBuffer lines = generatePluginSource(definition);
        EXPECT_EQ(lines, generatePluginSource(everyAbilityDefinition())) << row.name;
        const PluginSourceReading reading = readPluginSource(pluginFileBytes(lines));
        ASSERT_TRUE(reading.definition) << row.name << ": " << reading.reason.toStdString();
        EXPECT_EQ(*reading.definition, everyAbilityDefinition()) << row.name;
    }
}

struct DescriptionEdit {
    const char* name;
    std::function<void(PluginDescription&)> edit;
};

void PrintTo(const DescriptionEdit& c, std::ostream* os) { *os << c.name; }

// The section of `plugin` that holds a line starting with `start`, and that
// line.
QString& templateLineStarting(PluginDescription& plugin, QStringView start)
{
    for (PluginSection& section : plugin.sections)
        for (PluginPart& part : section.parts)
            for (QString& line : part.lines)
                if (line.startsWith(start))
                    return line;
    ADD_FAILURE() << "no template line starts with " << start.toString().toStdString();
    static QString none;
    return none;
}

class ReaderFollowsTheDescription : public testing::TestWithParam<DescriptionEdit> {};

// A template line changed, a hole added where there was none, and the reader
// reads the new plugin without a change of its own, whatever was typed.
TEST_P(ReaderFollowsTheDescription, WhenATemplateLineGainsAHole)
{
    PluginDescription changed = thisProgramsPlugin();
    GetParam().edit(changed);

    std::vector<MenuDefinition> definitions{MenuDefinition(), everyAbilityDefinition()};
    HostileTexts hostile(29);
    for (int i = 0; i < 100; ++i)
        definitions.push_back(hostile.definition());
    bool changesAPlugin = false;
    for (const MenuDefinition& definition : definitions) {
        const QStringList lines = fillPlugin(changed, definition);
        changesAPlugin = changesAPlugin || lines != generatePluginSource(definition);
        const PluginLinesReading reading = readPluginLines(changed, lines);
        ASSERT_TRUE(reading.definition) << "line " << reading.difference + 1 << ": "
                                        << lines.value(reading.difference).toStdString() << '\n'
                                        << testing::PrintToString(definition);
        EXPECT_EQ(fillPlugin(changed, *reading.definition), lines);
    }
    EXPECT_TRUE(changesAPlugin);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ReaderFollowsTheDescription,
    testing::Values(
        // The round count's comment also names the label: two texts in one
        // line, the label known only from a later line.
        DescriptionEdit{"RoundsCommentNamesTheLabel",
                        [](PluginDescription& plugin) {
                            templateLineStarting(plugin, u"#define ITEM").replace(QStringLiteral("пункт"), QStringLiteral("пункт «$label$»"));
                        }},
        DescriptionEdit{"ExitLineNamesTheTitle",
                        [](PluginDescription& plugin) {
                            templateLineStarting(plugin, u"show_menu(").append(u" // $title$");
                        }},
        DescriptionEdit{"CaseLineNamesTheFlagAndTheRounds",
                        [](PluginDescription& plugin) {
                            templateLineStarting(plugin, u"case $k$:").append(u" // $flag$ $rounds$");
                        }},
        DescriptionEdit{"WeaponLineNamesTheLabel",
                        [](PluginDescription& plugin) { plugin.weaponLines.front().append(u" // $label$"); }}),
    [](const testing::TestParamInfo<DescriptionEdit>& info) { return std::string(info.param.name); });

// The typed text comes back as typed wherever that is the one text of its
// literal; where two texts make the same literal, the reading is the one
// the game shows.
TEST(ReadPluginSource, GivesTheTextsAsTypedOrAsTheGameShowsThem)
{
    MenuDefinition definition = everyAbilityDefinition();
    definition.title = QStringLiteral("\\yVIP ^ \"меню\" 100%");
    definition.entries[0].label = QStringLiteral("^n^^ 50^% %d\n");
    definition.entries[1].rounds = QStringLiteral("\t- 5 /* 1");
    const PluginSourceReading reading = readPluginSource(pluginFileBytes(generatePluginSource(definition)));
    ASSERT_TRUE(reading.definition) << reading.reason.toStdString();
    MenuDefinition expected = definition;
    expected.entries[0].label = QStringLiteral("^n^ 50% %d^n");
    expected.entries[1].rounds = QStringLiteral("\t- 5 /  1");
    EXPECT_EQ(*reading.definition, expected);
}

struct DesignCase {
    const char* name;
    MenuDefinition definition;
};

void PrintTo(const DesignCase& c, std::ostream* os) { *os << c.name; }

MenuDefinition designTexts()
{
    MenuDefinition definition = everyAbilityDefinition();
    definition.title = QStringLiteral("VIP \"меню\" ^_^ 100%");
    definition.entries[0].label = QStringLiteral("Пункт \"1\"");
    definition.entries[1].label = QStringLiteral("\" : \"\\r2.\\w");
    definition.entries[2].label = QStringLiteral("50% ^q \\y^");
    definition.entries[3].rounds = QStringLiteral(" \"3\"\t");
    definition.entries[4].rounds = QString();
    definition.entries[5].label = QString();
    return definition;
}

class ReadDesignPlugin : public testing::TestWithParam<DesignCase> {};

// A plugin of the design's form gives its texts as they stand there, quotes
// in labels included: the two copies of a label fix where it ends.
TEST_P(ReadDesignPlugin, GivesItsTextsAsTheyStand)
{
    const MenuDefinition& definition = GetParam().definition;
    const QByteArray bytes = designFileBytes(designPluginSource(definition));
    for (const QByteArray& file : {bytes, withLfEnds(bytes)}) {
        const PluginSourceReading reading = readPluginSource(file);
        ASSERT_TRUE(reading.definition) << reading.reason.toStdString();
        EXPECT_EQ(reading.form, PluginSourceForm::Design);
        EXPECT_EQ(*reading.definition, definition);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadDesignPlugin,
                         testing::Values(DesignCase{"Untouched", MenuDefinition()},
                                         DesignCase{"EveryAbility", everyAbilityDefinition()},
                                         DesignCase{"QuotesCaretsPercents", designTexts()},
                                         DesignCase{"FlagT", flagTDefinition()}),
                         [](const testing::TestParamInfo<DesignCase>& info) { return std::string(info.param.name); });

// Whichever weapon of the picker an entry gives, with or without an ability,
// the plugin opens with it again, in either form.
TEST(ReadPluginSource, OpensEveryWeaponOfThePicker)
{
    const auto weapons = weaponNames();
    for (std::size_t w = 0; w < weapons.size(); ++w) {
        MenuDefinition definition;
        MenuEntry& entry = definition.entries[w % kEntryCount];
        entry.weapon = weapons[w].toString();
        entry.ability = abilityFromPosition(int(w % (kAbilityCount + 1)) - 1);
        for (const QByteArray& bytes : {pluginFileBytes(generatePluginSource(definition)),
                                        designFileBytes(designPluginSource(definition))}) {
            const PluginSourceReading reading = readPluginSource(bytes);
            ASSERT_TRUE(reading.definition) << entry.weapon->toStdString() << ": " << reading.reason.toStdString();
            EXPECT_EQ(*reading.definition, definition) << entry.weapon->toStdString();
        }
    }
}

struct LongTextCase {
    const char* name;
    QString unit;
};

void PrintTo(const LongTextCase& c, std::ostream* os) { *os << c.name; }

class ReadLongTexts : public testing::TestWithParam<LongTextCase> {};

// A title and labels of one kind, from one piece short of the most a text
// keeps to far past it, in every ability's entries with the longest rules:
// read back as typed up to the most, past it as the start the plugin holds,
// from the lines the program writes and from the same lines whole, as
// earlier versions wrote them.
TEST_P(ReadLongTexts, GivesWhatThePluginHolds)
{
    const QString& unit = GetParam().unit;
    const qsizetype unitBytes = pluginSourceLineBytes(pawnStringText(unit, PawnLiteral::FormatString)).size();
    const qsizetype kept = thisProgramsPlugin().mostTextBytes / unitBytes;
    for (const qsizetype count : {kept - 1, kept, kept + 1, 1000 + kept}) {
        MenuDefinition definition = everyAbilityDefinition();
        definition.settings.entries[2] = {kMostRuleNumber, kMostRuleNumber};
        definition.settings.freeHoursFrom = 22;
        definition.settings.freeHoursTo = 9;
        MenuDefinition expected = definition;
        definition.title = unit.repeated(count);
        expected.title = unit.repeated(std::min(count, kept));
        for (int i = 0; i < kEntryCount; ++i) {
            definition.entries[i].label = definition.title;
            expected.entries[i].label = expected.title;
        }
        const SourceBuffer lines = generatePluginSource(definition);
        for (const SourceBuffer& file : {lines, joinedLines(lines)}) {
            const PluginSourceReading reading = readPluginSource(pluginFileBytes(file));
            ASSERT_TRUE(reading.definition) << count << ": " << reading.reason.toStdString();
            EXPECT_EQ(*reading.definition, expected) << count << (file.size() == lines.size() ? "" : ", lines whole");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadLongTexts,
                         testing::Values(LongTextCase{"Latin", "x"}, LongTextCase{"Cyrillic", "Ж"},
                                         LongTextCase{"HexEscape", "^x41;"}, LongTextCase{"Percent", "%"},
                                         LongTextCase{"Quote", "\""}, LongTextCase{"ColourCode", "\\y"},
                                         LongTextCase{"FourByteCharacter", "😀"}, LongTextCase{"LoneCaret", "^ "}),
                         [](const testing::TestParamInfo<LongTextCase>& info) { return std::string(info.param.name); });

class ReadGoldenPlugin : public testing::TestWithParam<GoldenCase> {};

// Every golden file, the reader fuzzer's seeds among them, opens as the menu
// it was made of, in its form, with its line ends as written and as git or
// an upload may leave them.
TEST_P(ReadGoldenPlugin, GivesTheDefinitionItWasMadeOf)
{
    const GoldenCase& golden = GetParam();
    const QString path = goldenFilePath(golden.fileName());
    EXPECT_EQ(readPluginSourceFile(path), golden.definition);
    const QByteArray bytes = fileContents(path);
    for (const QByteArray& file : {bytes, withLfEnds(bytes)}) {
        const PluginSourceReading reading = readPluginSource(file);
        ASSERT_TRUE(reading.definition) << reading.reason.toStdString();
        EXPECT_EQ(reading.form, golden.form);
        EXPECT_EQ(*reading.definition, golden.definition);
    }
}

INSTANTIATE_TEST_SUITE_P(Golden, ReadGoldenPlugin, testing::ValuesIn(goldenCases()),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return goldenTestName(info.param); });

// No plugin is refused for its lines: those with the most of them, of
// either form, a chat command's, the free hours' and every rule's lines
// included, read back.
TEST(ReadPluginSource, ReadsThePluginsWithTheMostLines)
{
    for (int a = 0; a < kAbilityCount; ++a) {
        MenuDefinition definition;
        definition.settings.chatCommand = QStringLiteral("/vipmenu");
        definition.settings.freeHoursFrom = 23;
        definition.settings.freeHoursTo = 10;
        for (int i = 0; i < kEntryCount; ++i) {
            definition.entries[i].ability = abilityFromPosition(a);
            definition.entries[i].weapon = weaponNames().back().toString();
            definition.settings.entries[i] = {kMostRuleNumber, kMostRuleNumber};
        }
        for (const QByteArray& bytes : {pluginFileBytes(generatePluginSource(definition)),
                                        designFileBytes(designPluginSource(definition))}) {
            const PluginSourceReading reading = readPluginSource(bytes);
            EXPECT_TRUE(reading.definition) << "ability " << a << ": " << reading.reason.toStdString();
        }
    }
}

// Under AddressSanitizer, which reserves terabytes of address space, no
// limit of it can be set.
#if defined(__SANITIZE_ADDRESS__)
#define VIPMENU_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIPMENU_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(Q_OS_LINUX) && !defined(VIPMENU_ADDRESS_SANITIZER)
// A line of /proc/self/status in bytes, such as "VmSize"; -1 if missing.
long long statusBytes(const char* field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(field) + ':'))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Memory that runs out while a file is read gives the file's name and a
// reason, not the bare "std::bad_alloc": read in a child process whose
// address space ends 64 MB past what it uses, a 36 MB plugin of the
// design's form, which needs
// several times that, is refused so.
TEST(ReadPluginSourceFile, SaysWhenMemoryRunsOut)
{
    MenuDefinition definition = everyAbilityDefinition();
    for (MenuEntry& entry : definition.entries)
        entry.label = QString(1'000'000, u'Ж');
    QTemporaryDir dir;
    const QString path = dir.filePath("vip.sma");
    // The design's form writes texts whole, as this program's does not.
    ASSERT_TRUE(writeFileContents(path, designFileBytes(designPluginSource(definition))));
    ASSERT_GT(QFileInfo(path).size(), 30'000'000);
    const QString expected =
        QStringLiteral("Cannot open file \"%1\". There is not enough memory to read it").arg(fileErrorPath(path));
    // Learnt before the limit, as a window that has read a file has them.
    readPluginSource(pluginFileBytes(generatePluginSource(MenuDefinition())));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const long long used = statusBytes("VmSize");
        const rlimit limit{rlim_t(used + 64'000'000), rlim_t(used + 64'000'000)};
        if (used < 0 || setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(3);
        try {
            readPluginSourceFile(path);
            _exit(4);
        } catch (const PluginSourceError& error) {
            if (error.message() != expected)
                std::fprintf(stderr, "%s\n", error.what());
            _exit(error.message() == expected ? 0 : 5);
        } catch (...) {
            _exit(6);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    // 3: no limit set; 4: read; 5: another message; 6: another exception.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

struct RefusalCase {
    const char* name;
    QByteArray bytes;
    QString reason;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusePluginSource : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusePluginSource, SaysWhy)
{
    const PluginSourceReading reading = readPluginSource(GetParam().bytes);
    EXPECT_FALSE(reading.definition);
    EXPECT_EQ(reading.reason, GetParam().reason);
}

SourceBuffer plugin()
{
    return generatePluginSource(everyAbilityDefinition());
}

// The plugin with the first line that begins with `start` changed by `change`.
QByteArray edited(SourceBuffer lines, const QString& start, const std::function<void(QString&)>& change)
{
    for (QString& line : lines) {
        if (line.startsWith(start)) {
            change(line);
            break;
        }
    }
    return pluginFileBytes(lines);
}

qsizetype lineNumber(const QString& start)
{
    const SourceBuffer lines = plugin();
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(start))
            return i + 1;
    return 0;
}

QString notOurs(const QString& start, const QString& line)
{
    return QStringLiteral("Line %1, \"%2\", is not as this program writes it").arg(lineNumber(start)).arg(line);
}

const QString kLabel2Line = menuEntryLine(plugin(), 2);

// The plugin with `added` after the line `after` lines past the first one
// that begins with `start` (0: right after it), and the refusal that names
// the added line.
RefusalCase lineAdded(const char* name, const QString& start, int after, const QString& added)
{
    SourceBuffer lines = plugin();
    const qsizetype at = lineNumber(start) + after;
    lines.insert(at, added);
    return {name, pluginFileBytes(lines),
            QStringLiteral("Line %1, \"%2\", is not as this program writes it").arg(at + 1).arg(added)};
}

// The golden plugin of long texts with one letter of the label in entry 8's
// open form changed, on a line of its own: the label is read from the whole
// statement, so the refusal names the statement's first line, as it names a
// statement on one line.
RefusalCase brokenLineEdited()
{
    SourceBuffer lines = generatePluginSource(goldenCase("long_texts").definition);
    const qsizetype at = lines.indexOf(QStringLiteral("\"\\r8.\\w") + QString(463, u'y') + QStringLiteral("^n\", blockset[id][8])"));
    const QString start = QStringLiteral("len += formatex(menu[len], charsmax(menu) - len, (blockset[id][8]");
    qsizetype first = at;
    while (first > 0 && !lines[first].startsWith(start))
        --first;
    if (at < 0 || first == 0)
        return {"ABrokenLinesLabelEdited", {}, "entry 8's open form is not a line of its own"};
    lines[at][10] = u'z';
    return {"ABrokenLinesLabelEdited", pluginFileBytes(lines),
            QStringLiteral("Line %1, %2…\", is not as this program writes it").arg(first + 1).arg(u'"' + lines[first].left(80))};
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusePluginSource,
    testing::Values(
        RefusalCase{"Empty", "", "It is empty"},
        RefusalCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF", "It is empty"},
        RefusalCase{"Binary", QByteArray("#include <amxmodx>\r\n\x7F" "ELF\0\x01", 26),
                    "It is not text: line 2 holds a NUL byte"},
        RefusalCase{"NotUtf8", "#include <amxmodx>\r\n#define PLUGIN \"\xCF\xF3\xED\xEA\xF2\"\r\n",
                    "It is not UTF-8 text: line 2 holds bytes that are not"},
        RefusalCase{"CutInsideALine", pluginFileBytes(plugin()).chopped(2),
                    QStringLiteral("It ends inside line %1, without its line end, so it is cut short")
                        .arg(plugin().size())},
        RefusalCase{"CutAtALineEnd", pluginFileBytes(plugin().mid(0, 100)),
                    "It is cut short: the plugin goes on after line 100"},
        RefusalCase{"ALineAdded", pluginFileBytes(plugin() + QStringList{"// mine"}),
                    QStringLiteral("Line %1, \"// mine\", is not as this program writes it").arg(plugin().size() + 1)},
        RefusalCase{"RoundsDefineEdited",
                    edited(plugin(), "#define ITEM3\t", [](QString& line) { line = "#define ITEM3 5"; }),
                    notOurs("#define ITEM3\t", "#define ITEM3 5")},
        RefusalCase{"OneCopyOfALabelEdited",
                    edited(plugin(), kLabel2Line, [](QString& line) { line.replace(line.lastIndexOf("Деньги"), 1, "д"); }),
                    notOurs(kLabel2Line, QString(kLabel2Line).replace(kLabel2Line.lastIndexOf("Деньги"), 1, "д").left(80) + "…")},
        // Broken as the program breaks a line too long, though it fits.
        RefusalCase{"ALineThatFitsBroken",
                    edited(plugin(), kLabel2Line, [](QString& line) { line.replace(") ? \"", ") ?\n\""); }),
                    notOurs(kLabel2Line, kLabel2Line.left(kLabel2Line.indexOf(") ? ") + 3).left(80) + "…")},
        brokenLineEdited(),
        RefusalCase{"QuoteLeftBareInATitle",
                    edited(plugin(), "len = formatex(", [](QString& line) { line.replace("VIP", "V\"P"); }),
                    notOurs("len = formatex(", "len = formatex(menu[len], charsmax(menu) - len,  \"\\yV\"P меню сервера^n^n\");")},
        RefusalCase{"WeaponNotInTheList",
                    edited(plugin(), "give_item( id, \"weapon_ak47", [](QString& line) { line = "give_item( id, \"weapon_ak74\")"; }),
                    notOurs("give_item( id, \"weapon_ak47", "give_item( id, \"weapon_ak74\")")},
        RefusalCase{"AbilityLineEdited",
                    edited(plugin(), "cs_set_user_money", [](QString& line) { line = "cs_set_user_money(id, 15000)"; }),
                    notOurs("cs_set_user_money", "cs_set_user_money(id, 15000)")},
        // A body that goes on past an ability's action lines is that
        // ability's up to there, its closed test in the menu included.
        lineAdded("ALineAddedAfterAnAbilitysActions", "cs_set_user_money(id, 16000)", 0, "set_user_health(id, 100)"),
        lineAdded("ALineAddedAfterRespawnInAnEntryWithAWeapon", "ExecuteHam(Ham_CS_RoundRespawn, id)", 0,
                  "set_user_health(id, 100)"),
        lineAdded("ALineAddedBeforeTheWeapon", "blockset[id][3]=ITEM3", 1, "set_user_health(id, 100)"),
        lineAdded("ALineAddedAfterTheCooldown", "blockset[id][2]=ITEM2", 1, "set_user_health(id, 100)"),
        lineAdded("ALineAddedAfterTheWeapon", "give_item( id, \"weapon_awp\")", 0, "set_user_health(id, 100)"),
        // The closed test tells a Respawn entry, whose action line is then
        // the one not as written.
        RefusalCase{"RespawnLineEdited",
                    edited(plugin(), "ExecuteHam(", [](QString& line) { line = "ExecuteHam(Ham_Spawn, id)"; }),
                    notOurs("ExecuteHam(", "ExecuteHam(Ham_Spawn, id)")},
        RefusalCase{"AccessConstantAmxModXHasNot",
                    edited(plugin(), "if(blockset[id][1]", [](QString& line) { line.replace("ADMIN_LEVEL_G", "ADMIN_LEVEL_X"); }),
                    notOurs("if(blockset[id][1]", "if(blockset[id][1] || !(get_user_flags(id) & ADMIN_LEVEL_X) || is_user_alive(id)…")},
        // Where the chat command's lines stand, after the console command.
        lineAdded("ChatCommandWithABlank", "register_clcmd(\"adminmenu\"", 0,
                  "register_clcmd(\"say /vip menu\",\"AdminMenuCommand\")\t/*Вызов из чата*/"),
        RefusalCase{"AnotherPlugin", "#include <amxmodx>\r\n\r\npublic plugin_init()\r\n{\r\nregister_plugin(\"x\", \"1\", \"y\")\r\n}\r\n",
                    "Line 2, \"\", is not as this program writes it"},
        RefusalCase{"CrOnlyLineEnds", pluginFileBytes(plugin()).replace("\r\n", "\r"),
                    "Line 1 ends in CR alone, a line end this program does not read"},
        RefusalCase{"CrOnlyAfterLfLines", "#include <amxmodx>\n#include <amxmisc>\r#include <cstrike>\r",
                    "Line 2 ends in CR alone, a line end this program does not read"},
        // As many lines as the largest plugin is read as lines; one more is
        // refused before.
        RefusalCase{"AsManyEmptyLinesAsTheLargestPlugin", QByteArray(mostPluginSourceLines(), '\n'),
                    "Line 1, \"\", is not as this program writes it"},
        RefusalCase{"OneLineMoreThanTheLargestPlugin",
                    pluginFileBytes(plugin()) + QByteArray(mostPluginSourceLines() + 1 - plugin().size(), '\n'),
                    QStringLiteral("It has more than %1 lines, more than any plugin this program writes")
                        .arg(mostPluginSourceLines())}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
