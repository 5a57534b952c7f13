#pragma once

#include "menu_definition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

// What in a menu will not work in the game as the window shows it. Nothing
// here changes what is generated: the texts go into the plugin as the
// generator writes them, and a warning never stops Create or Save.

struct MenuWarning {
    // Settings: a rule of the plugin's settings, which no field shows.
    enum class Field { Title, Label, Ability, Rounds, Weapon, Settings };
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

// What the plugin and the game make of the title (entry 0) or of entry
// 1..9's label, when they do not show it as typed: a text cut to what a line
// of the 1.8.2 compiler holds, "Пункт 3: подпись длиннее, чем принимает
// компилятор AMX Mod X 1.8.2; в плагин попадут первые 233 знака" (the
// characters of the text the plugin holds), a run the client stops at its byte limit
// before the text ends, "Пункт 3: в игре видны первые 39 букв" (the count
// is of the characters before the first lost one, in the state that loses
// it soonest), and a byte 0xFF, which hides the rest of its 175-byte piece
// of the menu. At most one sentence each, in that order.
QStringList textWarnings(const MenuDefinition& definition, int entry);

// What each entry's two pickers show: a picker may show a text that is no
// entry of its list, and the definition holds an ability or a weapon only
// where the picker has one of its entries selected.
struct PickerTexts {
    std::array<QString, kEntryCount> abilities;
    std::array<QString, kEntryCount> weapons;
};

// Every warning of the definition: the title's, then by entry the label, the
// ability, the round count, the weapon and the rules. A round count too long
// for a line of 1.8.2 (roundCountFits) is told for every entry. A picker showing a
// text that is neither one of its entries nor the prompt (nor blank) puts
// nothing in the plugin, and is told as such. A rule warns where it will never
// let the entry be taken: a round to open from that no map reaches (the game
// starts a round at the earliest 5 seconds after the last one ends, so a year
// on one map holds at most 6307200), told as a Settings warning, or an entry
// with an ability or a weapon that the settings leave out of the menu for its
// empty label, told as a Label one. Health over 255 in an entry of "255hp u
// 255 ap" is told as a Settings warning: the player has it, but the game
// shows it wrapped in a byte, "Пункт 4: здоровье 300 больше 255, игра
// покажет 44". Then the bonuses' (bonusWarnings), as Settings warnings of
// entry 0.
QList<MenuWarning> menuWarnings(const MenuDefinition& definition, const PickerTexts& shown);

// What of the bonuses will not work as set: an amount beyond what the
// plugin writes (HP and armour over 255, which the game's byte of them would
// wrap, are written as 255), a spawn bonus from a round no map reaches (as an
// entry's, above), and a headshot that pays or heals less than the plain kill
// it stands in place of. One short Russian sentence each, naming the bonus.
QStringList bonusWarnings(const PluginSettings& settings);
