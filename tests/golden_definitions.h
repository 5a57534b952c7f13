#pragma once

#include "menu_definition.h"

// The definitions whose plugins tests/golden/ holds: untouched_definition.sma
// is MenuDefinition() as it is, every_ability.sma this one.
MenuDefinition everyAbilityDefinition();
