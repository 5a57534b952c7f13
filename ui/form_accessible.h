#pragma once

// Qt reports a top-level QWidget as a client area ("filler" on Linux), which
// screen readers do not announce as a window; the main window reports itself
// as one, named by its title. Its accessible children are its child controls
// but those it keeps hidden (an empty line), which Qt would list as well.
// Safe to call more than once.
void installFormAccessibility();
