#include "platform/terminal_signals.h"

#include <csignal>

namespace prepay {
namespace {

constexpr int kCaughtSignals[3] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kHandledCount = 3;

// A signal handler can reach nothing but a static; this is the one place the
// program keeps one.
volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void RememberSignal(int number) {
  if (caughtSignal == 0)
    caughtSignal = number;
}

}  // namespace

TerminalSignals::TerminalSignals() {
  caughtSignal = 0;
  struct sigaction catcher {};
  catcher.sa_handler = RememberSignal;
  sigemptyset(&catcher.sa_mask);
  // No SA_RESTART: a blocking wait for input wakes up and sees the signal.
  catcher.sa_flags = 0;
  for (int i = 0; i < kHandledCount; ++i) {
    sigaction(kCaughtSignals[i], &catcher, &previous_[i]);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous_[kHandledCount]);
}

TerminalSignals::~TerminalSignals() {
  for (int i = 0; i < kHandledCount; ++i) sigaction(kCaughtSignals[i], &previous_[i], nullptr);
  sigaction(SIGPIPE, &previous_[kHandledCount], nullptr);
}

int TerminalSignals::PendingExitStatus() const {
  const int number = caughtSignal;
  return number == 0 ? 0 : 128 + number;
}

}  // namespace prepay
