#pragma once

#include <functional>

class QLineEdit;

// Every QLineEdit of the program gets the accessible object made here in
// place of Qt's, which is a private class Qt does not export and so cannot be
// subclassed: the same role, state, text and editing, with two differences a
// screen reader needs under Qt 6.4.2 (Debian 12), told at the definitions.
// A spin box's edit is left to Qt, which gives it none of its own. Safe to
// call more than once.
void installLineEditAccessibility();

// Runs `change` on `edit` without a screen reader hearing of it: meanwhile
// the edit's accessible object reports itself invalid, so Qt 6.4 hands the
// platform's bridge the edit's events without an object. The Windows bridge
// drops those; the AT-SPI bridge sends them from the null object, which the
// AT-SPI client library drops before a reader sees them. For a change the
// reader has been told of another way, or would announce out of turn. Only
// edits with the object made here are hushed; `change` runs either way.
void changeUnheard(QLineEdit* edit, const std::function<void()>& change);
