#pragma once

// Qt reports a top-level QWidget as a client area ("filler" on Linux), which
// screen readers do not announce as a window; the main window reports itself
// as one, named by its title. Safe to call more than once.
void installFormAccessibility();
