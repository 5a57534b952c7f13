#pragma once

#include "menu_definition.h"
#include "plugin_source_reader.h"

#include <QString>
#include <QStringView>

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every ability with its own label, weapons on four entries, and a label
// with quotes, a dollar and a percent sign.
MenuDefinition everyAbilityDefinition();
// The untouched menu for VIPs holding "t".
MenuDefinition flagTDefinition();
// Every ability's menu, opened from chat with /vipmenu too.
MenuDefinition chatCommandDefinition();
// Rules of when an entry may be taken, each alone: an AWP in entry 5 from
// round 3; respawn in entry 1 once a map; the menu everyone's from 22 to 9;
// five entries, the four without a label left out.
MenuDefinition fromRoundDefinition();
MenuDefinition usesPerMapDefinition();
MenuDefinition freeHoursDefinition();
MenuDefinition emptyEntriesLeftOutDefinition();
// All of them in one menu.
MenuDefinition everyRuleDefinition();
// What a VIP gets beyond the menu, each alone: armour with a helmet and a
// grenade set from round 2, HP 150 from round 1 and $1000 from round 3 at
// each spawn; $300 a kill and $500 a headshot, +10 HP and +15 up to 100;
// the VIP mark on the scoreboard.
MenuDefinition spawnBonusesDefinition();
MenuDefinition killBonusesDefinition();
MenuDefinition scoreboardTagDefinition();
// All of them, armour without a helmet, in a menu with free hours, so that
// everyone gets the bonuses in those hours, and an entry from round 3.
MenuDefinition everyBonusDefinition();
// Money, health and armour, gravity and speed other than the design's,
// beside entries of the design's amounts.
MenuDefinition changedAmountsDefinition();
// An evening's menu: armour with a helmet and grenades at each spawn from
// round 2, $300 a kill and $500 a headshot with +10 and +15 HP up to 100,
// the VIP mark, an entry of 5000$ added and one of an M3.
MenuDefinition bonusesAndAmountsDefinition();
// Every ability's menu with a title and labels of every kind (Latin,
// Cyrillic, escapes, percents, colour codes and quotes, four-byte
// characters, carets) from the longest that fit in one line to the longest
// a text keeps, with rules, free hours and a chat command.
MenuDefinition longTextsDefinition();

// A plugin kept whole in tests/golden/: the file that the writer of `form`
// makes of `definition`, named `name` and ".sma".
struct GoldenCase {
    const char* name;
    MenuDefinition definition;
    PluginSourceForm form;

    QString fileName() const { return QString::fromLatin1(name) + QStringLiteral(".sma"); }
};

// The golden plugins, the one list that the tests of the generator, the
// reader, the compilers and the Pawn machine take their cases from;
// tests/golden/ holds exactly their files (a test checks), and the reader's
// fuzzer starts from that folder.
std::span<const GoldenCase> goldenCases();
// Those of this program's form: the ones the compilers take (the design's
// form starts with a byte-order mark, which they refuse).
std::vector<GoldenCase> goldenCasesOfThisProgram();
// The case of that name, for a test that needs one file in particular.
const GoldenCase& goldenCase(std::string_view name);
// The case's name as a test's: "every_ability" as "EveryAbility".
std::string goldenTestName(const GoldenCase& golden);
void PrintTo(const GoldenCase& golden, std::ostream* os);

// Chat commands the window takes, the longest and the odd characters among
// them.
std::span<const QStringView> validChatCommands();

// For failure messages.
void PrintTo(const PluginSettings& settings, std::ostream* os);
