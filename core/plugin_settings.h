#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <span>

// Who may open the menu, how and when, beyond the menu's own texts: the
// users.ini flag every access check tests, a chat word that opens the menu as
// the console command adminmenu does, hours in which the menu is everyone's,
// whether entries without a label are left out, when each entry may be
// taken, and what a holder of the flag gets beyond the menu: bonuses at his
// spawns and for his kills, and the VIP mark on the scoreboard.

// The menu's entries, numbered 1 to 9 by position.
inline constexpr int kEntryCount = 9;

// One of the users.ini letters AMX Mod X 1.8.2, 1.9 and 1.10 all define.
struct AccessFlag {
    char16_t letter;
    // The amxconst.inc constant the plugin tests.
    QStringView constant;
    // A few Russian words on what servers give the letter to.
    QStringView hint;
};

// In users.ini order, a to z.
std::span<const AccessFlag> accessFlags();
// The flag of `letter`, or nullptr when AMX Mod X defines none for it.
const AccessFlag* accessFlagOfLetter(QChar letter);
const AccessFlag* accessFlagOfConstant(QStringView constant);

// The longest chat word taken. The chat line the client sends holds far
// more, but a word to type to open a menu is short, and a bound keeps the
// register lines short.
inline constexpr int kMostChatCommandCharacters = 31;

// Why `word` cannot be the chat command, as one short Russian sentence
// without a final period; empty when it can. The word stands inside a Pawn
// string literal after "say ", and AMX Mod X matches it against the first
// argument of the player's say: a blank or a control character would split
// it, a quote or a caret the compilers would read as the literal's end or an
// escape, and the engine's tokenizer splits ; { } ( ) ' : off as tokens of
// their own.
QString chatCommandRefusal(QStringView word);

// The largest number a rule of an entry takes: the largest Pawn cell.
inline constexpr int kMostRuleNumber = 2147483647;

// The amounts of the abilities as the design has them, and the ranges the
// plugin takes. Money past 16000 the HUD cannot show; health and armour the
// game shows as a byte, so past 255 they show wrapped (menuWarnings says so),
// but the player has them.
inline constexpr int kDesignMoney = 16000;
inline constexpr int kDesignHealth = 255;
inline constexpr int kDesignArmor = 255;
inline constexpr int kDesignGravityHundredths = 30;
inline constexpr int kDesignSpeed = 400;

enum class Amount { Money, Health, Armor, Gravity, Speed };
inline constexpr int kAmountCount = 5;

struct AmountRange {
    int least;
    int most;
};
AmountRange amountRange(Amount amount);
// `value` moved into the kind's range.
int amountInRange(Amount amount, int value);

// A Pawn float of `hundredths`, whatever the locale: "0.3", "1.0", "0.05".
// Written with a point and a digit on either side, so that every compiler
// takes it as a Float without a tag warning.
QString hundredthsText(int hundredths);
// The hundredths of a text hundredthsText writes, and only of such a text.
std::optional<int> hundredthsOfText(QStringView text);

// When one entry may be taken, beside its cooldown. 0 is "no rule"; a
// number below 0 counts as 0.
struct EntrySettings {
    // The entry opens from this round of the map on (the plugin counts the
    // rounds the game starts, from 1 after each restart of the game).
    int fromRound = 0;
    // A player takes the entry at most this many times a map.
    int usesPerMap = 0;

    // What the entry's ability gives, where it gives an amount; the others'
    // are kept but written nowhere. A number outside its kind's range counts
    // as the nearest end of it (amountInRange).
    // "Взять 16000$": the design's 16000 sets the player's money; any other
    // amount is added to it, capped as the game caps money.
    int money = kDesignMoney;
    // "255hp u 255 ap": set to these.
    int health = kDesignHealth;
    int armor = kDesignArmor;
    // "Гравитация и Скорость": the gravity in hundredths (30 is 0.3), the
    // speed in units a second, which the plugin keeps for the player until
    // he dies.
    int gravityHundredths = kDesignGravityHundredths;
    int speed = kDesignSpeed;

    bool operator==(const EntrySettings&) const = default;
};

// A bonus given at each spawn into a team, once a round, from round
// fromRound of the map on (the round the entry rules count). amount 0 or
// less: no bonus. The generator writes each number within its bonus's
// bounds (spawnBonusBounds), so whatever is held, the plugin is sound.
struct SpawnBonus {
    int amount = 0;
    int fromRound = 1;

    bool operator==(const SpawnBonus&) const = default;
};

// The least and the most a bonus's number is written as.
struct BonusBounds {
    int least;
    int most;

    int bounded(int value) const { return value < least ? least : value > most ? most : value; }
};

// Armour and HP stop at 255, where the game's byte of them wraps; money at
// 999999, ReGameDLL's largest mp_maxmoney, so that no sum of it overflows a
// cell.
inline constexpr BonusBounds kArmorBounds{1, 255};
inline constexpr BonusBounds kHealthBounds{1, 255};
inline constexpr BonusBounds kMoneyBounds{1, 999999};
inline constexpr BonusBounds kBonusRoundBounds{1, 2147483647};
// A kill's amounts may be 0 where the other of the pair is not.
inline constexpr BonusBounds kKillMoneyBounds{0, 999999};
inline constexpr BonusBounds kKillHealthBounds{0, 255};

// Money and HP for a kill of a player of the other team, and in its place
// for a kill by a headshot. 0 or less: nothing. HP goes up to healthCap, and
// a killer who has more keeps it.
struct KillBonus {
    int money = 0;
    int headshotMoney = 0;
    int health = 0;
    int headshotHealth = 0;
    int healthCap = 100;

    bool operator==(const KillBonus&) const = default;
};

// The entry's amount of that kind, as it stands in EntrySettings.
int amountOf(const EntrySettings& entry, Amount amount);
void setAmount(EntrySettings& entry, Amount amount, int value);

struct PluginSettings {
    // The users.ini letter; one accessFlags() has.
    char16_t accessFlag = u's';
    // Empty: no chat command, only the console's adminmenu opens the menu.
    QString chatCommand;
    // Entry n (1..9) is entries[n - 1].
    std::array<EntrySettings, kEntryCount> entries{};
    // From freeHoursFrom:00 to freeHoursTo:00 of the server's clock, across
    // midnight when the first is the later, every player takes the entries as
    // a holder of the flag would. Hours 0..23; equal hours, or one out of
    // that range: no free hours.
    int freeHoursFrom = 0;
    int freeHoursTo = 0;
    // An entry whose label is empty (isEmptyLabel) gets no line in the menu
    // and no key.
    bool leaveOutEmptyEntries = false;
    // Armour, with a helmet when spawnHelmet, up to its amount; HP up to
    // its amount; a grenade set (an HE, two flashbangs, a smoke) when its
    // amount is above 0; money added, up to 16000 or mp_maxmoney.
    SpawnBonus spawnArmor{};
    bool spawnHelmet = true;
    SpawnBonus spawnHealth{};
    SpawnBonus spawnGrenades{};
    SpawnBonus spawnMoney{};
    KillBonus kill{};
    // Holders of the flag show as VIP on the scoreboard.
    bool scoreboardTag = false;

    bool operator==(const PluginSettings&) const = default;
};

// Whether the settings give the menu to everyone in some hours.
bool hasFreeHours(const PluginSettings& settings);

// Whether the settings give anything at a spawn, and for a kill.
bool hasSpawnBonus(const PluginSettings& settings);
bool paysForKills(const PluginSettings& settings);
bool healsForKills(const PluginSettings& settings);
