#pragma once

#include <QWheelEvent>
#include <QWidget>

// Whether `widget` takes a turn of the wheel: only while it has the focus, so
// that the wheel turned over it on the way to another control leaves it
// alone. Otherwise the event is ignored, and Qt passes it on to the parent.
inline bool takesWheel(const QWidget* widget, QWheelEvent* event)
{
    if (widget->hasFocus())
        return true;
    event->ignore();
    return false;
}
