#include "close_on_termination.h"
#include "unit1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>

#include <signal.h>

namespace {

struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& signalCase, std::ostream* os)
{
    *os << signalCase.name;
}

const SignalCase kSignalCases[] = {
    {"SIGTERM", SIGTERM},
    {"SIGINT", SIGINT},
};

// exec()'s result should the signal never close the window.
constexpr int kNeverClosed = 77;

void earlierHandler(int) {}

class CloseOnTerminationTest : public testing::TestWithParam<SignalCase> {};

TEST_P(CloseOnTerminationTest, ClosesTheWindowAndTheEventLoopReturnsZero)
{
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const CloseOnTermination closeOnTermination;

    const int signal = GetParam().signal;
    QTimer::singleShot(0, &form, [signal] { std::raise(signal); });
    // Ends a loop the signal failed to end, so the failure shows instead of
    // a hang; it measures nothing.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(kNeverClosed); });
    guard.start(std::chrono::seconds(20));

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form.isVisible());
}

TEST_P(CloseOnTerminationTest, PutsBackTheEarlierHandler)
{
    const int signal = GetParam().signal;
    struct sigaction mine {};
    mine.sa_handler = earlierHandler;
    struct sigaction original {};
    ASSERT_EQ(::sigaction(signal, &mine, &original), 0);

    { const CloseOnTermination closeOnTermination; }

    struct sigaction now {};
    ::sigaction(signal, &original, &now);
    EXPECT_EQ(now.sa_handler, &earlierHandler);
}

INSTANTIATE_TEST_SUITE_P(Signals, CloseOnTerminationTest, testing::ValuesIn(kSignalCases),
                         [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

} // namespace
