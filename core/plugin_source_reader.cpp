#include "plugin_source_reader.h"

#include "design_plugin_source.h"
#include "pawn_text.h"
#include "plugin_description.h"
#include "source_file_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <new>

namespace {

// The reader walks the plugin's description line by line: a fixed line must
// be equal, a line with holes is matched around them, an entry's body is
// told by the catalogue's action lines and the weapon line. What it learns is
// a guess; generating again and comparing decides.

bool isEntryHole(Hole hole)
{
    return hole == Hole::Label || hole == Hole::Rounds || hole == Hole::Weapon || hole == Hole::FromRound ||
           hole == Hole::UsesPerMap || hole == Hole::Money || hole == Hole::Health || hole == Hole::Armor ||
           hole == Hole::Gravity || hole == Hole::Speed;
}

// A hole whose value is one word of capitals and '_', an amxconst.inc
// constant, so it is taken up to the first other character.
bool isWordHole(Hole hole)
{
    return hole == Hole::Flag || hole == Hole::ArmorKind;
}

bool isWordCharacter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || c == u'_';
}

// Each hole's text as the file holds it, where a line has shown it.
using Written = std::array<std::optional<QString>, kHoleCount>;

struct Walk {
    const PluginDescription& description;
    const QStringList& lines;
    Written whole;
    std::array<Written, kEntryCount> entries;
    std::array<Ability, kEntryCount> abilities{};
    // What else the lines show of an entry's ability, for a file that is no
    // plugin: an ability whose action lines stand in the body without the
    // cooldown after them, and a line that holds a Respawn entry's closed
    // test.
    std::array<Ability, kEntryCount> actionsWithoutCooldown{};
    std::array<bool, kEntryCount> respawnTested{};
    // A line left for the second pass: it holds two texts not known yet.
    bool deferred = false;
    // The settings that the parts taken tell by being there.
    QList<void (*)(PluginSettings&)> shown;
    qsizetype at = 0;

    Walk(const PluginDescription& plugin, const QStringList& fileLines) : description(plugin), lines(fileLines)
    {
        abilities.fill(Ability::AbilityNone);
        actionsWithoutCooldown.fill(Ability::AbilityNone);
    }

    std::optional<QString>& written(Hole hole, int entry)
    {
        return isEntryHole(hole) ? entries[entry][int(hole)] : whole[int(hole)];
    }

    // The value of a hole that needs no reading: a position's, or one that
    // an earlier line showed.
    std::optional<QString> known(Hole hole, int entry)
    {
        switch (hole) {
        case Hole::Tab:
            return QStringLiteral("\t");
        case Hole::Number:
            return entryDigit(entry + 1).toString();
        case Hole::Key:
            return entryDigit(entry).toString();
        case Hole::RoundWord:
            return menuRoundWord(entry).toString();
        case Hole::Label:
            // An entry the key mask leaves out has an empty label, which
            // both forms write as nothing.
            if (!written(hole, entry) && whole[int(Hole::Keys)]) {
                const auto shown = keysMenuEntries(*whole[int(Hole::Keys)]);
                if (shown && !(*shown)[entry])
                    return QString();
            }
            return written(hole, entry);
        default:
            return written(hole, entry);
        }
    }

    // Whether `line` is the template line `templ` for entry `entry` (0 for
    // lines of no entry); learns the texts of its holes when it is. The
    // entry's closed test, which its ability chooses, is read as the
    // template text it is, each in turn.
    bool take(const QString& templ, int entry, QStringView line)
    {
        const TemplateLine cut = splitTemplateLine(templ);
        if (!cut.holes.contains(Hole::Closed))
            return take(cut, entry, line);
        for (const ClosedTest& test : description.closedTests) {
            if (take(splitTemplateLine(withHoleText(templ, Hole::Closed, test.text)), entry, line)) {
                if (test.closedToTheLiving)
                    respawnTested[entry] = true;
                return true;
            }
        }
        return false;
    }

    bool take(const TemplateLine& cut, int entry, QStringView line)
    {
        // Fixed text and the holes still unknown, in turn: fixed[0],
        // unknown[0], fixed[1], ..., fixed.back().
        QStringList fixed{cut.pieces.front()};
        QList<Hole> unknown;
        for (qsizetype h = 0; h < cut.holes.size(); ++h) {
            if (const std::optional<QString> value = known(cut.holes[h], entry)) {
                fixed.back() += *value + cut.pieces[h + 1];
            } else {
                unknown.append(cut.holes[h]);
                fixed.append(cut.pieces[h + 1]);
            }
        }
        QList<std::pair<Hole, QStringView>> found;
        qsizetype left = 0;
        qsizetype right = line.size();
        qsizetype first = 0; // unknown[first, last) are still to read
        qsizetype last = unknown.size();
        if (!line.startsWith(fixed.front()))
            return false;
        left = fixed.front().size();
        if (unknown.isEmpty())
            return line.size() == left;
        if (!line.sliced(left).endsWith(fixed.back()))
            return false;
        right -= fixed.back().size();
        // Words from either end, up to the first text that may hold anything.
        while (first < last && isWordHole(unknown[first])) {
            qsizetype end = left;
            while (end < right && isWordCharacter(line[end]))
                ++end;
            found.append({unknown[first], line.sliced(left, end - left)});
            left = end;
            ++first;
            const QString& next = fixed[first];
            if (first == last) {
                if (left != right)
                    return false;
            } else if (!line.sliced(left, right - left).startsWith(next)) {
                return false;
            }
            if (first < last)
                left += next.size();
        }
        while (first < last && isWordHole(unknown[last - 1])) {
            qsizetype begin = right;
            while (begin > left && isWordCharacter(line[begin - 1]))
                --begin;
            found.append({unknown[last - 1], line.sliced(begin, right - begin)});
            right = begin;
            --last;
            if (first == last) {
                // fixed[first] stands on the left, already taken.
                if (left != right)
                    return false;
                break;
            }
            const QString& before = fixed[last];
            if (!line.sliced(left, right - left).endsWith(before))
                return false;
            right -= before.size();
        }
        // What is left: the same text in every place, its size told by the
        // line's length. Two different texts here are left for the second
        // pass, when one of them is known.
        if (first < last) {
            const Hole hole = unknown[first];
            for (qsizetype u = first; u < last; ++u) {
                if (unknown[u] != hole) {
                    deferred = true;
                    return false;
                }
            }
            const qsizetype places = last - first;
            qsizetype fixedSize = 0;
            for (qsizetype f = first + 1; f < last; ++f)
                fixedSize += fixed[f].size();
            const qsizetype free = right - left - fixedSize;
            if (free < 0 || free % places != 0)
                return false;
            const qsizetype size = free / places;
            const QStringView value = line.sliced(left, size);
            qsizetype pos = left + size;
            for (qsizetype f = first + 1; f < last; ++f) {
                if (line.sliced(pos, fixed[f].size()) != fixed[f] || line.sliced(pos + fixed[f].size(), size) != value)
                    return false;
                pos += fixed[f].size() + size;
            }
            found.append({hole, value});
        } else if (left != right) {
            return false;
        }
        for (const auto& [hole, value] : found) {
            std::optional<QString>& slot = written(hole, entry);
            if (slot && *slot != value)
                return false;
        }
        for (const auto& [hole, value] : found)
            written(hole, entry) = value.toString();
        return true;
    }

    // Whether the lines from `at` on are the template lines, each taken.
    // Nothing is learnt when they are not.
    bool takeAll(const QStringList& templ, int entry)
    {
        const Written pluginBefore = whole;
        const Written entryBefore = entries[entry];
        const bool deferredBefore = deferred;
        qsizetype i = 0;
        for (; i < templ.size(); ++i)
            if (at + i >= lines.size() || !take(templ[i], entry, lines[at + i]))
                break;
        if (i == templ.size()) {
            at += templ.size();
            return true;
        }
        whole = pluginBefore;
        entries[entry] = entryBefore;
        deferred = deferredBefore;
        return false;
    }

    // Entry `entry`'s body, from `at` on: an ability's action lines with the
    // cooldown after them, then a weapon line, each if it is there. The
    // action lines are tried in the description's order, each learning the
    // amounts its holes hold.
    void takeBody(int entry)
    {
        for (const AbilityActions& actions : description.actions) {
            const Written before = entries[entry];
            if (!takeAll(actions.lines, entry))
                continue;
            if (takeAll(description.cooldownLines, entry)) {
                abilities[entry] = actions.ability;
                break;
            }
            at -= actions.lines.size();
            entries[entry] = before;
            actionsWithoutCooldown[entry] = actions.ability;
        }
        const qsizetype before = at;
        if (takeAll(description.weaponLines, entry) &&
            !typedHole(description, Hole::Weapon, entries[entry][int(Hole::Weapon)].value_or(QString()))) {
            at = before;
            entries[entry][int(Hole::Weapon)].reset();
        }
    }

    // One walk through the description; a line that is not as it describes
    // is passed over, so the rest is still read. A part with a condition is
    // there exactly when all its lines are.
    void walk()
    {
        at = 0;
        shown.clear();
        const auto takePart = [this](const PluginPart& part, int entry) {
            if (part.when) {
                if (takeAll(part.lines, entry) && part.shows && !shown.contains(part.shows))
                    shown.append(part.shows);
                return;
            }
            for (qsizetype l = 0; l < part.lines.size(); ++l) {
                if (l == part.bodyAt)
                    takeBody(entry);
                if (at < lines.size())
                    take(part.lines[l], entry, lines[at]);
                ++at;
            }
        };
        for (const PluginSection& section : description.sections) {
            switch (section.repeat) {
            case PluginSection::Repeat::Once:
                for (const PluginPart& part : section.parts)
                    takePart(part, 0);
                break;
            case PluginSection::Repeat::PerEntry:
                for (int i = 0; i < kEntryCount; ++i)
                    for (const PluginPart& part : section.parts)
                        takePart(part, i);
                break;
            }
        }
    }

    // The walks that read the lines: a line with two texts unknown at first
    // is read again once the other lines have shown one of them.
    void read()
    {
        walk();
        if (deferred)
            walk();
    }

    // The menu as far as the lines show it; where they do not, the fresh
    // definition's parts stand.
    MenuDefinition definition() const
    {
        MenuDefinition definition;
        const auto typed = [this](Hole hole, const std::optional<QString>& written) -> std::optional<QString> {
            if (!written)
                return std::nullopt;
            return typedHole(description, hole, *written);
        };
        if (const std::optional<QString> title = typed(Hole::Title, whole[int(Hole::Title)]))
            definition.title = *title;
        if (const std::optional<QString> flag = typed(Hole::Flag, whole[int(Hole::Flag)]))
            definition.settings.accessFlag = flag->front().unicode();
        PluginSettings& settings = definition.settings;
        if (const std::optional<QString> command = typed(Hole::Command, whole[int(Hole::Command)]))
            settings.chatCommand = *command;
        const std::optional<QString> from = typed(Hole::FreeHoursFrom, whole[int(Hole::FreeHoursFrom)]);
        const std::optional<QString> to = typed(Hole::FreeHoursTo, whole[int(Hole::FreeHoursTo)]);
        if (from && to) {
            settings.freeHoursFrom = from->toInt();
            settings.freeHoursTo = to->toInt();
        }
        const auto number = [&](Hole hole) -> std::optional<int> {
            if (const std::optional<QString> text = typed(hole, whole[int(hole)]))
                return text->toInt();
            return std::nullopt;
        };
        // A bonus whose lines are there has its numbers in them; one whose
        // lines are not keeps the fresh settings', which give none.
        const auto spawnBonus = [&](SpawnBonus& bonus, std::optional<int> amount, Hole round) {
            const std::optional<int> from = number(round);
            if (amount && from)
                bonus = {*amount, *from};
        };
        spawnBonus(settings.spawnArmor, number(Hole::SpawnArmor), Hole::SpawnArmorRound);
        if (const std::optional<QString> kind = typed(Hole::ArmorKind, whole[int(Hole::ArmorKind)]))
            settings.spawnHelmet = *kind == kArmorWithHelmet;
        spawnBonus(settings.spawnHealth, number(Hole::SpawnHealth), Hole::SpawnHealthRound);
        spawnBonus(settings.spawnGrenades, 1, Hole::SpawnGrenadesRound);
        spawnBonus(settings.spawnMoney, number(Hole::SpawnMoney), Hole::SpawnMoneyRound);
        KillBonus& kill = settings.kill;
        if (const auto money = number(Hole::KillMoney), headshot = number(Hole::HeadshotMoney); money && headshot) {
            kill.money = *money;
            kill.headshotMoney = *headshot;
        }
        if (const auto health = number(Hole::KillHealth), headshot = number(Hole::HeadshotHealth),
            cap = number(Hole::KillHealthCap);
            health && headshot && cap) {
            kill.health = *health;
            kill.headshotHealth = *headshot;
            kill.healthCap = *cap;
        }
        for (const auto shows : shown)
            shows(settings);
        // A mask without an entry's key: that entry is left out, for its
        // label is empty.
        std::array<bool, kEntryCount> shown;
        shown.fill(true);
        if (const std::optional<QString> keys = typed(Hole::Keys, whole[int(Hole::Keys)]))
            shown = *keysMenuEntries(*keys);
        for (int i = 0; i < kEntryCount; ++i) {
            MenuEntry& entry = definition.entries[i];
            if (const std::optional<QString> label = typed(Hole::Label, entries[i][int(Hole::Label)]))
                entry.label = *label;
            if (!shown[i]) {
                entry.label.clear();
                settings.leaveOutEmptyEntries = true;
            }
            if (const std::optional<QString> rounds = typed(Hole::Rounds, entries[i][int(Hole::Rounds)]))
                entry.rounds = *rounds;
            entry.weapon = typed(Hole::Weapon, entries[i][int(Hole::Weapon)]);
            entry.ability = abilities[i];
            if (const std::optional<QString> round = typed(Hole::FromRound, entries[i][int(Hole::FromRound)]))
                settings.entries[i].fromRound = round->toInt();
            if (const std::optional<QString> uses = typed(Hole::UsesPerMap, entries[i][int(Hole::UsesPerMap)]))
                settings.entries[i].usesPerMap = uses->toInt();
            for (int a = 0; a < kAmountCount; ++a) {
                const Hole hole = holeOfAmount(Amount(a));
                if (const std::optional<QString> amount = typed(hole, entries[i][int(hole)]))
                    setAmount(settings.entries[i], Amount(a),
                              hole == Hole::Gravity ? *hundredthsOfText(*amount) : amount->toInt());
            }
        }
        return definition;
    }
};


// The index of the first line where the two differ; the shorter one's size
// when one begins with the other, and -1 when they are the same.
qsizetype firstDifference(const QStringList& a, const QStringList& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : common;
}

// A line as a message quotes it: its start, where it is long.
QString quoted(const QString& line)
{
    constexpr qsizetype kMostShown = 80;
    if (line.size() <= kMostShown)
        return u'"' + line + u'"';
    return u'"' + line.left(kMostShown) + QStringLiteral("…\"");
}

} // namespace

PluginLinesReading readPluginLines(const PluginDescription& description, const QStringList& lines)
{
    // The texts are read from the lines as they stood before fillPlugin
    // fitted them; the plugin generated again is compared with the file's
    // own lines, so a break the program would not make is refused.
    const QStringList joined = description.longestLine > 0 ? joinedLines(lines) : lines;
    Walk walk(description, joined);
    walk.read();
    MenuDefinition definition = walk.definition();
    const QStringList generated = fillPlugin(description, definition);
    qsizetype difference = firstDifference(generated, lines);
    if (difference < 0)
        return {std::move(definition), -1};
    // Earlier versions of the program wrote each line whole, however long:
    // 1.9 and 1.10 compile those.
    if (lines.size() < generated.size() && joinedLines(generated) == lines)
        return {std::move(definition), -1};

    // The guess reads an entry whose body departs from the form as one
    // without an ability, though the lines up to the departure, its body's
    // first lines or its closed test, are an ability's. Each plugin the
    // hints make, the first's, then both's, is one the file may have been,
    // and the file departs from the form where the plugin it follows
    // furthest ends.
    MenuDefinition hinted = definition;
    bool changed = false;
    const auto hint = [&hinted, &changed](int entry, Ability ability) {
        if (ability != Ability::AbilityNone && hinted.entries[entry].ability != ability) {
            hinted.entries[entry].ability = ability;
            changed = true;
        }
    };
    // Whether the hinted plugin is the file.
    const auto isTheFile = [&] {
        if (!changed)
            return false;
        changed = false;
        const qsizetype hintedDifference = firstDifference(fillPlugin(description, hinted), lines);
        difference = std::max(difference, hintedDifference);
        return hintedDifference < 0;
    };
    for (int i = 0; i < kEntryCount; ++i)
        hint(i, walk.actionsWithoutCooldown[i]);
    if (isTheFile())
        return {std::move(hinted), -1};
    for (int i = 0; i < kEntryCount; ++i)
        if (walk.respawnTested[i])
            hint(i, Ability::Respawn);
    if (isTheFile())
        return {std::move(hinted), -1};
    return {std::nullopt, difference};
}

namespace {

// The file's lines, or the reason it holds no text lines.
std::optional<QStringList> textLines(QByteArrayView bytes, QString& reason)
{
    if (bytes.isEmpty()) {
        reason = QStringLiteral("It is empty");
        return std::nullopt;
    }
    const auto lineOf = [&bytes](qsizetype at) { return bytes.first(at).count('\n') + 1; };
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) {
        reason = QStringLiteral("It is not text: line %1 holds a NUL byte").arg(lineOf(nul));
        return std::nullopt;
    }
    QStringList lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', from);
        QByteArrayView line = bytes.sliced(from, (end < 0 ? bytes.size() : end) - from);
        if (line.endsWith('\r'))
            line.chop(1);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        lines.append(utf8.decode(line));
        if (utf8.hasError()) {
            reason = QStringLiteral("It is not UTF-8 text: line %1 holds bytes that are not").arg(lines.size());
            return std::nullopt;
        }
        if (end < 0) {
            // Old Mac files end their lines so; the whole file may be one
            // such line.
            if (line.contains('\r'))
                reason = QStringLiteral("Line %1 ends in CR alone, a line end this program does not read")
                             .arg(lines.size());
            else
                reason = QStringLiteral("It ends inside line %1, without its line end, so it is cut short")
                             .arg(lines.size());
            return std::nullopt;
        }
        from = end + 1;
    }
    return lines;
}

} // namespace

qsizetype mostPluginSourceLines()
{
    static const qsizetype most = [] {
        qsizetype most = 0;
        for (auto generate : {generatePluginSource, designPluginSource}) {
            for (int a = 0; a < kAbilityCount; ++a) {
                MenuDefinition definition;
                // Their lines are there only with a command, free hours and
                // rules.
                definition.settings.chatCommand = QStringLiteral("/vipmenu");
                definition.settings.freeHoursFrom = 22;
                definition.settings.freeHoursTo = 9;
                // And with every bonus and the tag.
                PluginSettings& settings = definition.settings;
                settings.spawnArmor = settings.spawnHealth = settings.spawnGrenades = settings.spawnMoney = {1, 1};
                settings.kill = {1, 1, 1, 1, 100};
                settings.scoreboardTag = true;
                // The longest texts break the most lines.
                definition.title = QString(4 * kLongestPawnLine, u'x');
                for (int i = 0; i < kEntryCount; ++i) {
                    MenuEntry& entry = definition.entries[i];
                    entry.label = definition.title;
                    entry.ability = abilityFromPosition(a);
                    entry.weapon = weaponNames().front().toString();
                    // A speed of the entry's own adds a line to its body.
                    definition.settings.entries[i] = {1, 1};
                    definition.settings.entries[i].money = kDesignMoney / 2;
                    definition.settings.entries[i].speed = kDesignSpeed / 2;
                }
                most = std::max(most, generate(definition).size());
            }
        }
        return most;
    }();
    return most;
}

QString refusalBeforeSplitting(QByteArrayView bytes)
{
    if (bytes.count('\n') > mostPluginSourceLines()) {
        return QStringLiteral("It has more than %1 lines, more than any plugin this program writes")
            .arg(mostPluginSourceLines());
    }
    return {};
}

PluginSourceReading readPluginSource(QByteArrayView bytes)
{
    PluginSourceReading reading;
    reading.reason = refusalBeforeSplitting(bytes);
    if (!reading.reason.isEmpty())
        return reading;
    const bool byteOrderMark = bytes.startsWith("\xEF\xBB\xBF");
    if (byteOrderMark)
        bytes = bytes.sliced(3);
    const std::optional<QStringList> lines = textLines(bytes, reading.reason);
    if (!lines)
        return reading;

    const PluginLinesReading ours = readPluginLines(thisProgramsPlugin(), *lines);
    if (ours.definition) {
        reading.definition = ours.definition;
        return reading;
    }
    const PluginLinesReading design = readPluginLines(designsPlugin(), *lines);
    if (design.definition) {
        reading.definition = design.definition;
        reading.form = PluginSourceForm::Design;
        return reading;
    }
    // Told by the form the file follows further; at a tie, by the mark,
    // which only the design's files have.
    const bool designFurther = design.difference > ours.difference ||
                               (design.difference == ours.difference && byteOrderMark);
    const PluginLinesReading& closer = designFurther ? design : ours;
    if (closer.difference == lines->size()) {
        reading.reason =
            QStringLiteral("It is cut short: the plugin goes on after line %1").arg(closer.difference);
    } else {
        // The quoted line inside the sentence, so that it ends in a word and
        // the error box's final period follows, as after every reason.
        reading.reason = QStringLiteral("Line %1, %2, is not as this program writes it")
                             .arg(closer.difference + 1)
                             .arg(quoted((*lines)[closer.difference]));
    }
    return reading;
}

MenuDefinition readPluginSourceFile(const QString& path)
{
    const auto message = [&path](const QString& reason) {
        return QStringLiteral("Cannot open file \"%1\". %2").arg(fileErrorPath(path), reason);
    };
    const auto refuse = [&message](const QString& reason) { throw PluginSourceError(message(reason)); };
    const QFileInfo info(path);
    if (info.isDir())
        refuse(QStringLiteral("It is a folder"));
    // A device or a pipe may never end, or block the window.
    if (info.exists() && !info.isFile())
        refuse(QStringLiteral("It is not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(fileErrorReason(file.errorString()));
    const auto tooLarge = [&refuse] {
        refuse(QStringLiteral("It is larger than %1 MiB, far larger than any plugin this program writes")
                   .arg(kMostPluginSourceBytes / (1024 * 1024)));
    };
    if (file.size() > kMostPluginSourceBytes)
        tooLarge();
    try {
        // In pieces, so that a file that grows while it is read stops at the
        // bound too; each straight into its place, with no copy of a piece.
        constexpr qint64 kPiece = 1024 * 1024;
        QByteArray bytes;
        bytes.reserve(file.size() + kPiece);
        for (;;) {
            const qsizetype at = bytes.size();
            bytes.resize(at + kPiece);
            const qint64 read = file.read(bytes.data() + at, kPiece);
            bytes.resize(at + std::max<qint64>(read, 0));
            if (read <= 0)
                break;
            if (bytes.size() > kMostPluginSourceBytes)
                tooLarge();
        }
        if (file.error() != QFileDevice::NoError)
            refuse(fileErrorReason(file.errorString()));
        PluginSourceReading reading = readPluginSource(bytes);
        if (!reading.definition)
            refuse(reading.reason);
        return std::move(*reading.definition);
    } catch (const std::bad_alloc&) {
        // What was read is freed by now, so the message can be made.
        throw PluginSourceError(message(QStringLiteral("There is not enough memory to read it")));
    }
}
