#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <sys/resource.h>

// What a start-up probe tells the benchmark on its standard output, one line
// each: "painted" as soon as its window has been painted for the first time,
// then "rss <kB>", its peak resident memory once `afterPaint` has run, and it
// quits.
class ProbeReport : public QObject {
public:
    ProbeReport(QWidget* window, std::function<void()> afterPaint)
        : window_(window), afterPaint_(std::move(afterPaint))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // Reported once the paint has been handled, not before it.
            QMetaObject::invokeMethod(this, [this] { report(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void report()
    {
        std::puts("painted");
        std::fflush(stdout);
        afterPaint_();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("rss %ld\n", usage.ru_maxrss);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    QWidget* window_;
    std::function<void()> afterPaint_;
    bool painted_ = false;
};
