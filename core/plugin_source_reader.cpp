#include "plugin_source_reader.h"

#include "design_plugin_source.h"
#include "pawn_text.h"
#include "plugin_source_generator.h"
#include "source_file_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <new>

namespace {

// Where the menu's texts stand in a plugin is learnt from the generator
// itself: it is given a probe menu whose texts are marks no generated line
// holds otherwise (private-use characters, which no escaping touches), and
// each line that holds a mark shows the fixed text around that field.

enum class Field { None, Title, Label, Rounds, Weapon };

constexpr char16_t kTitleMark = 0xE000;
constexpr char16_t kLabelMarks = 0xE010;
constexpr char16_t kRoundsMarks = 0xE020;
constexpr char16_t kWeaponMarks = 0xE030;

// A line of the probe's plugin: fixed text, or the text around the places
// where one field's value stands (each place holds the same value).
struct TemplateLine {
    Field field = Field::None;
    int entry = 0;
    // A fixed line is its one piece; a field stands between two pieces.
    QStringList pieces;
};

TemplateLine templateLine(const QString& line)
{
    for (QChar c : line) {
        const char16_t u = c.unicode();
        Field field = Field::None;
        int entry = 0;
        if (u == kTitleMark) {
            field = Field::Title;
        } else if (u >= kLabelMarks && u < kLabelMarks + kEntryCount) {
            field = Field::Label;
            entry = u - kLabelMarks;
        } else if (u >= kRoundsMarks && u < kRoundsMarks + kEntryCount) {
            field = Field::Rounds;
            entry = u - kRoundsMarks;
        } else if (u >= kWeaponMarks && u < kWeaponMarks + kEntryCount) {
            field = Field::Weapon;
            entry = u - kWeaponMarks;
        } else {
            continue;
        }
        return {field, entry, line.split(c)};
    }
    return {Field::None, 0, {line}};
}

QList<TemplateLine> templateLines(const SourceBuffer& lines, qsizetype from, qsizetype count)
{
    QList<TemplateLine> result;
    for (qsizetype i = from; i < from + count; ++i)
        result.append(templateLine(lines[i]));
    return result;
}

MenuDefinition probe(Ability ability, bool weapons)
{
    MenuDefinition definition;
    definition.title = QChar(kTitleMark);
    for (int i = 0; i < kEntryCount; ++i) {
        MenuEntry& entry = definition.entries[i];
        entry.label = QChar(kLabelMarks + i);
        entry.rounds = QChar(kRoundsMarks + i);
        entry.ability = ability;
        if (weapons)
            entry.weapon = QString(QChar(kWeaponMarks + i));
    }
    return definition;
}

// A generator's plugin as fixed segments with an entry's branch body between
// each two: segment 0, body of entry 1, segment 1, ... body of entry 9,
// segment 9. The bodies are what the entry's ability and weapon choose.
struct Layout {
    std::array<QList<TemplateLine>, kEntryCount + 1> segments;
    // By entry, ability (AbilityNone first) and weapon (without, with).
    std::array<std::array<std::array<QList<TemplateLine>, 2>, kAbilityCount + 1>, kEntryCount> bodies;
};

Layout learnLayout(SourceBuffer (*generate)(const MenuDefinition&))
{
    Layout layout;
    const SourceBuffer plain = generate(probe(Ability::AbilityNone, false));
    const SourceBuffer armed = generate(probe(Ability::AbilityNone, true));
    // Where each body starts, in the plain plugin: its weapon line's place in
    // the armed one, less the weapon lines of the entries before it.
    std::array<qsizetype, kEntryCount> bodyStarts{};
    int found = 0;
    for (qsizetype i = 0; i < armed.size(); ++i) {
        const TemplateLine line = templateLine(armed[i]);
        if (line.field == Field::Weapon && line.entry == found && found < kEntryCount) {
            bodyStarts[found] = i - found;
            layout.bodies[found][0][1] = {line};
            ++found;
        }
    }
    Q_ASSERT(found == kEntryCount && armed.size() == plain.size() + kEntryCount);
    qsizetype from = 0;
    for (int i = 0; i <= kEntryCount; ++i) {
        const qsizetype to = i < kEntryCount ? bodyStarts[i] : plain.size();
        layout.segments[i] = templateLines(plain, from, to - from);
        from = to;
    }
    for (int a = 0; a < kAbilityCount; ++a) {
        for (int weapon = 0; weapon < 2; ++weapon) {
            const SourceBuffer lines = generate(probe(abilityFromPosition(a), weapon == 1));
            const qsizetype bodySize = (lines.size() - plain.size()) / kEntryCount;
            Q_ASSERT(lines.size() == plain.size() + kEntryCount * bodySize);
            for (int i = 0; i < kEntryCount; ++i)
                layout.bodies[i][a + 1][weapon] = templateLines(lines, bodyStarts[i] + i * bodySize, bodySize);
        }
    }
    return layout;
}

struct Form {
    PluginSourceForm form;
    SourceBuffer (*generate)(const MenuDefinition&);
    // The typed text of a string literal's inside; the design put texts in
    // as they stand.
    std::optional<QString> (*typedText)(QStringView inside, PawnLiteral kind);
    const Layout& layout;
};

std::optional<QString> asTyped(QStringView inside, PawnLiteral)
{
    return inside.toString();
}

const Form& thisProgramsForm()
{
    static const Layout layout = learnLayout(generatePluginSource);
    static const Form form{PluginSourceForm::ThisProgram, generatePluginSource, pawnTypedText, layout};
    return form;
}

const Form& designForm()
{
    static const Layout layout = learnLayout(designPluginSource);
    static const Form form{PluginSourceForm::Design, designPluginSource, asTyped, layout};
    return form;
}

// The value standing between the pieces of `templ` in `line`, if the line
// has its fixed text and the same value in every place.
std::optional<QStringView> fieldValue(const TemplateLine& templ, QStringView line)
{
    const QStringList& pieces = templ.pieces;
    const qsizetype places = pieces.size() - 1;
    qsizetype fixed = 0;
    for (const QString& piece : pieces)
        fixed += piece.size();
    if (places <= 0 || line.size() < fixed || (line.size() - fixed) % places != 0)
        return std::nullopt;
    const qsizetype size = (line.size() - fixed) / places;
    if (!line.startsWith(pieces.front()))
        return std::nullopt;
    const QStringView value = line.sliced(pieces.front().size(), size);
    qsizetype at = pieces.front().size();
    for (qsizetype p = 1; p < pieces.size(); ++p) {
        if (line.sliced(at, size) != value)
            return std::nullopt;
        at += size;
        if (line.sliced(at, pieces[p].size()) != pieces[p])
            return std::nullopt;
        at += pieces[p].size();
    }
    return value;
}

bool isWeaponName(QStringView text)
{
    for (QStringView name : weaponNames())
        if (name == text)
            return true;
    return false;
}

// Takes a field's value out of one line into the definition; false when the
// line does not have the template's form.
bool take(const Form& form, const TemplateLine& templ, QStringView line, MenuDefinition& definition)
{
    if (templ.field == Field::None)
        return line == templ.pieces.front();
    const std::optional<QStringView> value = fieldValue(templ, line);
    if (!value)
        return false;
    MenuEntry& entry = definition.entries[templ.entry];
    switch (templ.field) {
    case Field::Title:
    case Field::Label: {
        const std::optional<QString> typed = form.typedText(*value, PawnLiteral::FormatString);
        if (!typed)
            return false;
        (templ.field == Field::Title ? definition.title : entry.label) = *typed;
        return true;
    }
    case Field::Rounds:
        entry.rounds = value->toString();
        return true;
    case Field::Weapon: {
        const std::optional<QString> typed = form.typedText(*value, PawnLiteral::Plain);
        if (!typed || !isWeaponName(*typed))
            return false;
        entry.weapon = *typed;
        return true;
    }
    case Field::None:
        break;
    }
    return false;
}

// Takes entry `entry`'s body, which starts at lines[at], into the definition
// and gives its size: the body whose lines follow, with the next segment's
// first line after them; when there is none, the one that fits the most
// lines, so that generating again differs first where the file does.
qsizetype takeBody(const Form& form, int entry, const QStringList& lines, qsizetype at, MenuDefinition& definition)
{
    const QList<TemplateLine>& next = form.layout.segments[entry + 1];
    MenuDefinition best = definition;
    qsizetype bestFit = -1;
    qsizetype bestSize = 0;
    for (int a = 0; a <= kAbilityCount; ++a) {
        for (int weapon = 0; weapon < 2; ++weapon) {
            const QList<TemplateLine>& body = form.layout.bodies[entry][a][weapon];
            MenuDefinition taken = definition;
            taken.entries[entry].ability = abilityFromPosition(a - 1);
            qsizetype fit = 0;
            while (fit < body.size() && at + fit < lines.size() && take(form, body[fit], lines[at + fit], taken))
                ++fit;
            if (fit == body.size() &&
                (next.isEmpty() || (at + fit < lines.size() && take(form, next.front(), lines[at + fit], taken)))) {
                definition = std::move(taken);
                return body.size();
            }
            if (fit > bestFit) {
                best = std::move(taken);
                bestFit = fit;
                bestSize = body.size();
            }
        }
    }
    definition = std::move(best);
    return bestSize;
}

// The menu as far as the lines show it; where they do not, the fresh
// definition's parts stand. Whether it is the file's menu is then told by
// generating it again.
MenuDefinition guessDefinition(const Form& form, const QStringList& lines)
{
    MenuDefinition definition;
    qsizetype at = 0;
    for (int s = 0; s <= kEntryCount; ++s) {
        for (const TemplateLine& templ : form.layout.segments[s]) {
            if (at < lines.size())
                take(form, templ, lines[at], definition);
            ++at;
        }
        if (s < kEntryCount)
            at += takeBody(form, s, lines, at, definition);
    }
    return definition;
}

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

struct Attempt {
    std::optional<MenuDefinition> definition;
    // Where the file stops being as the form writes it.
    qsizetype difference = -1;
    qsizetype expectedLines = 0;
};

Attempt attempt(const Form& form, const QStringList& lines)
{
    MenuDefinition definition = guessDefinition(form, lines);
    const SourceBuffer expected = form.generate(definition);
    const qsizetype difference = firstDifference(expected, lines);
    if (difference < 0)
        return {std::move(definition), -1, expected.size()};
    return {std::nullopt, difference, expected.size()};
}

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
                for (MenuEntry& entry : definition.entries) {
                    entry.ability = abilityFromPosition(a);
                    entry.weapon = weaponNames().front().toString();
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

    const Attempt ours = attempt(thisProgramsForm(), *lines);
    if (ours.definition) {
        reading.definition = ours.definition;
        return reading;
    }
    const Attempt design = attempt(designForm(), *lines);
    if (design.definition) {
        reading.definition = design.definition;
        reading.form = PluginSourceForm::Design;
        return reading;
    }
    // Told by the form the file follows further; at a tie, by the mark,
    // which only the design's files have.
    const bool designFurther = design.difference > ours.difference ||
                               (design.difference == ours.difference && byteOrderMark);
    const Attempt& closer = designFurther ? design : ours;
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
