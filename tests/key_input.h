#pragma once

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

// Types text key by key as a keyboard would; unlike QTest::keyClicks it
// handles characters outside Latin-1 (Cyrillic labels).
inline void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Turns the mouse wheel by `notches` (positive: away from the user) with the
// pointer over the middle of `over`. The event goes where the platform's
// would: to the control under the pointer, as a spontaneous event, so that
// Qt may give that control the focus and pass the event up to its parents
// until one takes it.
inline void turnWheel(QWidget* over, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* window = over->window();
    const QPoint inWindow = over->mapTo(window, over->rect().center());
    QWidget* target = window->childAt(inWindow);
    if (!target)
        target = window;
    QWheelEvent event(target->mapFrom(window, inWindow), window->mapToGlobal(inWindow), QPoint(),
                      QPoint(0, QWheelEvent::DefaultDeltasPerStep * notches), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
}
