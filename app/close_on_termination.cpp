#include "close_on_termination.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <QApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 2> kSignals = {SIGTERM, SIGINT};

// A signal handler may do almost nothing safely, so it only writes a byte
// into a pipe whose other end the event loop watches.
std::array<int, 2> signalPipe = {-1, -1};
std::array<struct sigaction, kSignals.size()> earlierActions;

void onSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

bool makeNonBlockingPipe()
{
    if (::pipe(signalPipe.data()) != 0)
        return false;
    for (int fd : signalPipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

} // namespace

CloseOnTermination::CloseOnTermination(QObject* parent) : QObject(parent)
{
    if (!makeNonBlockingPipe())
        return;
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &CloseOnTermination::closeWindows);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &earlierActions[i]);
}

CloseOnTermination::~CloseOnTermination()
{
    if (!notifier_)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &earlierActions[i], nullptr);
    delete notifier_;
    for (int& fd : signalPipe) {
        ::close(fd);
        fd = -1;
    }
}

void CloseOnTermination::closeWindows()
{
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    // The last window closing is what ends the event loop, as when a user
    // closes it.
    QApplication::closeAllWindows();
}

#else

CloseOnTermination::CloseOnTermination(QObject* parent) : QObject(parent) {}
CloseOnTermination::~CloseOnTermination() = default;
void CloseOnTermination::closeWindows() {}

#endif
