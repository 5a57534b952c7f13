// Reads the fuzzer's bytes as a plugin file, and then a plugin made from a
// menu the bytes spell, changed here and there as the bytes say. A reading
// either gives a menu whose plugin has exactly the file's lines, or a reason;
// a plugin written as it is always reads back. A violation aborts, so
// libFuzzer keeps the input that caused it.

#include "design_plugin_source.h"
#include "menu_definition.h"
#include "pawn_text.h"
#include "plugin_source_generator.h"
#include "plugin_source_reader.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "%s %s\n", what, detail.left(300).toUtf8().constData());
    std::abort();
}

// The file's lines as the checks take them, apart from the reader: after a
// byte-order mark, split at each LF, a CR before it dropped.
QStringList linesOf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringList lines;
    while (!bytes.isEmpty()) {
        qsizetype end = bytes.indexOf('\n');
        if (end < 0)
            fail("a file without its last line end was read");
        QByteArrayView line = bytes.first(end);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(QString::fromUtf8(line));
        bytes = bytes.sliced(end + 1);
    }
    return lines;
}

// Whether a menu was read.
bool check(QByteArrayView bytes)
{
    const PluginSourceReading reading = readPluginSource(bytes);
    if (!reading.definition) {
        if (reading.reason.isEmpty())
            fail("refused without a reason");
        return false;
    }
    const MenuDefinition& definition = *reading.definition;
    const SourceBuffer expected = reading.form == PluginSourceForm::ThisProgram ? generatePluginSource(definition)
                                                                                : designPluginSource(definition);
    if (expected != linesOf(bytes))
        fail("a menu was read whose plugin is not the file");
    for (const MenuEntry& entry : definition.entries)
        if (entry.weapon && !weaponListTexts().contains(*entry.weapon))
            fail("a weapon was read that the window does not offer:", *entry.weapon);
    return true;
}

// Characters the escaping and the reader treat specially, and a few others.
constexpr char16_t kTelling[16] = {u'^',  u'"', u'%', u'\r', u'\n', u'/', u'*', u'\\',
                                   u'\0', u'\t', u'n', u'x',  u'5',  u' ', u'П', 0xD800};

QString textFrom(FuzzedDataProvider& input)
{
    QString text;
    for (char byte : input.ConsumeRandomLengthString(64))
        text.append(QChar(kTelling[std::uint8_t(byte) % 16]));
    return text;
}

MenuDefinition definitionFrom(FuzzedDataProvider& input)
{
    MenuDefinition definition;
    definition.title = textFrom(input);
    for (MenuEntry& entry : definition.entries) {
        entry.ability = abilityFromPosition(input.ConsumeIntegralInRange(-1, kAbilityCount - 1));
        entry.label = textFrom(input);
        entry.rounds = textFrom(input);
        if (input.ConsumeBool())
            entry.weapon = weaponNames()[input.ConsumeIntegralInRange<std::size_t>(0, weaponNames().size() - 1)]
                               .toString();
    }
    const auto flags = accessFlags();
    definition.settings.accessFlag = flags[input.ConsumeIntegralInRange<std::size_t>(0, flags.size() - 1)].letter;
    // Often a word the window would refuse, which the plugin leaves out.
    if (input.ConsumeBool())
        definition.settings.chatCommand = u'/' + textFrom(input);
    // Rules and amounts of any number, hours of any pair, the one the
    // window does not give among them, and empty entries left out or not.
    if (input.ConsumeBool()) {
        for (EntrySettings& entry : definition.settings.entries) {
            entry.fromRound = input.ConsumeIntegralInRange(-2, 5) == 5 ? input.ConsumeIntegral<int>()
                                                                        : input.ConsumeIntegralInRange(-2, 4);
            entry.usesPerMap = input.ConsumeIntegralInRange(-1, 3);
        }
        // Amounts of any number, those of the entry's ability and the
        // others', which nothing writes.
        for (EntrySettings& entry : definition.settings.entries) {
            if (input.ConsumeBool()) {
                entry.money = input.ConsumeIntegral<int>();
                entry.health = input.ConsumeIntegral<int>();
                entry.armor = input.ConsumeIntegral<int>();
                entry.gravityHundredths = input.ConsumeIntegral<int>();
                entry.speed = input.ConsumeIntegral<int>();
            }
        }
        definition.settings.freeHoursFrom = input.ConsumeIntegralInRange(-1, 24);
        definition.settings.freeHoursTo = input.ConsumeIntegralInRange(-1, 24);
        definition.settings.leaveOutEmptyEntries = input.ConsumeBool();
    }
    // Bonuses and the mark of any amounts and rounds, past their bounds too.
    if (input.ConsumeBool()) {
        PluginSettings& settings = definition.settings;
        for (SpawnBonus* bonus :
             {&settings.spawnArmor, &settings.spawnHealth, &settings.spawnGrenades, &settings.spawnMoney})
            *bonus = {input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>()};
        settings.spawnHelmet = input.ConsumeBool();
        settings.kill = {input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(),
                         input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>()};
        settings.scoreboardTag = input.ConsumeBool();
    }
    return definition;
}

// Whether the design's plugin of the menu is one line a line: the design
// puts its texts in as they are, line breaks too.
bool keepsItsLines(const MenuDefinition& definition)
{
    const auto plain = [](const QString& text) {
        return !text.contains(u'\r') && !text.contains(u'\n') && !text.contains(u'\0');
    };
    bool keeps = plain(definition.title);
    for (const MenuEntry& entry : definition.entries)
        keeps = keeps && plain(entry.label) && plain(entry.rounds);
    return keeps;
}

QByteArray fileBytes(const SourceBuffer& lines, bool byteOrderMark, bool crLf)
{
    QByteArray bytes = byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const QString& line : lines)
        bytes += pluginSourceLineBytes(line) + (crLf ? "\r\n" : "\n");
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    check(QByteArrayView(data, qsizetype(size)));

    FuzzedDataProvider input(data, size);
    const bool design = input.ConsumeBool();
    const MenuDefinition definition = definitionFrom(input);
    QByteArray bytes = fileBytes(design ? designPluginSource(definition) : generatePluginSource(definition),
                                 input.ConsumeBool(), input.ConsumeBool());
    if (!check(bytes) && (!design || keepsItsLines(definition)))
        fail("a plugin as written was refused:", readPluginSource(bytes).reason);

    // Bytes replaced, removed and put in, anywhere.
    const int changes = input.ConsumeIntegralInRange(1, 4);
    for (int i = 0; i < changes && !bytes.isEmpty(); ++i) {
        const qsizetype at = input.ConsumeIntegralInRange<qsizetype>(0, bytes.size() - 1);
        switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0:
            bytes[at] = char(input.ConsumeIntegral<std::uint8_t>());
            break;
        case 1:
            bytes.remove(at, input.ConsumeIntegralInRange<qsizetype>(1, 64));
            break;
        default:
            bytes.insert(at, QByteArray::fromStdString(input.ConsumeRandomLengthString(16)));
            break;
        }
    }
    check(bytes);
    return 0;
}
