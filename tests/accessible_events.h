#pragma once

#include <QAccessible>
#include <QStringList>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <algorithm>
#include <utility>
#include <vector>

// The events the window hands to the platform's screen-reader bridge, caught
// on their way by Qt's test hook while an instance lives. Each is read as it
// comes, since what a bridge sends is what the object says at that moment.
// Qt passes events on only while a reader listens, which here no bridge
// says; so the platform's accessibility is switched on meanwhile, as Qt's
// own tests do. Qt calls the hook only for an event whose object is valid,
// the only kind a bridge names to a reader, so an event no reader hears is
// not recorded.
class AccessibleEvents {
public:
    struct Event {
        QAccessible::Event type;
        QObject* object;
        QAccessible::Role role;
        QString name;
        // The text a text change puts in, as a bridge sends it on.
        QString inserted;
    };

    AccessibleEvents() : platform_(QGuiApplicationPrivate::platformIntegration()->accessibility())
    {
        current_ = this;
        previous_ = QAccessible::installUpdateHandler(&record);
        wasActive_ = platform_ && platform_->isActive();
        if (platform_)
            platform_->setActive(true);
    }
    ~AccessibleEvents()
    {
        if (platform_)
            platform_->setActive(wasActive_);
        QAccessible::installUpdateHandler(previous_);
        current_ = nullptr;
    }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    // What the shown notifications said, in order.
    QStringList announcements() const
    {
        QStringList said;
        for (const Event& event : events)
            if (event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification)
                said.append(event.name);
        return said;
    }

    // The position of the first event of `type` for `object` at or after
    // `from`, or -1.
    int indexOf(QAccessible::Event type, const QObject* object, int from = 0) const
    {
        for (int i = from; i < int(events.size()); ++i)
            if (events[i].type == type && events[i].object == object)
                return i;
        return -1;
    }

    std::vector<Event> events;

private:
    static void record(QAccessibleEvent* event)
    {
        QAccessibleInterface* iface = event->accessibleInterface();
        QString inserted;
        if (event->type() == QAccessible::TextUpdated)
            inserted = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
        else if (event->type() == QAccessible::TextInserted)
            inserted = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
        current_->events.push_back({event->type(), iface ? iface->object() : event->object(),
                                    iface ? iface->role() : QAccessible::NoRole,
                                    iface ? iface->text(QAccessible::Name) : QString(), inserted});
    }

    static inline AccessibleEvents* current_ = nullptr;
    QPlatformAccessibility* platform_;
    QAccessible::UpdateHandler previous_ = nullptr;
    bool wasActive_ = false;
};

// The ranges a screen reader reads `text` by, as Orca 43 makes them: from the
// start, it asks for the run of attributes at an offset, goes on from the
// run's end (or one further, for an empty run), and joins each run to the
// last when their attributes are the same, so a range ends where the last
// run asked for ends. Offsets are in characters.
inline std::vector<std::pair<int, int>> readingRanges(QAccessibleTextInterface* text)
{
    std::vector<std::pair<int, int>> ranges;
    QString last;
    for (int offset = 0; offset < text->characterCount();) {
        int start = 0;
        int end = 0;
        const QString attributes = text->attributes(offset, &start, &end);
        if (!ranges.empty() && attributes == last)
            ranges.back().second = end;
        else
            ranges.emplace_back(std::max(start, offset), end);
        last = attributes;
        offset = std::max(end, offset + 1);
    }
    return ranges;
}
