#pragma once

#include <QString>
#include <QStringView>

#include <span>

// Who may open the menu and how, beyond the menu's own texts: the users.ini
// flag every access check tests, and a chat word that opens the menu as the
// console command adminmenu does.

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

struct PluginSettings {
    // The users.ini letter; one accessFlags() has.
    char16_t accessFlag = u's';
    // Empty: no chat command, only the console's adminmenu opens the menu.
    QString chatCommand;

    bool operator==(const PluginSettings&) const = default;
};
