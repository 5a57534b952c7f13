#pragma once

// Qt's own accessible combo box reports an editable box's text as its name
// on Unix, where it expects a label beside the box to name it; the pickers
// have none, so a picker with an accessible name reports that name instead,
// and its text as its value. Safe to call more than once.
void installPickerAccessibility();
