#pragma once

#include "menu_definition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// What in a menu will not work in the game as the window shows it. Nothing
// here changes what is generated: the texts still go into the plugin as
// typed, and a warning never stops Create or Save.

struct MenuWarning {
    // Settings: a rule of the plugin's settings, which no field shows.
    enum class Field { Title, Label, Rounds, Weapon, Settings };
    // 1..9; 0 for the title.
    int entry;
    Field field;
    // One short Russian sentence, without a final period, that names the
    // entry and says what the game will do.
    QString sentence;
};

// The round count of an entry with an ability, as the 1.10, 1.9 and 1.8.2
// compilers and the game take it, when that is not the number the admin
// sees: anything but decimal digits (with blanks around them) up to
// 2147483647, so a hexadecimal, binary or '_'-separated count is told as the
// figure the game shows. Empty for a count that works as shown. `entry` is 1..9.
QString roundsWarning(int entry, QStringView rounds);

// What the game makes of the title (entry 0) or of entry 1..9's label, when
// it does not show it as typed: a run the client stops at its byte limit
// before the text ends, "Пункт 3: в игре видны первые 39 букв" (the count
// is of the characters before the first lost one, in the state that loses
// it soonest), and a byte 0xFF, which hides the rest of its 175-byte piece
// of the menu. At most one sentence each, in that order.
QStringList textWarnings(const MenuDefinition& definition, int entry);

// Every warning of the definition: the title's, then by entry the label, the
// round count, the weapon and the rules. A rule warns where it will never let
// the entry be taken: a round to open from that no map reaches (the game
// starts a round at the earliest 5 seconds after the last one ends, so a year
// on one map holds at most 6307200), told as a Settings warning, or an entry
// with an ability or a weapon that the settings leave out of the menu for its
// empty label, told as a Label one. `weaponTexts[i]` is what entry i + 1's weapon picker shows; the
// definition holds a weapon only when the picker has one of its entries
// selected, so a text that is neither an entry nor the prompt (nor blank)
// puts no weapon in the plugin.
QList<MenuWarning> menuWarnings(const MenuDefinition& definition, std::span<const QString, kEntryCount> weaponTexts);
