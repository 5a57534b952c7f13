#include "golden_definitions.h"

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
