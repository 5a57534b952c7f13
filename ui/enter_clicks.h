#pragma once

class QAbstractButton;

// Makes Return and keypad Enter, pressed with no modifier, click `button`
// while it has the focus, in every style, as on Windows and in GTK and KDE
// programs; Qt's own push buttons do so only in dialogs. The button owns what
// this installs on it.
void clickOnEnter(QAbstractButton* button);
