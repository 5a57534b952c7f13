#include "golden_definitions.h"

#include <cctype>
#include <stdexcept>

MenuDefinition everyAbilityDefinition()
{
    MenuDefinition definition;
    definition.title = QStringLiteral("\\yVIP меню сервера");
    const QString weapons[] = {"weapon_ak47", "", "weapon_awp", "weapon_deagle", "", "", "", "weapon_m4a1", ""};
    for (int i = 0; i < kEntryCount; ++i) {
        MenuEntry& entry = definition.entries[i];
        entry.ability = abilityFromPosition(i);
        entry.label = abilityListText(entry.ability).toString();
        entry.rounds = QString::number(i + 1);
        if (!weapons[i].isEmpty())
            entry.weapon = weapons[i];
    }
    definition.entries[1].label = QStringLiteral("Деньги \"16000$\" 100%");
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

std::span<const GoldenCase> goldenCases()
{
    static const GoldenCase cases[] = {
        {"untouched_definition", MenuDefinition(), PluginSourceForm::ThisProgram},
        {"every_ability", everyAbilityDefinition(), PluginSourceForm::ThisProgram},
        // The flag's constant in every access check, and nothing else
        // changed.
        {"flag_t", flagTDefinition(), PluginSourceForm::ThisProgram},
        // Two register lines more, say and say_team, to the handler that ends
        // with PLUGIN_HANDLED.
        {"chat_command", chatCommandDefinition(), PluginSourceForm::ThisProgram},
        // The design's layout, pinned so that its table can be read against
        // the design line by line.
        {"design_every_ability", everyAbilityDefinition(), PluginSourceForm::Design},
    };
    return cases;
}

std::vector<GoldenCase> goldenCasesOfThisProgram()
{
    std::vector<GoldenCase> cases;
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
    throw std::invalid_argument("no golden case is named " + std::string(name));
}

std::string goldenTestName(const GoldenCase& golden)
{
    std::string name;
    bool wordStart = true;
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
    static const QStringView commands[] = {u"/vipmenu", u"!vip", u"/VIP-menu.2", u"vip_menu@#$&*+=?~|<>,[]`",
                                           u"/" "abcdefghijklmnopqrstuvwxyz1234"};
    return commands;
}

void PrintTo(const PluginSettings& settings, std::ostream* os)
{
    *os << "flag " << char(settings.accessFlag) << ", chat command \"" << settings.chatCommand.toStdString() << '"';
}
