#pragma once

#include <QObject>

class QSocketNotifier;

// While it lives, SIGTERM and SIGINT close every top-level window instead of
// killing the process, so a session logout or Ctrl+C in a terminal ends the
// program as its close button does: the event loop returns 0. Each signal's
// earlier handler is put back on destruction.
//
// On Unix only; elsewhere it does nothing, as Windows tells a windowed
// program of a logout through its windows, which Qt already closes.
// At most one may exist at a time, and only while a QApplication does. Should
// the pipe it needs be refused, the signals keep their earlier handling.
class CloseOnTermination : public QObject {
    Q_OBJECT

public:
    explicit CloseOnTermination(QObject* parent = nullptr);
    ~CloseOnTermination() override;

private:
    void closeWindows();

    QSocketNotifier* notifier_ = nullptr;
};
