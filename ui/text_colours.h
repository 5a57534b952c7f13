#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// The design's two status colours, which every line of the window that
// says good or bad takes: red (255, 0, 0) as "Не создавалось", green
// (0, 128, 0) as "Создано".
inline const QColor kBadColour(255, 0, 0);
inline const QColor kGoodColour(0, 128, 0);

// The colour a label's (or any widget's own) text is drawn in.
inline void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}
