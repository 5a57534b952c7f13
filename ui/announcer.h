#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Has a screen reader speak a message about a window it would not speak
// unasked, such as what a button did without moving the focus. Qt 6.4 passes
// a changed name or description on to AT-SPI as the object rather than the
// new text, and Orca 43 then says nothing; what Orca does speak unasked is a
// notification being shown. So each message is told as the showing of a
// notification that carries it. The notification is the window's child but
// not among its accessible children, so between messages the window's tree
// holds no empty object. (Qt 6.8 sends QAccessibleAnnouncementEvent for this.)
class Announcer : public QObject {
    Q_OBJECT

public:
    explicit Announcer(QWidget* window);

    void announce(const QString& message);

    // The last message told; empty before the first.
    const QString& message() const { return message_; }

private:
    QString message_;
};
