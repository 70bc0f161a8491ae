/*
 * Raises real signals in the test process and checks what TerminalSignals records while it lives
 * and puts back when it is destroyed. HandlerOf reads the current handler, so the tests can
 * compare it before, during and after the object's scope.
 */
#include "machine/terminal/terminal_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace prepay {
namespace {

// With a null new action, sigaction only reports the current one and changes nothing.
void (*HandlerOf(int number))(int) {
  struct sigaction current {};
  sigaction(number, nullptr, &current);
  return current.sa_handler;
}

TEST(TerminalSignals, ACaughtSignalBecomesItsExitStatus) {
  const struct {
    int number;
    int status;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const auto& c : cases) {
    // A new object for each case starts with no pending status, since the first caught signal
    // would otherwise stick.
    TerminalSignals signals;
    EXPECT_EQ(signals.PendingExitStatus(), 0);
    std::raise(c.number);
    // A second signal does not hide the first.
    std::raise(SIGINT);
    // The status is 128 plus the signal number: SIGTERM is 15, so 143, even after the SIGINT that
    // follows.
    EXPECT_EQ(signals.PendingExitStatus(), c.status) << c.number;
  }
}

TEST(TerminalSignals, BrokenPipesAreIgnoredWhileItLivesAndDispositionsComeBack) {
  const auto interruptBefore = HandlerOf(SIGINT);
  const auto pipeBefore = HandlerOf(SIGPIPE);
  {
    TerminalSignals signals;
    EXPECT_EQ(HandlerOf(SIGPIPE), SIG_IGN);
    // Under the default disposition this raise would end the test process.
    std::raise(SIGPIPE);
    EXPECT_EQ(signals.PendingExitStatus(), 0);
  }
  EXPECT_EQ(HandlerOf(SIGINT), interruptBefore);
  EXPECT_EQ(HandlerOf(SIGPIPE), pipeBefore);
}

TEST(TerminalSignals, AStopSignalIsRememberedOnceAndDoesNotEndTheSession) {
  const auto stopBefore = HandlerOf(SIGTSTP);
  {
    TerminalSignals signals;
    EXPECT_FALSE(signals.TakeStopRequest());
    std::raise(SIGTSTP);
    EXPECT_TRUE(signals.TakeStopRequest());
    // Taking the request clears it, so one stop signal is answered once.
    EXPECT_FALSE(signals.TakeStopRequest());
    EXPECT_EQ(signals.PendingExitStatus(), 0);
  }
  EXPECT_EQ(HandlerOf(SIGTSTP), stopBefore);
}

}  // namespace
}  // namespace prepay
