/*
 * Holds the access-flag table with lookups by letter and by constant, and checks the chat command
 * word. It also answers whether settings turn on free hours, spawn bonuses or kill rewards. For
 * each kind of amount it gives the allowed range and, through one member pointer, the
 * EntrySettings field to read and write, so amountOf and setAmount always use the same field.
 * hundredthsText and hundredthsOfText convert between hundredths and text such as "1.5", and a
 * text is accepted only in the exact form hundredthsText writes.
 */
#include "plugin_settings.h"

#include <algorithm>
#include <array>

namespace {

// The lookups search this table in order and return pointers into it, which stay valid for the
// whole program.
constexpr std::array<AccessFlag, 23> kAccessFlags = {{
    {u'a', u"ADMIN_IMMUNITY", u"иммунитет"},
    {u'b', u"ADMIN_RESERVATION", u"резервный слот"},
    {u'c', u"ADMIN_KICK", u"кик"},
    {u'd', u"ADMIN_BAN", u"бан"},
    {u'e', u"ADMIN_SLAY", u"убийство"},
    {u'f', u"ADMIN_MAP", u"смена карты"},
    {u'g', u"ADMIN_CVAR", u"квары"},
    {u'h', u"ADMIN_CFG", u"конфиги"},
    {u'i', u"ADMIN_CHAT", u"чат админов"},
    {u'j', u"ADMIN_VOTE", u"голосования"},
    {u'k', u"ADMIN_PASSWORD", u"пароль"},
    {u'l', u"ADMIN_RCON", u"rcon"},
    {u'm', u"ADMIN_LEVEL_A", u"свой уровень A"},
    {u'n', u"ADMIN_LEVEL_B", u"свой уровень B"},
    {u'o', u"ADMIN_LEVEL_C", u"свой уровень C"},
    {u'p', u"ADMIN_LEVEL_D", u"свой уровень D"},
    {u'q', u"ADMIN_LEVEL_E", u"свой уровень E"},
    {u'r', u"ADMIN_LEVEL_F", u"свой уровень F"},
    {u's', u"ADMIN_LEVEL_G", u"свой уровень G, часто занят другими плагинами"},
    {u't', u"ADMIN_LEVEL_H", u"обычный флаг VIP"},
    {u'u', u"ADMIN_MENU", u"меню админа"},
    {u'y', u"ADMIN_ADMIN", u"админ"},
    {u'z', u"ADMIN_USER", u"у каждого игрока: меню для всех"},
}};

} // namespace

std::span<const AccessFlag> accessFlags()
{
    return kAccessFlags;
}

const AccessFlag* accessFlagOfLetter(QChar letter)
{
    for (const AccessFlag& flag : kAccessFlags)
        if (flag.letter == letter)
            return &flag;
    return nullptr;
}

const AccessFlag* accessFlagOfConstant(QStringView constant)
{
    for (const AccessFlag& flag : kAccessFlags)
        if (flag.constant == constant)
            return &flag;
    return nullptr;
}

// Returns an empty string for an acceptable word; otherwise the first refusal met, checking
// emptiness, then length, then each character in turn, so "vip menu" is refused for its space.
QString chatCommandRefusal(QStringView word)
{
    if (word.isEmpty())
        return QStringLiteral("Команда чата пуста");
    if (word.size() > kMostChatCommandCharacters)
        return QStringLiteral("Команда чата длиннее %1 знака").arg(kMostChatCommandCharacters);
    for (QChar c : word) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QStringLiteral("В команде чата пробел или невидимый знак: игра разделит её");
        if (c == u'"' || c == u'\'')
            return QStringLiteral("В команде чата кавычка: компилятор или игра прочтут её иначе");
        if (c == u'^')
            return QStringLiteral("В команде чата знак ^: компилятор прочтёт его как начало кода");
        if (QStringView(u";{}():").contains(c))
            return QStringLiteral("В команде чата знак %1: игра отделит его от остальных").arg(c);
        // Control and whitespace characters were refused above, so a word passing every test holds
        // only printable ASCII from '!' to '~', minus quotes, '^' and ";{}():".
        if (c.isSurrogate() || c.unicode() > 0x7e)
            return QStringLiteral("В команде чата не латинский знак: клиенты игры шлют такие знаки по-разному");
    }
    return {};
}

bool hasFreeHours(const PluginSettings& settings)
{
    const auto isHour = [](int hour) { return hour >= 0 && hour <= 23; };
    // Equal hours mean there are no free hours; 22 and 6 give a window across midnight, while 24
    // or -1 switch it off.
    return settings.freeHoursFrom != settings.freeHoursTo && isHour(settings.freeHoursFrom) &&
           isHour(settings.freeHoursTo);
}

bool hasSpawnBonus(const PluginSettings& settings)
{
    return settings.spawnArmor.amount > 0 || settings.spawnHealth.amount > 0 || settings.spawnGrenades.amount > 0 ||
           settings.spawnMoney.amount > 0;
}

bool paysForKills(const PluginSettings& settings)
{
    return settings.kill.money > 0 || settings.kill.headshotMoney > 0;
}

bool healsForKills(const PluginSettings& settings)
{
    return settings.kill.health > 0 || settings.kill.headshotHealth > 0;
}

// Gravity is counted in hundredths, so 1..100 stands for 0.01..1.00.
AmountRange amountRange(Amount amount)
{
    switch (amount) {
    case Amount::Money:
        // Added, past 16000 it would only be capped.
        return {1, kDesignMoney};
    case Amount::Health:
        return {1, 1000};
    case Amount::Armor:
        return {0, 1000};
    case Amount::Gravity:
        // 1.0 is the game's own.
        return {1, 100};
    case Amount::Speed:
        return {1, 2000};
    }
    // Reached only for a value outside the enumerators; amountInRange then clamps anything to 0.
    return {0, 0};
}

namespace {

// The field of EntrySettings that holds an amount of that kind.
int EntrySettings::*amountField(Amount amount)
{
    switch (amount) {
    case Amount::Money:
        return &EntrySettings::money;
    case Amount::Health:
        return &EntrySettings::health;
    case Amount::Armor:
        return &EntrySettings::armor;
    case Amount::Gravity:
        return &EntrySettings::gravityHundredths;
    case Amount::Speed:
        break;
    }
    // Speed and any value outside the enumerators both use the speed field.
    return &EntrySettings::speed;
}

} // namespace

int amountOf(const EntrySettings& entry, Amount amount)
{
    return entry.*amountField(amount);
}

void setAmount(EntrySettings& entry, Amount amount, int value)
{
    entry.*amountField(amount) = value;
}

int amountInRange(Amount amount, int value)
{
    const AmountRange range = amountRange(amount);
    // Armor -5 gives 0, and Health 5000 gives 1000.
    return std::clamp(value, range.least, range.most);
}

QString hundredthsText(int hundredths)
{
    const bool negative = hundredths < 0;
    // Widened to qint64 so that negating the smallest int does not overflow.
    const qint64 magnitude = negative ? -qint64(hundredths) : qint64(hundredths);
    QString fraction = QString::number(magnitude % 100).rightJustified(2, u'0');
    // At most one trailing zero is dropped: 150 gives "1.5", 100 gives "1.0", and 5 gives "0.05".
    if (fraction.endsWith(u'0'))
        fraction.chop(1);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + u'.' + fraction;
}

std::optional<int> hundredthsOfText(QStringView text)
{
    const qsizetype point = text.indexOf(u'.');
    // The point needs 1 to 9 digits before it and 1 or 2 after, so at most 11 digits, which fit in
    // qint64. A leading '-' is then refused as a non-digit.
    if (point < 1 || point > 9 || text.size() - point - 1 < 1 || text.size() - point - 1 > 2)
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == point)
            continue;
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    // A single fraction digit is tenths: "1.5" reads as 15 and becomes 150.
    if (text.size() - point - 1 == 1)
        value *= 10;
    if (value > 2147483647)
        return std::nullopt;
    // Only the one text hundredthsText writes of it.
    if (hundredthsText(int(value)) != text)
        return std::nullopt;
    return int(value);
}
