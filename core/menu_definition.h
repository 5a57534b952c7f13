#pragma once

#include "plugin_settings.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <span>

// The in-game VIP menu as the admin composes it. A definition is built from
// the window's fields for one generation and then dropped; it is never stored.

// The ability picker's list position: AbilityNone is "nothing selected" (-1),
// the others follow the picker's list order 0..8.
enum class Ability : int {
    AbilityNone = -1,
    Respawn = 0,
    Money,
    Grenades,
    GravitySpeed,
    HealthArmor,
    Glow,
    Noclip,
    GodMode,
    SilentSteps,
};

inline constexpr int kAbilityCount = 9;

// Any position outside 0..8 (the picker reports -1 for "nothing selected")
// is AbilityNone.
Ability abilityFromPosition(int position);
int abilityPosition(Ability ability);

// The text the picker shows for the ability; empty for AbilityNone.
QStringView abilityListText(Ability ability);

// The Pawn lines that grant the ability inside the entry's menu branch, in
// order, with the design's amounts; empty for AbilityNone.
QStringList abilityActionLines(Ability ability);
// The same lines as template lines (plugin_description.h), with the holes
// $health$, $armor$, $gravity$ (a float's text) and $speed$ (a whole
// number's) where the entry's amounts stand.
QStringList abilityActionTemplate(Ability ability);

// The picker's items, in list order.
QStringList abilityListTexts();

// Game entity names, emitted unchanged; the weapon picker's items in order.
// No name begins with another, letter case ignored, so that in the picker,
// which selects the entry its text spells, a name cut short selects none.
std::span<const QStringView> weaponNames();
QStringList weaponListTexts();

// Both pickers show this while nothing is selected.
inline constexpr QStringView kPickerPrompt = u"Выберите";

// Whether a label shows nothing in the game: empty, or of NULs alone, which
// no Pawn literal can hold. An entry with such a label is left out of the
// menu where the settings say so.
bool isEmptyLabel(QStringView label);

struct MenuEntry {
    QString label;
    Ability ability = Ability::AbilityNone;
    // Present exactly when the weapon picker has a list entry selected.
    std::optional<QString> weapon;
    // Taken as shown in the round field: not necessarily a number, maybe empty.
    QString rounds = QStringLiteral("0");

    bool operator==(const MenuEntry&) const = default;
};

struct MenuDefinition {
    QString title = QStringLiteral("Название випменю");
    // Entry n (1..9) is entries[n - 1]: its number is its position.
    std::array<MenuEntry, kEntryCount> entries = freshEntries();
    PluginSettings settings;

    // Labels "Пункт 1" .. "Пункт 9", nothing else chosen.
    static std::array<MenuEntry, kEntryCount> freshEntries();

    bool operator==(const MenuDefinition&) const = default;
};

// The labels of a menu's entries, entry n's at n - 1.
using EntryLabels = std::array<QString, kEntryCount>;
EntryLabels entryLabels(const MenuDefinition& definition);

// The abilities of a menu's entries, entry n's at n - 1.
using EntryAbilities = std::array<Ability, kEntryCount>;
EntryAbilities entryAbilities(const MenuDefinition& definition);
// Every entry AbilityNone.
EntryAbilities noEntryAbilities();

// The kinds of amount `ability` gives, in the order the settings dialog
// shows them: none for an ability without an amount.
std::span<const Amount> abilityAmounts(Ability ability);

// Whether entry `entry` (0..8) gives an amount of its ability other than the
// design's, as the plugin writes it (amountInRange).
bool hasOwnAmounts(const MenuDefinition& definition, int entry);
