/*
 * Builds the Russian warnings shown beside the menu's fields. menuWarnings goes through the title,
 * then entries 1 to 9 in order, then the bonus settings, and tags each sentence with its entry
 * number (0 for the title and the settings) and its field. Text losses come from textWarnings,
 * which pairs the compiler's cut (charactersKept) with what inGameTextLoss says the client fails
 * to draw. Round counts go through roundsWarning and roundCountFits. Picker texts, entries left
 * out or opening too late, and amounts over their bounds are checked inline or by bonusWarnings.
 */
#include "menu_warnings.h"

#include "in_game_menu.h"
#include "pawn_text.h"
#include "plugin_description.h"

#include <algorithm>
#include <optional>

namespace {

// Picks the Russian plural for a count of rounds. For example 21 gives "раунд", 23 gives "раунда",
// and 12 gives "раундов" because its last two digits fall in 11..14. A negative n leaves negative
// remainders, so it gets "раундов", but lockSentence passes it only positive cells.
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
    // The cell is the stored cooldown, and it only drops while it is not zero. So 0 means the
    // entry never closes, and a negative cell means it never reopens after the first use.
    if (cell == 0)
        return QStringLiteral("Пункт %1 никогда не закроется").arg(entry);
    if (cell < 0)
        return QStringLiteral("Пункт %1 после первого выбора закроется навсегда").arg(entry);
    // For example, cell 3 gives "Пункт N закроется на 3 раунда".
    return QStringLiteral("Пункт %1 закроется на %2 %3").arg(entry).arg(cell).arg(roundsWord(cell));
}

// "видны первые 39 букв", with the words agreeing with the count.
QString firstCharacters(int count)
{
    // The same agreement as roundsWord, applied to "буква". For example 21 gives "видна первая 21
    // буква", 39 gives "букв", and 11 gives "букв" because it is excluded from the singular.
    const int lastTwo = count % 100;
    const int last = count % 10;
    if (last == 1 && lastTwo != 11)
        return QStringLiteral("видна первая %1 буква").arg(count);
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return QStringLiteral("видны первые %1 буквы").arg(count);
    return QStringLiteral("видны первые %1 букв").arg(count);
}

// "попадут первые 466 знаков", with the words agreeing with the count.
QString firstSigns(qsizetype count)
{
    // For example 466 gives "попадут первые 466 знаков", 2 gives "знака", and 101 gives "попадёт
    // первый 101 знак".
    const qsizetype lastTwo = count % 100;
    const qsizetype last = count % 10;
    if (last == 1 && lastTwo != 11)
        return QStringLiteral("попадёт первый %1 знак").arg(count);
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return QStringLiteral("попадут первые %1 знака").arg(count);
    return QStringLiteral("попадут первые %1 знаков").arg(count);
}

// The characters of the typed text that the plugin holds, where it holds
// fewer than were typed: -1 when it holds them all.
qsizetype charactersKept(Hole hole, const QString& typed)
{
    // If the written hole is as long as the whole escaped text, nothing was cut. Otherwise the
    // written part is read back into typed characters to count them.
    const PluginDescription& plugin = thisProgramsPlugin();
    const QString written = writtenHole(plugin, hole, typed);
    if (written.size() == pawnStringText(typed, PawnLiteral::FormatString).size())
        return -1;
    const QString kept = typedHole(plugin, hole, written).value_or(QString());
    // A surrogate pair is one character.
    return kept.size() - std::count_if(kept.begin(), kept.end(), [](QChar c) { return c.isLowSurrogate(); });
}

// Digits, with a minus and blanks before them if any.
bool isPlainDecimal(QStringView text)
{
    // The caller strips the outer blanks first, so only the blanks between the minus and the
    // digits are removed here. For example "- 12" passes, while "-", "" and "0x1F" fail.
    if (text.startsWith(u'-'))
        text = withoutPawnBlanks(text.sliced(1));
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Appended where the count still compiles but the compiler reports it, as for float and comma
// counts.
const QString kCompilerWarns = QStringLiteral(", компилятор предупредит");

// 31,536,000 seconds in 365 days divided by 5 gives 6,307,200. A round number above this is
// reported as never coming within a year on one map.
constexpr qint64 kMostRoundsOfAYear = qint64(365) * 24 * 60 * 60 / 5;

// The game sends a player his health in a byte (the Health message's), and
// his armour in a short (Battery's).
constexpr int kMostShownHealth = 255;

} // namespace

QString roundsWarning(int entry, QStringView rounds)
{
    // An empty field counts as a stored 0, so it reads as an entry that never closes.
    const PawnRoundCount count = readPawnRoundCount(rounds);
    switch (count.form) {
    case PawnRoundCount::Form::Empty:
        return lockSentence(entry, 0);
    case PawnRoundCount::Form::Whole:
        // Decimal digits up to the largest cell, and a minus zero, work as
        // shown; a hexadecimal, binary or separated count the game shows as
        // another figure.
        if (count.cell >= 0 && !count.wraps && isPlainDecimal(withoutPawnBlanks(rounds)))
            return {};
        // Here the sentence shows the cell the game actually keeps. For example, a hexadecimal
        // "0x10" reports 16 rounds.
        return lockSentence(entry, count.cell);
    case PawnRoundCount::Form::Float:
        // A float cell anywhere in this range is reported as roughly a billion rounds rather than
        // as its exact figure.
        if (count.cell >= 500'000'000 && count.cell <= 1'500'000'000)
            return QStringLiteral("Пункт %1 закроется примерно на миллиард раундов").arg(entry) + kCompilerWarns;
        return lockSentence(entry, count.cell) + kCompilerWarns;
    case PawnRoundCount::Form::Comma:
        return lockSentence(entry, count.cell) + kCompilerWarns;
    case PawnRoundCount::Form::Other:
        break;
    }

    // Anything the reader could not classify is judged by its characters. A leading '+' or any
    // byte above 0x7e fails compilation. Letters may still name a known constant, so they only
    // make failure likely. Anything else may or may not compile.
    const QStringView text = withoutPawnBlanks(rounds);
    const bool nonAscii = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7e; });
    if (text.front() == u'+' || nonAscii)
        return QStringLiteral("Плагин не скомпилируется: в раундах пункта %1 не число").arg(entry);
    // A Latin word could name a constant the plugin knows.
    const bool latinLetters = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
    if (latinLetters)
        return QStringLiteral("Плагин, скорее всего, не скомпилируется: в раундах пункта %1 не число").arg(entry);
    return QStringLiteral("Раунды пункта %1 не целое число: плагин может не скомпилироваться").arg(entry);
}

// Entry 0 is the title and 1..9 are labels. It returns up to three sentences, in order: the
// compiler's cut, the run-limit cut, and a 0xFF byte.
QStringList textWarnings(const MenuDefinition& definition, int entry)
{
    // The title field's own name.
    const QString field = entry == 0 ? QStringLiteral("Название меню") : QStringLiteral("Пункт %1").arg(entry);
    const InGameTextLoss loss = inGameTextLoss(definition, entry);
    QStringList sentences;
    const QString& typed = entry == 0 ? definition.title : definition.entries[entry - 1].label;
    // kept is -1 when the plugin holds every typed character, so a sentence is added only for a
    // real cut.
    if (const qsizetype kept = charactersKept(entry == 0 ? Hole::Title : Hole::Label, typed); kept >= 0)
        sentences.append(field + (entry == 0 ? QStringLiteral(": название") : QStringLiteral(": подпись")) +
                         QStringLiteral(" длиннее, чем принимает компилятор AMX Mod X 1.8.2; в плагин ") +
                         firstSigns(kept));
    if (loss.charactersBeforeRunLimit >= 0)
        sentences.append(field + QStringLiteral(": в игре ") + firstCharacters(loss.charactersBeforeRunLimit));
    if (loss.sendsPieceEnd)
        sentences.append(field + QStringLiteral(": знак с кодом 255 скроет в игре часть меню"));
    return sentences;
}

QList<MenuWarning> menuWarnings(const MenuDefinition& definition, const PickerTexts& shown)
{
    // A text that is no entry of the list: what was typed, not the prompt
    // the picker shows for nothing chosen.
    const auto outsideTheList = [](QStringView text) {
        // A picker text counts as typed only if something other than blanks remains and it is not
        // the "nothing chosen" prompt.
        return !withoutPawnBlanks(text).isEmpty() && text != kPickerPrompt;
    };
    QList<MenuWarning> warnings;
    for (QString& sentence : textWarnings(definition, 0))
        warnings.append({0, MenuWarning::Field::Title, std::move(sentence)});
    for (int i = 0; i < kEntryCount; ++i) {
        const MenuEntry& entry = definition.entries[i];
        const int n = i + 1;
        for (QString& sentence : textWarnings(definition, n))
            warnings.append({n, MenuWarning::Field::Label, std::move(sentence)});
        // The picker shows text but no list entry is selected, so the typed name matches none of
        // the items.
        if (entry.ability == Ability::AbilityNone && outsideTheList(shown.abilities[i]))
            warnings.append({n, MenuWarning::Field::Ability,
                             QStringLiteral("Возможность пункта %1 не из списка и не попадёт в плагин").arg(n)});
        // Only an ability sets the cooldown.
        if (entry.ability != Ability::AbilityNone) {
            if (QString sentence = roundsWarning(n, entry.rounds); !sentence.isEmpty())
                warnings.append({n, MenuWarning::Field::Rounds, std::move(sentence)});
        }
        // This is checked whatever the ability, since the compiler reads the round field in every
        // case.
        if (!roundCountFits(thisProgramsPlugin(), entry.rounds))
            warnings.append({n, MenuWarning::Field::Rounds,
                             QStringLiteral("Раунды пункта %1 длиннее, чем принимает компилятор AMX Mod X 1.8.2: "
                                            "он не скомпилирует плагин")
                                 .arg(n)});
        if (!entry.weapon && outsideTheList(shown.weapons[i]))
            warnings.append({n, MenuWarning::Field::Weapon,
                             QStringLiteral("Оружие пункта %1 не из списка и не попадёт в плагин").arg(n)});
        const EntrySettings& rules = definition.settings.entries[i];
        // The else-if means an entry that is left out for its empty label does not also get the
        // late-round warning.
        if (definition.settings.leaveOutEmptyEntries && isEmptyLabel(entry.label) &&
            (entry.ability != Ability::AbilityNone || entry.weapon))
            warnings.append({n, MenuWarning::Field::Label,
                             QStringLiteral("Пункта %1 без названия нет в меню: его не взять").arg(n)});
        else if (rules.fromRound > kMostRoundsOfAYear)
            warnings.append({n, MenuWarning::Field::Settings,
                             QStringLiteral("Пункт %1 не откроется: раунд %2 наступит не раньше, чем через год на "
                                            "одной карте")
                                 .arg(n)
                                 .arg(rules.fromRound)});
        // amountInRange applies the plugin's bounds first, and the game keeps only the low byte of
        // health. For example, 300 is shown as 44.
        if (const int health = amountInRange(Amount::Health, rules.health);
            entry.ability == Ability::HealthArmor && health > kMostShownHealth)
            warnings.append({n, MenuWarning::Field::Settings,
                             QStringLiteral("Пункт %1: здоровье %2 больше 255, игра покажет %3")
                                 .arg(n)
                                 .arg(health)
                                 .arg(health % 256)});
    }
    for (QString& sentence : bonusWarnings(definition.settings))
        warnings.append({0, MenuWarning::Field::Settings, std::move(sentence)});
    return warnings;
}

// Only amounts above a bound, bonuses that would never arrive, and headshot amounts below
// plain-kill amounts are reported. Kill bonuses are checked only when the settings pay or heal for
// kills.
QStringList bonusWarnings(const PluginSettings& settings)
{
    QStringList sentences;
    const auto spawn = [&](const SpawnBonus& bonus, QStringView name, std::optional<BonusBounds> bounds) {
        // A bonus of zero or less is not given, so nothing about it is reported.
        if (bonus.amount <= 0)
            return;
        // Grenades have no bounds, so only their starting round is checked.
        if (bounds && bonus.amount > bounds->most)
            sentences.append(QStringLiteral("Бонус при появлении «%1»: %2 больше %3, плагин даст %3")
                                 .arg(name)
                                 .arg(bonus.amount)
                                 .arg(bounds->most));
        if (bonus.fromRound > kMostRoundsOfAYear)
            sentences.append(QStringLiteral("Бонус при появлении «%1» не будет дан: раунд %2 наступит не раньше, "
                                            "чем через год на одной карте")
                                 .arg(name)
                                 .arg(bonus.fromRound));
    };
    spawn(settings.spawnArmor, u"броня", kArmorBounds);
    spawn(settings.spawnHealth, u"здоровье", kHealthBounds);
    spawn(settings.spawnGrenades, u"гранаты", std::nullopt);
    spawn(settings.spawnMoney, u"деньги", kMoneyBounds);
    const KillBonus& kill = settings.kill;
    // Reports an amount above the bound, naming the bound as what the plugin will actually give.
    const auto over = [&](int amount, BonusBounds bounds, QStringView name) {
        if (amount > bounds.most)
            sentences.append(
                QStringLiteral("Бонус «%1»: %2 больше %3, плагин даст %3").arg(name).arg(amount).arg(bounds.most));
    };
    if (paysForKills(settings)) {
        over(kill.money, kKillMoneyBounds, u"деньги за убийство");
        over(kill.headshotMoney, kKillMoneyBounds, u"деньги за убийство в голову");
    }
    if (healsForKills(settings)) {
        over(kill.health, kKillHealthBounds, u"здоровье за убийство");
        over(kill.headshotHealth, kKillHealthBounds, u"здоровье за убийство в голову");
        over(kill.healthCap, kHealthBounds, u"здоровье за убийство, не больше");
    }
    // A headshot pays in the kill's place, so a smaller headshot amount
    // pays a headshot less than a plain kill.
    if (paysForKills(settings) && kill.headshotMoney < kill.money)
        sentences.append(QStringLiteral("За убийство в голову денег меньше, чем за обычное: %1$ вместо %2$")
                             .arg(std::max(0, kill.headshotMoney))
                             .arg(kill.money));
    if (healsForKills(settings) && kill.headshotHealth < kill.health)
        sentences.append(QStringLiteral("За убийство в голову здоровья меньше, чем за обычное: %1 вместо %2")
                             .arg(std::max(0, kill.headshotHealth))
                             .arg(kill.health));
    return sentences;
}
