/*
 * Builds the menu definitions behind the golden plugins and other tests, each a default
 * MenuDefinition with a few fields set, and holds them in the one table that goldenCases returns.
 * Combined definitions copy entries or settings from the single ones, so changing a single
 * definition also changes the combined golden files. goldenCasesOfThisProgram, goldenCase and
 * goldenTestName filter, look up and name the table's entries. The PrintTo overloads let gtest
 * print a case by its name and settings in full.
 */
#include "golden_definitions.h"

#include <cctype>
#include <stdexcept>

MenuDefinition everyAbilityDefinition()
{
    MenuDefinition definition;
    definition.title = QStringLiteral("\\yVIP меню сервера");
    // One weapon per entry index; an empty string leaves that entry's weapon as the default
    // definition has it, so four entries get one.
    const QString weapons[] = {"weapon_ak47", "", "weapon_awp", "weapon_deagle", "", "", "", "weapon_m4a1", ""};
    for (int i = 0; i < kEntryCount; ++i) {
        MenuEntry& entry = definition.entries[i];
        // Each entry takes its position's ability and that ability's list text as its label, with
        // i + 1 as its rounds, so every cooldown figure differs: entry 1 waits 1 round, entry 8
        // waits 8.
        entry.ability = abilityFromPosition(i);
        entry.label = abilityListText(entry.ability).toString();
        entry.rounds = QString::number(i + 1);
        if (!weapons[i].isEmpty())
            entry.weapon = weapons[i];
    }
    definition.entries[1].label = QStringLiteral("Деньги \"16000$\" 100%");
    // Entry 9 gets "10" in place of the loop's "9", giving one two-digit figure.
    definition.entries[8].rounds = QStringLiteral("10");
    return definition;
}

MenuDefinition flagTDefinition()
{
    MenuDefinition definition;
    definition.settings.accessFlag = u't';
    return definition;
}

MenuDefinition chatCommandDefinition()
{
    MenuDefinition definition = everyAbilityDefinition();
    definition.settings.chatCommand = QStringLiteral("/vipmenu");
    return definition;
}

MenuDefinition fromRoundDefinition()
{
    MenuDefinition definition;
    // entries and settings.entries are indexed alike: index 4 is entry 5 in both, with its label
    // and weapon here and its rule below.
    definition.entries[4].label = QStringLiteral("AWP");
    definition.entries[4].weapon = QStringLiteral("weapon_awp");
    definition.settings.entries[4].fromRound = 3;
    return definition;
}

MenuDefinition usesPerMapDefinition()
{
    MenuDefinition definition;
    // Aggregate order is label, ability, weapon, rounds: a Respawn entry with no weapon and rounds
    // "0".
    definition.entries[0] = {QStringLiteral("Возродиться"), Ability::Respawn, std::nullopt, QStringLiteral("0")};
    definition.settings.entries[0].usesPerMap = 1;
    return definition;
}

MenuDefinition freeHoursDefinition()
{
    MenuDefinition definition;
    definition.settings.freeHoursFrom = 22;
    // From 22 is later than to 9, so the span runs across midnight.
    definition.settings.freeHoursTo = 9;
    return definition;
}

MenuDefinition emptyEntriesLeftOutDefinition()
{
    MenuDefinition definition;
    // Indices 5 to 8 are entries 6 to 9; entries 1 to 5 keep their default labels.
    for (int i = 5; i < kEntryCount; ++i)
        definition.entries[i].label.clear();
    definition.settings.leaveOutEmptyEntries = true;
    return definition;
}

MenuDefinition everyRuleDefinition()
{
    MenuDefinition definition = emptyEntriesLeftOutDefinition();
    // Only entries are copied from the single-rule definitions, not their settings, so each rule
    // is set again below.
    definition.entries[0] = usesPerMapDefinition().entries[0];
    definition.entries[1] = {QStringLiteral("16000$"), Ability::Money, std::nullopt, QStringLiteral("3")};
    definition.entries[4] = fromRoundDefinition().entries[4];
    definition.settings.entries[0].usesPerMap = 1;
    // EntrySettings begins with fromRound, then usesPerMap, the order PrintTo writes them in:
    // entry 2 opens from round 2 and is taken twice a map.
    definition.settings.entries[1] = {2, 2};
    definition.settings.entries[4].fromRound = 3;
    definition.settings.freeHoursFrom = 22;
    definition.settings.freeHoursTo = 9;
    return definition;
}

MenuDefinition spawnBonusesDefinition()
{
    MenuDefinition definition;
    PluginSettings& settings = definition.settings;
    // SpawnBonus holds amount, then fromRound: 100 armour from round 2, one grenade set from round
    // 2, 150 HP from round 1 and $1000 from round 3.
    settings.spawnArmor = {100, 2};
    settings.spawnGrenades = {1, 2};
    settings.spawnHealth = {150, 1};
    settings.spawnMoney = {1000, 3};
    return definition;
}

MenuDefinition killBonusesDefinition()
{
    MenuDefinition definition;
    // KillBonus in order: $300 a kill, $500 a headshot, 10 HP, 15 HP for a headshot, health up to
    // 100.
    definition.settings.kill = {300, 500, 10, 15, 100};
    return definition;
}

MenuDefinition scoreboardTagDefinition()
{
    MenuDefinition definition;
    definition.settings.scoreboardTag = true;
    return definition;
}

MenuDefinition everyBonusDefinition()
{
    // Starts from fromRoundDefinition for its AWP from round 3, then takes each bonus from the
    // definition that sets it alone.
    MenuDefinition definition = fromRoundDefinition();
    PluginSettings& settings = definition.settings;
    settings.spawnArmor = spawnBonusesDefinition().settings.spawnArmor;
    // Only this definition switches the helmet off, so this case alone covers armour without one.
    settings.spawnHelmet = false;
    settings.spawnGrenades = spawnBonusesDefinition().settings.spawnGrenades;
    settings.spawnHealth = spawnBonusesDefinition().settings.spawnHealth;
    settings.spawnMoney = spawnBonusesDefinition().settings.spawnMoney;
    settings.kill = killBonusesDefinition().settings.kill;
    settings.scoreboardTag = true;
    settings.freeHoursFrom = 22;
    settings.freeHoursTo = 9;
    return definition;
}

MenuDefinition changedAmountsDefinition()
{
    MenuDefinition definition;
    // Every entry made here has no weapon and rounds "2", so only label, ability and amounts vary.
    const auto entry = [](const char* label, Ability ability) {
        return MenuEntry{QString::fromUtf8(label), ability, std::nullopt, QStringLiteral("2")};
    };
    definition.entries[0] = entry("5000$", Ability::Money);
    definition.entries[1] = entry("16000$", Ability::Money);
    definition.entries[2] = entry("150 HP и 100 брони", Ability::HealthArmor);
    definition.entries[3] = entry("Гравитация 0.5, скорость 300", Ability::GravitySpeed);
    definition.entries[4] = entry("Гравитация и Скорость", Ability::GravitySpeed);
    definition.entries[5] = entry("Низкая гравитация", Ability::GravitySpeed);
    // Indexed like definition.entries. Entries 2 and 5 keep the default amounts beside the changed
    // ones. gravityHundredths counts hundredths: 50 is 0.5, as entry 4's label reads, and 5 is
    // 0.05.
    EntrySettings* amounts = definition.settings.entries.data();
    amounts[0].money = 5000;
    amounts[2].health = 150;
    amounts[2].armor = 100;
    amounts[3].gravityHundredths = 50;
    amounts[3].speed = 300;
    amounts[5].gravityHundredths = 5;
    return definition;
}

MenuDefinition bonusesAndAmountsDefinition()
{
    MenuDefinition definition;
    definition.entries[0] = {QStringLiteral("+5000$"), Ability::Money, std::nullopt, QStringLiteral("2")};
    definition.settings.entries[0].money = 5000;
    definition.entries[1].label = QStringLiteral("M3");
    definition.entries[1].weapon = QStringLiteral("weapon_m3");
    PluginSettings& settings = definition.settings;
    settings.spawnArmor = {100, 2};
    settings.spawnGrenades = {1, 2};
    settings.kill = {300, 500, 10, 15, 100};
    settings.scoreboardTag = true;
    return definition;
}

MenuDefinition longTextsDefinition()
{
    MenuDefinition definition = everyAbilityDefinition();
    // 462 bytes written, one short of the most a text keeps (463 for the
    // 'y's; 459, 462, 460 and 460 for the others but the short ones, and
    // 462 for the carets, each written "^^").
    definition.title = QString(231, u'Ж');
    // Labels in entry order; the title above is 231 two-byte letters, 462 bytes of UTF-8. The
    // short ones are entries 1, 2 and 7: 150 'x', 75 two-byte letters, and "Пункт 7". The emoji
    // label is 115 four-byte characters, 460 bytes.
    const QString labels[] = {
        QString(150, u'x'),
        QString(75, u'Ж'),
        QStringLiteral("^x41;^n\\y").repeated(51),
        QStringLiteral("100% ").repeated(77),
        QStringLiteral("\\r\"VIP\" ").repeated(46),
        QStringLiteral("😀").repeated(115),
        QStringLiteral("Пункт 7"),
        QString(463, u'y'),
        QStringLiteral("^ ").repeated(154),
    };
    for (int i = 0; i < kEntryCount; ++i)
        definition.entries[i].label = labels[i];
    definition.settings.chatCommand = QStringLiteral("/vipmenu");
    definition.settings.freeHoursFrom = 22;
    definition.settings.freeHoursTo = 9;
    // Small rule numbers, which the Pawn machine's tests play through.
    definition.settings.entries[0] = {3, 2};
    // Entry 6 opens from round 3 with usesPerMap 0; entry 1 above opens from round 3 and is taken
    // twice a map.
    definition.settings.entries[5] = {3, 0};
    return definition;
}

std::span<const GoldenCase> goldenCases()
{
    // A function-local static, built on the first call, so the span returned refers to storage
    // that lasts the whole program. Each name is both the golden file's name before ".sma" and,
    // through goldenTestName, the test's name, so renaming a case means renaming its file in
    // tests/golden/.
    static const GoldenCase cases[] = {
        {"untouched_definition", MenuDefinition(), PluginSourceForm::ThisProgram},
        {"every_ability", everyAbilityDefinition(), PluginSourceForm::ThisProgram},
        // The flag's constant in every access check, and nothing else
        // changed.
        {"flag_t", flagTDefinition(), PluginSourceForm::ThisProgram},
        // Two register lines more, say and say_team, to the handler that ends
        // with PLUGIN_HANDLED.
        {"chat_command", chatCommandDefinition(), PluginSourceForm::ThisProgram},
        // The rules of when an entry may be taken, each alone and all
        // together: code only for the rules the menu has.
        {"from_round", fromRoundDefinition(), PluginSourceForm::ThisProgram},
        {"uses_per_map", usesPerMapDefinition(), PluginSourceForm::ThisProgram},
        {"free_hours", freeHoursDefinition(), PluginSourceForm::ThisProgram},
        {"empty_entries_left_out", emptyEntriesLeftOutDefinition(), PluginSourceForm::ThisProgram},
        {"every_rule", everyRuleDefinition(), PluginSourceForm::ThisProgram},
        // What a VIP gets beyond the menu: a hook and a function for each,
        // the round counter for the spawn bonuses, the money cap where money
        // is paid.
        {"spawn_bonuses", spawnBonusesDefinition(), PluginSourceForm::ThisProgram},
        {"kill_bonuses", killBonusesDefinition(), PluginSourceForm::ThisProgram},
        {"scoreboard_tag", scoreboardTagDefinition(), PluginSourceForm::ThisProgram},
        {"every_bonus", everyBonusDefinition(), PluginSourceForm::ThisProgram},
        // Amounts other than the design's: money added up to the cap, health
        // and armour set, gravity, and speeds each player keeps, the
        // design's among them.
        {"changed_amounts", changedAmountsDefinition(), PluginSourceForm::ThisProgram},
        // Bonuses that pay money beside an entry that adds it: one cap for
        // both.
        {"bonuses_and_amounts", bonusesAndAmountsDefinition(), PluginSourceForm::ThisProgram},
        // Texts too long for one line of 1.8.2: lines broken inside their
        // parentheses, and texts over what a line holds cut.
        {"long_texts", longTextsDefinition(), PluginSourceForm::ThisProgram},
        // The design's layout, pinned so that its table can be read against
        // the design line by line.
        {"design_every_ability", everyAbilityDefinition(), PluginSourceForm::Design},
    };
    return cases;
}

std::vector<GoldenCase> goldenCasesOfThisProgram()
{
    std::vector<GoldenCase> cases;
    // Copies the matching cases in goldenCases order, leaving out the Design form.
    for (const GoldenCase& golden : goldenCases())
        if (golden.form == PluginSourceForm::ThisProgram)
            cases.push_back(golden);
    return cases;
}

const GoldenCase& goldenCase(std::string_view name)
{
    for (const GoldenCase& golden : goldenCases())
        if (golden.name == name)
            return golden;
    // An unknown name throws std::invalid_argument carrying that name.
    throw std::invalid_argument("no golden case is named " + std::string(name));
}

std::string goldenTestName(const GoldenCase& golden)
{
    std::string name;
    bool wordStart = true;
    // Drops each underscore and upper-cases the character after it, and the first one:
    // "from_round" gives "FromRound"; a run of underscores acts as one. The cast to unsigned char
    // keeps std::toupper's argument in its defined range for bytes above 127.
    for (const char* c = golden.name; *c; ++c) {
        if (*c == '_') {
            wordStart = true;
            continue;
        }
        name += wordStart ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
        wordStart = false;
    }
    return name;
}

void PrintTo(const GoldenCase& golden, std::ostream* os)
{
    *os << golden.name;
}

std::span<const QStringView> validChatCommands()
{
    // Adjacent literals join, so the last command is "/" followed by 30 letters and digits, 31
    // characters.
    static const QStringView commands[] = {u"/vipmenu", u"!vip", u"/VIP-menu.2", u"vip_menu@#$&*+=?~|<>,[]`",
                                           u"/" "abcdefghijklmnopqrstuvwxyz1234"};
    return commands;
}

void PrintTo(const PluginSettings& settings, std::ostream* os)
{
    *os << "flag " << char(settings.accessFlag) << ", chat command \"" << settings.chatCommand.toStdString() << '"'
        << ", free hours " << settings.freeHoursFrom << "-" << settings.freeHoursTo
        << (settings.leaveOutEmptyEntries ? ", empty entries left out" : "") << ", rules";
    // Each entry's rules as fromRound/usesPerMap in entry order, so everyRuleDefinition's entry 2
    // prints 2/2.
    for (const EntrySettings& entry : settings.entries)
        *os << ' ' << entry.fromRound << '/' << entry.usesPerMap;
    // Captures the stream pointer by value and serves all four spawn bonuses; the helmet note
    // follows the armour.
    const auto spawn = [os](const char* name, const SpawnBonus& bonus) {
        *os << ", spawn " << name << ' ' << bonus.amount << " from " << bonus.fromRound;
    };
    spawn("armour", settings.spawnArmor);
    *os << (settings.spawnHelmet ? " with helmet" : "");
    spawn("HP", settings.spawnHealth);
    spawn("grenades", settings.spawnGrenades);
    spawn("money", settings.spawnMoney);
    const KillBonus& kill = settings.kill;
    *os << ", kill $" << kill.money << "/$" << kill.headshotMoney << " HP " << kill.health << '/'
        << kill.headshotHealth << " up to " << kill.healthCap << (settings.scoreboardTag ? ", VIP tag" : "");
    *os << ", amounts";
    // Each entry's amounts as money/health/armor/gravityHundredths/speed;
    // changedAmountsDefinition's entry 4 ends in /50/300.
    for (const EntrySettings& entry : settings.entries)
        *os << ' ' << entry.money << '/' << entry.health << '/' << entry.armor << '/' << entry.gravityHundredths
            << '/' << entry.speed;
}
