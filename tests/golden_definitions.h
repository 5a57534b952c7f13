#pragma once

#include "menu_definition.h"

#include <QStringView>

#include <ostream>
#include <span>

// The definitions whose plugins tests/golden/ holds: untouched_definition.sma
// is MenuDefinition() as it is, every_ability.sma this one.
MenuDefinition everyAbilityDefinition();

// flag_t.sma: the untouched menu for VIPs holding "t". chat_command.sma:
// every ability's menu, opened from chat with /vipmenu too.
MenuDefinition flagTDefinition();
MenuDefinition chatCommandDefinition();

// Chat commands the window takes, the longest and the odd characters among
// them.
std::span<const QStringView> validChatCommands();

// For failure messages.
void PrintTo(const PluginSettings& settings, std::ostream* os);
