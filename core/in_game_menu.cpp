#include "in_game_menu.h"

#include "pawn_text.h"
#include "plugin_source_generator.h"

#include <algorithm>
#include <cstdint>

namespace {

// What one formatex call writes for `format`, the inside of its format
// literal, up to `room` bytes: the cells the compiler stores for the literal,
// each as the byte the server cuts it to, up to a cell 0, which ends the
// format; "%%" is one '%'. It is the only directive left, the figure standing
// in place of %d already; any other '%' is kept as it is.
QByteArray formatted(QStringView format, qsizetype room)
{
    const QByteArray source = pluginSourceLineBytes(format);
    PawnLiteralCells cells(source);
    QByteArray text;
    text.reserve(std::min(room, source.size()));
    bool percent = false; // a '%' cell read and not yet written
    while (text.size() < room) {
        const std::optional<PawnCell> cell = cells.next();
        if (!cell)
            break;
        if (*cell == 0) {
            percent = false;
            break;
        }
        if (percent) {
            percent = false;
            text += '%';
            if (*cell == '%')
                continue;
        }
        if (*cell == '%')
            percent = true;
        else
            text += char(*cell);
    }
    if (percent)
        text += '%';
    text.truncate(room);
    return text;
}

// UTIL_CheckValidChar on the buffer's last character: its byte count when it
// is cut short or malformed, else 0.
qsizetype brokenLastCharacterBytes(const QByteArray& menu)
{
    if (menu.isEmpty() || !(menu.back() & 0x80))
        return 0;
    qsizetype at = menu.size() - 1;
    qsizetype count = 1;
    for (; at > 0 && (menu[at] & 0xC0) == 0x80; --at)
        ++count;
    qsizetype expected = 0;
    switch (std::uint8_t(menu[at]) & 0xF0) {
    case 0xC0:
    case 0xD0:
        expected = 2;
        break;
    case 0xE0:
        expected = 3;
        break;
    case 0xF0:
        expected = 4;
        break;
    }
    return expected == count ? 0 : count;
}

// The widest figure "Ждите %d" shows for the entry: its count's cell as the
// compilers read it, 0 where they read none.
qint32 shownRounds(const MenuEntry& entry)
{
    if (entry.ability == Ability::AbilityNone)
        return 0;
    return readPawnRoundCount(entry.rounds).cell;
}

} // namespace

int inGameMenuBytes(const MenuDefinition& definition)
{
    // adminmenu()'s buffer, a byte a cell. Each formatex call writes into the
    // room left before the last cell, and where it fills that room it takes
    // back a character it cut short.
    QByteArray menu;
    const auto formatex = [&menu](QStringView format) {
        const qsizetype room = kMenuBufferCells - 1 - menu.size();
        const QByteArray text = formatted(format, room);
        menu += text;
        if (text.size() == room)
            menu.chop(brokenLastCharacterBytes(menu));
    };
    formatex(kMenuTitleFormat.toString()
                 .replace(QStringLiteral("$title$"), pawnStringText(definition.title, PawnLiteral::FormatString)));
    for (int i = 0; i < kEntryCount; ++i) {
        const MenuEntry& entry = definition.entries[i];
        formatex(kMenuUnavailableEntryFormat.toString()
                     .replace(QStringLiteral("$n$"), QString::number(i + 1))
                     .replace(QStringLiteral("$roundWord$"), menuRoundWord(i).toString())
                     .replace(QStringLiteral("%d"), QString::number(shownRounds(entry)))
                     .replace(QStringLiteral("$label$"), pawnStringText(entry.label, PawnLiteral::FormatString)));
    }
    formatex(kMenuExitFormat);
    // show_menu sends the text up to its first zero byte.
    const qsizetype end = menu.indexOf('\0');
    return int(end < 0 ? menu.size() : end);
}
