#pragma once

#include "plugin_source_generator.h"

#include <gtest/gtest.h>

// Tests find a generated line by how it begins, never by its number, so that
// a line added to the template moves no test and a missing one is named.

// The one line that begins with `start`: empty, and a test failure, when
// none does or more than one does.
inline QString lineStartingWith(const SourceBuffer& lines, const QString& start)
{
    QString found;
    int count = 0;
    for (const QString& line : lines) {
        if (line.startsWith(start) && count++ == 0)
            found = line;
    }
    if (count != 1) {
        ADD_FAILURE() << count << " generated lines begin with \"" << start.toStdString() << '"';
        return {};
    }
    return found;
}

// Entry n's cooldown, "#define ITEMn".
inline QString cooldownLine(const SourceBuffer& lines, int n)
{
    return lineStartingWith(lines, QStringLiteral("#define ITEM%1\t").arg(n));
}

// The menu's title as adminmenu() writes it into the menu.
inline QString menuTitleLine(const SourceBuffer& lines)
{
    return lineStartingWith(lines, QStringLiteral("len = formatex("));
}

// Entry n's line of the menu, both of its forms.
inline QString menuEntryLine(const SourceBuffer& lines, int n)
{
    return lineStartingWith(lines,
                            QStringLiteral("len += formatex(menu[len], charsmax(menu) - len, (blockset[id][%1]").arg(n));
}
