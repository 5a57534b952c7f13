// Builds a menu definition from the fuzzer's bytes, generates its plugin and
// checks what holds for every definition. A violation aborts, so libFuzzer
// keeps the input that caused it.

#include "menu_definition.h"
#include "pawn_literals.h"
#include "pawn_text.h"
#include "plugin_description.h"
#include "plugin_source_generator.h"
#include "source_file_writer.h"
#include "utf8_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The length one text of an input may be stretched to.
constexpr qsizetype kLongText = qsizetype(1) << 20;
// The title, and the label, rounds and weapon of each entry.
constexpr int kTextCount = 1 + 3 * kEntryCount;

// Code units the generator treats specially or an encoder can get wrong, so
// that one form of text is made of nothing else.
constexpr char16_t kTelling[16] = {u'^',  u'"',  u'%',    u'\r',   u'\n',   u'/',   u'*',   u'\\',
                                   u'\0', u'\t', 0xD800, 0xDBFF, 0xDC00, 0xDFFF, u'П', 0xFFFD};

QString decoded(const std::string& bytes, int form)
{
    switch (form) {
    case 0: // every code unit up to U+00FF: NUL, control characters, ASCII
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    case 1: { // any code unit, lone surrogates included
        QString text;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            text.append(QChar(char16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8)));
        return text;
    }
    case 2: // whole characters beyond the BMP as surrogate pairs
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    default: {
        QString text;
        for (char byte : bytes)
            text.append(QChar(kTelling[std::uint8_t(byte) % 16]));
        return text;
    }
    }
}

// Texts in the order they are taken. In one input of sixteen, one of them is
// repeated up to about a megabyte, so that short inputs reach long texts
// while most inputs stay quick.
class TextSource {
public:
    explicit TextSource(FuzzedDataProvider& input)
        : input_(input),
          longOne_(input.ConsumeIntegral<std::uint8_t>() >= 0xF0 ? input.ConsumeIntegral<std::uint8_t>() % kTextCount
                                                                 : -1)
    {
    }

    QString take()
    {
        // Low two bits: the form; the rest: how many times to double a long
        // text, so that its lengths spread evenly over the powers of two.
        const std::uint8_t control = input_.ConsumeIntegral<std::uint8_t>();
        QString text = decoded(input_.ConsumeRandomLengthString(), control & 3);
        if (taken_++ == longOne_ && !text.isEmpty()) {
            const int doublings = (control >> 2) % 21;
            text = text.repeated(std::max<qsizetype>(1, std::min(qsizetype(1) << doublings, kLongText / text.size())));
        }
        return text;
    }

private:
    FuzzedDataProvider& input_;
    const int longOne_;
    int taken_ = 0;
};

MenuDefinition definitionFrom(FuzzedDataProvider& input)
{
    TextSource texts(input);
    MenuDefinition definition;
    definition.title = texts.take();
    for (MenuEntry& entry : definition.entries) {
        entry.ability = abilityFromPosition(input.ConsumeIntegralInRange(-1, kAbilityCount - 1));
        const bool armed = input.ConsumeBool();
        entry.label = texts.take();
        entry.rounds = texts.take();
        if (armed)
            entry.weapon = texts.take();
    }
    return definition;
}

// The untouched plugin's lines and what each entry adds to its own branch:
// no text adds or splits a line but where fittedLines breaks it.
qsizetype expectedLineCount(const MenuDefinition& definition)
{
    static const qsizetype plainLineCount = generatePluginSource(MenuDefinition()).size();
    qsizetype count = plainLineCount;
    for (const MenuEntry& entry : definition.entries) {
        if (entry.ability != Ability::AbilityNone)
            count += abilityActionLines(entry.ability).size() + 2;
        if (entry.weapon)
            ++count;
    }
    return count;
}

// What the written bytes must decode to: the line itself, with U+FFFD for
// each surrogate that is not half of a pair.
QString withUnpairedSurrogatesReplaced(const QString& line)
{
    QString text = line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

[[noreturn]] void fail(const char* what, qsizetype lineIndex, const QString& line)
{
    std::fprintf(stderr, "line %lld (of %lld chars) %s: %s\n", static_cast<long long>(lineIndex + 1),
                 static_cast<long long>(line.size()), what, line.left(300).toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const MenuDefinition definition = definitionFrom(input);
    const SourceBuffer lines = generatePluginSource(definition);

    const qsizetype joinedCount = joinedLines(lines).size();
    if (joinedCount != expectedLineCount(definition)) {
        std::fprintf(stderr, "%lld lines joined, expected %lld\n", static_cast<long long>(joinedCount),
                     static_cast<long long>(expectedLineCount(definition)));
        std::abort();
    }
    // A round count is code, never cut: one too long for a line of 1.8.2 in
    // any form leaves its directive or comment longer, and only then. The
    // comment, moved to a line of its own, takes the blanks before it.
    bool roundCountTooLong = false;
    for (const MenuEntry& entry : definition.entries)
        roundCountTooLong = roundCountTooLong || !roundCountFits(thisProgramsPlugin(), entry.rounds);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray bytes = pluginSourceLineBytes(lines[i]);
        const bool roundCountLine = lines[i].startsWith(u"#define ITEM") || lines[i].trimmed().startsWith(u"//");
        if (bytes.size() > kLongestPawnLine && !(roundCountTooLong && roundCountLine))
            fail("is longer than the 1.8.2 compiler reads", i, lines[i]);
        if (!isWellFormedUtf8(bytes))
            fail("is written as ill-formed UTF-8", i, lines[i]);
        if (QString::fromUtf8(bytes) != withUnpairedSurrogatesReplaced(lines[i]))
            fail("is written as other text", i, lines[i]);
        if (bytes.contains('\r') || bytes.contains('\n'))
            fail("holds a line break", i, lines[i]);
        if (bytes.contains('\0'))
            fail("holds a NUL", i, lines[i]);
        switch (pawnLineEnd(lines[i])) {
        case PawnLineEnd::Code:
            break;
        case PawnLineEnd::InStringLiteral:
            fail("ends inside a string literal", i, lines[i]);
        case PawnLineEnd::InBlockComment:
            fail("ends inside a comment", i, lines[i]);
        case PawnLineEnd::UnknownEscape:
            fail("has an escape the compiler does not know", i, lines[i]);
        }
    }
    return 0;
}
