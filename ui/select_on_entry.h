#pragma once

class QLineEdit;
class QWidget;

// Entering `field` by Tab or Shift+Tab selects the whole text of `edit` (the
// field itself, or the edit it wraps) as Qt does, but only once the focus
// change has been reported. Qt selects while the field takes the focus, before
// the report, and a screen reader then reads the selected text ahead of the
// field's name, and again after it.
void selectAllAfterEntry(QWidget* field, QLineEdit* edit);
