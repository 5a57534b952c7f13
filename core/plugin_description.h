#pragma once

#include "menu_definition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <stdexcept>

// The one description of a plugin the program writes or reads: sections of
// template lines, each fixed text with holes "$name$" where a text of the
// menu stands. Three readers take it: generatePluginSource and
// designPluginSource fill it (fillPlugin), readPluginSource walks it, and the
// in-game model takes the menu's format literals, its buffer and which
// entries are closed to the living from it. So a change to a template line
// changes all three at once. Both forms are made of the same pieces of
// template text (plugin_pieces.h), each written once.

// What a hole stands for. Number, Key and RoundWord follow from the entry's
// position, Tab is a tab; Closed is the entry's closed test (closedTestOf),
// which follows from its ability and the settings; Keys is the menu's key
// mask, which follows from the entries shown (entryIsShown); FromRound,
// UsesPerMap, FreeHoursFrom, FreeHoursTo and the bonuses' holes are the
// settings' numbers, in decimal, but ArmorKind, the cstrike.inc constant of
// the spawn armour's kind; so are Money, Health, Armor and Speed, the entry's
// amounts (amountInRange), Gravity a float's (hundredthsText); the others are
// the menu's texts.
enum class Hole {
    Tab,
    Number,
    Key,
    RoundWord,
    Title,
    Label,
    Rounds,
    Weapon,
    Flag,
    Command,
    Closed,
    Keys,
    FromRound,
    UsesPerMap,
    FreeHoursFrom,
    FreeHoursTo,
    SpawnArmor,
    ArmorKind,
    SpawnArmorRound,
    SpawnHealth,
    SpawnHealthRound,
    SpawnGrenadesRound,
    SpawnMoney,
    SpawnMoneyRound,
    KillMoney,
    HeadshotMoney,
    KillHealth,
    HeadshotHealth,
    KillHealthCap,
    Money,
    Health,
    Armor,
    Gravity,
    Speed,
};
inline constexpr int kHoleCount = 34;

// The values of the ArmorKind hole: the spawn armour with a helmet, and
// without.
inline constexpr QStringView kArmorWithHelmet = u"CS_ARMOR_VESTHELM";
inline constexpr QStringView kArmorWithoutHelmet = u"CS_ARMOR_KEVLAR";

// The name between the dollars.
QStringView holeName(Hole hole);

// The hole as a template line holds it: "$name$".
QString holeInLine(Hole hole);

// The values of a line's holes, as they stand in the line (escaped where
// the form escapes). Views: the caller keeps the texts alive.
class HoleValues {
public:
    HoleValues& set(Hole hole, QStringView value)
    {
        values_[int(hole)] = value;
        return *this;
    }
    std::optional<QStringView> value(Hole hole) const { return values_[int(hole)]; }

private:
    std::array<std::optional<QStringView>, kHoleCount> values_;
};

// Thrown for a template line that names a hole no Hole has, or one the
// caller gave no value: a template and its values cannot drift apart unseen.
class TemplateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A template line cut at its holes: pieces[0], holes[0], pieces[1], ...,
// holes.back(), pieces.back(). Throws TemplateError for an unknown name or
// an unclosed '$'.
struct TemplateLine {
    QStringList pieces;
    QList<Hole> holes;
};
TemplateLine splitTemplateLine(QStringView line);

// The line with every hole's value in place. Throws TemplateError where
// splitTemplateLine does and for a hole without a value. The one way any
// line is filled.
QString fillLine(const QString& line, const HoleValues& values);

// `templ` with the template text `text` in place of every `hole`: the line
// that a hole whose value is template text of its own makes, its holes
// still open.
QString withHoleText(QStringView templ, Hole hole, QStringView text);

// The lines of a raw literal that opens and closes with a line break; those
// two breaks are no lines, so a blank line before the closing delimiter is an
// empty line. Templates written so look like their output.
QStringList templateLines(QStringView text);

// Whether a part of the plugin, or a closed test, is in the plugin of the
// menu: for entry `entry` (0..8) in a section of each entry, and with -1 in
// a section of the whole plugin.
using PluginCondition = bool (*)(const MenuDefinition& definition, int entry);

// Lines that stand in the plugin together, or not at all.
struct PluginPart {
    QStringList lines;
    // In a PerEntry section: the entry's body stands before lines[bodyAt]:
    // the ability's actions (actionsOf) and the cooldownLines when it has one, then
    // the weaponLines when it has a weapon. -1: no body.
    qsizetype bodyAt = -1;
    // Null: always there. A part with a condition has no body: the reader
    // takes it whole or not at all.
    PluginCondition when = nullptr;
    // For a part that tells a setting by being there, without a hole: what
    // the reader sets when it takes the part.
    void (*shows)(PluginSettings& settings) = nullptr;
};

struct PluginSection {
    enum class Repeat {
        Once,
        // Once per entry, 1 to 9, with the entry's Number, Key and RoundWord:
        // entry 1's parts in turn, then entry 2's, and so on.
        PerEntry,
    };
    Repeat repeat = Repeat::Once;
    QList<PluginPart> parts;
};

// A Pawn condition under which an entry is closed to the player, in
// adminmenu()'s line of the entry and its case in the handler: the value of
// the Closed hole, with Number and Flag holes.
struct ClosedTest {
    QString text;
    // The entries it is for; null: every entry.
    PluginCondition when = nullptr;
    // It closes the entry to every living player (a Respawn entry's).
    bool closedToTheLiving = false;
};

// The template lines that grant an ability in an entry's body, with holes
// for the entry's amounts.
struct AbilityActions {
    Ability ability = Ability::AbilityNone;
    QStringList lines;
    // The entries they are for; null: every entry with the ability.
    PluginCondition when = nullptr;
};

// The cells of this program's adminmenu() buffer.
inline constexpr int kMenuBufferCells = 1024;

// The format literals of adminmenu()'s formatex calls, between the quotes:
// Title, Number, Label, RoundWord and FromRound holes. A closed entry shows
// its rounds left at the %d; one that opens from a later round, or that the
// player has taken as often as a map allows, says so instead.
struct MenuFormats {
    QString title;
    QString entry;
    QString unavailableEntry;
    QString fromRoundEntry;
    QString takenEntry;
    QString exit;
};

// The longest source line, in UTF-8 bytes without its line end, that the
// 1.8.2 compiler reads whole: it reads 510 bytes at a time into its line of
// 511 (fgets), the CR LF that ends each saved line among them where it runs
// on Linux, and stops with error 075 at a line it did not read to its end,
// or past 511 bytes loops for ever; 1.9 and 1.10 read 4095. A line continued
// with a '\\' counts whole, so only a line break inside an expression
// shortens one.
inline constexpr int kLongestPawnLine = 508;

struct PluginDescription {
    QList<PluginSection> sections;
    // An entry's actions are the first of these for its ability that are
    // for it.
    QList<AbilityActions> actions;
    QStringList cooldownLines;
    QStringList weaponLines;
    // Escaped: texts made into literals by pawnStringText, the round count
    // kept from running into other lines; Verbatim: every text as it stands.
    enum class Texts { Escaped, Verbatim };
    Texts texts = Texts::Escaped;
    // Empty where no model reads them.
    MenuFormats formats;
    // adminmenu()'s `static menu[...]`.
    int menuBufferCells = kMenuBufferCells;
    // An entry's closed test is the first of these that is for it.
    QList<ClosedTest> closedTests;
    // Whether the entry has a line in the menu and a key in the mask; null:
    // every entry has.
    PluginCondition entryShown = nullptr;
    // The most UTF-8 bytes of a filled line (fittedLines); 0: lines stand as
    // they are filled.
    int longestLine = 0;
    // The most UTF-8 bytes of a title's, label's or weapon's written text, cut at a
    // whole piece (pawnLiteralCut) so that the literal holding it fits in
    // longestLine; 0: no bound. Measured on the description's own lines.
    qsizetype mostTextBytes = 0;
};

// `line` as lines of at most `longest` UTF-8 bytes each, with the same
// meaning: a line that fits stays whole; a longer one is broken at spaces
// that follow a '?', a ':' or a ',' inside parentheses and outside string
// and character literals and comments, where Pawn reads the expression on
// into the next line. Each of its lines takes as much as fits, the space
// where it breaks is dropped, and a break point stands on a line of its own
// only when nothing after it fits. A line comment that does not fit goes on
// a line of its own, the blanks before it and all. A line that begins with
// '#' is a directive, which a line break would end, so only its comment
// moves. Where no break makes a line fit, the line is as long as it must be.
QStringList fittedLines(QStringView line, int longest);

// The inverse: the lines read as they were before fittedLines broke them. A
// line that ends on such a break point is joined to the next by a space, and
// a line that is a comment, blanks and "//" first, is joined to the one
// before as it stands. Lines a generator never broke may be joined too: only
// comparing with the plugin generated again tells. Linear in the lines'
// size, however many are joined.
QStringList joinedLines(const QStringList& lines);

// The closed test of entry `entry` (0..8) of the menu.
const ClosedTest& closedTestOf(const PluginDescription& description, const MenuDefinition& definition, int entry);

// The action lines of entry `entry` (0..8): empty for no ability.
const QStringList& actionsOf(const PluginDescription& description, const MenuDefinition& definition, int entry);

// Whether entry `entry` (0..8) is closed to every living player.
bool closedToTheLiving(const PluginDescription& description, const MenuDefinition& definition, int entry);

// Whether entry `entry` (0..8) has a line in the menu and a key.
bool entryIsShown(const PluginDescription& description, const MenuDefinition& definition, int entry);

// This program's plugin, generatePluginSource's.
const PluginDescription& thisProgramsPlugin();

// "раунд" after the first entry's figure, "раунд(ов)" after the others'.
QStringView menuRoundWord(int entryIndex);

// Entry numbers 1 to 9 and keys 0 to 8 as they stand in the lines.
QStringView entryDigit(int value);

// The text of the Keys hole: the bits of the keys shown, "(1<<0)|...", and
// that of the exit key, (1<<9). `shown[i]` is entry i + 1's.
QString keysMenuText(const std::array<bool, kEntryCount>& shown);
// The entries a Keys text shows; nothing when it is not one keysMenuText
// writes.
std::optional<std::array<bool, kEntryCount>> keysMenuEntries(QStringView text);

// Whether the lines of the round count `rounds`, a directive that no line
// break continues, fit in the description's longestLine once fitted. Code,
// the count is never cut: one that does not fit is too long for 1.8.2 in
// any form.
bool roundCountFits(const PluginDescription& description, QStringView rounds);

// The description filled with the menu: its lines in order. A chat command
// that chatCommandRefusal refuses is left out, and so are rules whose
// numbers are 0 or less and free hours that hasFreeHours does not take, so
// whatever the definition holds, the plugin compiles.
QStringList fillPlugin(const PluginDescription& description, const MenuDefinition& definition);

// The hole of an amount's text in the action lines, and back; amountOfHole
// takes only the holes of amounts.
Hole holeOfAmount(Amount amount);
Amount amountOfHole(Hole hole);
// The text of the amount's hole: the value moved into its range, in
// decimal, a gravity as hundredthsText writes it.
QString amountText(Amount amount, int value);

// How the description's form writes the texts into holes, and reads them
// back: nothing when no text is written so.
QString writtenHole(const PluginDescription& description, Hole hole, QStringView typed);
std::optional<QString> typedHole(const PluginDescription& description, Hole hole, QStringView written);
