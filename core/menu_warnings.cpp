#include "menu_warnings.h"

#include "plugin_source_generator.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <limits>

namespace {

bool fitsACell(QStringView digits)
{
    qint64 value = 0;
    for (QChar c : digits) {
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<qint32>::max())
            return false;
    }
    return true;
}

bool isZero(QStringView digits)
{
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == u'0'; });
}

QString roundsWord(qint64 n)
{
    const qint64 lastTwo = n % 100;
    const qint64 last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return QStringLiteral("раундов");
    if (last == 1)
        return QStringLiteral("раунд");
    if (last >= 2 && last <= 4)
        return QStringLiteral("раунда");
    return QStringLiteral("раундов");
}

// What the entry's cooldown becomes when its count stores `cell`: it drops
// by one a round while it is not zero, so a negative one only moves away
// from zero.
QString lockSentence(int entry, qint32 cell)
{
    if (cell == 0)
        return QStringLiteral("Пункт %1 никогда не закроется").arg(entry);
    if (cell < 0)
        return QStringLiteral("Пункт %1 после первого выбора закроется навсегда").arg(entry);
    return QStringLiteral("Пункт %1 закроется на %2 %3").arg(entry).arg(cell).arg(roundsWord(cell));
}

const QString kCompilerWarns = QStringLiteral(", компилятор предупредит");

} // namespace

QString roundsWarning(int entry, QStringView rounds)
{
    const QStringView text = withoutPawnBlanks(rounds);
    if (text.isEmpty())
        return lockSentence(entry, 0);

    // Blanks may stand between a minus and its number; the minus is the
    // compiler's, and there is no unary plus.
    static const QRegularExpression whole(QStringLiteral(R"(^(-?)[\x00- ]*([0-9]+)$)"));
    // A number with a point is a float, whose bits the cooldown takes.
    static const QRegularExpression point(QStringLiteral(R"(^(-?)[\x00- ]*([0-9]+\.[0-9]+)$)"));
    // "1,5" is the comma operator: the cooldown takes the first number, and
    // the compiler warns that the second does nothing.
    static const QRegularExpression comma(QStringLiteral(R"(^(-?)[\x00- ]*([0-9]+)[\x00- ]*,[\x00- ]*-?[\x00- ]*[0-9]+$)"));

    if (const QRegularExpressionMatch m = whole.match(text); m.hasMatch()) {
        const bool negative = !m.capturedView(1).isEmpty();
        const QStringView digits = m.capturedView(2);
        // Up to the largest cell, and a minus zero, the count works as shown.
        if (negative ? isZero(digits) : fitsACell(digits))
            return {};
        return lockSentence(entry, pawnDecimalCell(digits, negative));
    }
    if (const QRegularExpressionMatch m = point.match(text); m.hasMatch()) {
        const float value = QLocale::c().toFloat(m.capturedView(2));
        const qint32 cell = std::bit_cast<qint32>(m.capturedView(1).isEmpty() ? value : -value);
        if (cell >= 500'000'000 && cell <= 1'500'000'000)
            return QStringLiteral("Пункт %1 закроется примерно на миллиард раундов").arg(entry) + kCompilerWarns;
        return lockSentence(entry, cell) + kCompilerWarns;
    }
    if (const QRegularExpressionMatch m = comma.match(text); m.hasMatch())
        return lockSentence(entry, pawnDecimalCell(m.capturedView(2), !m.capturedView(1).isEmpty())) + kCompilerWarns;

    const bool nonAscii = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7e; });
    if (text.front() == u'+' || nonAscii)
        return QStringLiteral("Плагин не скомпилируется: в раундах пункта %1 не число").arg(entry);
    // A Latin word could name a constant the plugin knows.
    const bool latinLetters = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
    if (latinLetters)
        return QStringLiteral("Плагин, скорее всего, не скомпилируется: в раундах пункта %1 не число").arg(entry);
    return QStringLiteral("Раунды пункта %1 не целое число: плагин может не скомпилироваться").arg(entry);
}

QList<MenuWarning> menuWarnings(const MenuDefinition& definition, std::span<const QString, kEntryCount> weaponTexts)
{
    QList<MenuWarning> warnings;
    for (int i = 0; i < kEntryCount; ++i) {
        const MenuEntry& entry = definition.entries[i];
        const int n = i + 1;
        // Only an ability sets the cooldown.
        if (entry.ability != Ability::AbilityNone) {
            if (QString sentence = roundsWarning(n, entry.rounds); !sentence.isEmpty())
                warnings.append({n, MenuWarning::Field::Rounds, std::move(sentence)});
        }
        const QStringView shown = weaponTexts[i];
        if (!entry.weapon && !withoutPawnBlanks(shown).isEmpty() && shown != kPickerPrompt)
            warnings.append({n, MenuWarning::Field::Weapon,
                             QStringLiteral("Оружие пункта %1 не из списка и не попадёт в плагин").arg(n)});
    }
    return warnings;
}
