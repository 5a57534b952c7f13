#pragma once

class QLineEdit;
class QWidget;

// Entering `field` by Tab or Shift+Tab selects the whole text of `edit` (the
// field itself, or the edit it wraps) as Qt does, but only once the focus
// change has been reported. Qt selects while the field takes the focus, before
// the report, and a screen reader then reads the selected text ahead of the
// field's name, and again after it. A field that wraps its edit is reported
// with its text, so a reader is not told of that selection again.
void selectAllAfterEntry(QWidget* field, QLineEdit* edit);

// From now on, a line edit (or an editable combo box's) that loses the focus
// clears its selection, as Qt's do, without a screen reader hearing of it.
// The reader would speak the clearing as the next field's name is due. Safe
// to call more than once.
void deselectUnheardOnLeaving();
