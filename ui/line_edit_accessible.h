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
// the edit's accessible object reports itself invalid, so Qt hands the
// platform's bridge its events without an object, and the bridge sends none
// a reader acts on. For a change the reader has already been told of another
// way, or one it would announce out of turn. Only edits with the object made
// here can be hushed; `change` runs either way.
void changeUnheard(QLineEdit* edit, const std::function<void()>& change);
