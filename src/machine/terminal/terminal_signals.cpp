#include "machine/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace prepay {
namespace {

// SIGQUIT too: the terminal is given back before the process ends by it.
constexpr int kCaughtSignals[4] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kHandledCount = 4;

// A signal handler can reach nothing but a static; this is the one place the
// program keeps one.
volatile std::sig_atomic_t caughtSignal = 0;
volatile std::sig_atomic_t stopRequested = 0;
// The write end of the pipe a wait for input watches beside the terminal.
volatile std::sig_atomic_t wakeWriter = -1;
// What handled a resize before (the terminal library's own handler).
struct sigaction resizeBefore {};

void WakeTheWait() {
  const int saved = errno;
  if (wakeWriter >= 0) {
    const char byte = 0;
    // A full pipe already wakes the wait.
    (void)!write(wakeWriter, &byte, 1);
  }
  errno = saved;
}

extern "C" void RememberSignal(int number) {
  if (caughtSignal == 0)
    caughtSignal = number;
  WakeTheWait();
}

extern "C" void RememberStop(int) {
  stopRequested = 1;
  WakeTheWait();
}

extern "C" void PassOnResize(int number, siginfo_t* info, void* context) {
  if ((resizeBefore.sa_flags & SA_SIGINFO) != 0) {
    if (resizeBefore.sa_sigaction != nullptr)
      resizeBefore.sa_sigaction(number, info, context);
  } else if (resizeBefore.sa_handler != SIG_DFL && resizeBefore.sa_handler != SIG_IGN) {
    resizeBefore.sa_handler(number);
  }
  WakeTheWait();
}

constexpr std::size_t kStopSlot = kHandledCount + 1;

}  // namespace

TerminalSignals::TerminalSignals() {
  caughtSignal = 0;
  if (pipe2(wake_.data(), O_CLOEXEC | O_NONBLOCK) == 0) {
    wakeWriter = wake_[1];
  } else {
    wake_ = {-1, -1};
  }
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
  stopRequested = 0;
  sigaction(SIGTSTP, nullptr, &previous_[kStopSlot]);
  stoppable_ = previous_[kStopSlot].sa_handler != SIG_IGN;
  if (stoppable_) {
    struct sigaction stop = catcher;
    stop.sa_handler = RememberStop;
    sigaction(SIGTSTP, &stop, nullptr);
  }
}

void TerminalSignals::WakeOnResize() {
  struct sigaction resize {};
  resize.sa_sigaction = PassOnResize;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_SIGINFO;
  sigaction(SIGWINCH, &resize, &resizeBefore);
  resizeWatched_ = true;
}

TerminalSignals::~TerminalSignals() {
  for (int i = 0; i < kHandledCount; ++i) sigaction(kCaughtSignals[i], &previous_[i], nullptr);
  sigaction(SIGPIPE, &previous_[kHandledCount], nullptr);
  sigaction(SIGTSTP, &previous_[kStopSlot], nullptr);
  if (resizeWatched_)
    sigaction(SIGWINCH, &resizeBefore, nullptr);
  wakeWriter = -1;
  for (const int end : wake_) {
    if (end >= 0)
      close(end);
  }
}

void TerminalSignals::TakeWakeUps() const {
  char bytes[64];
  if (wake_[0] >= 0) {
    while (read(wake_[0], bytes, sizeof bytes) > 0) {
    }
  }
}

bool TerminalSignals::TakeStopRequest() {
  const bool requested = stopRequested != 0;
  stopRequested = 0;
  return requested;
}

void TerminalSignals::StopProcess() {
  if (!stoppable_)
    return;
  struct sigaction stopNow {};
  stopNow.sa_handler = SIG_DFL;
  sigemptyset(&stopNow.sa_mask);
  struct sigaction caught {};
  sigaction(SIGTSTP, &stopNow, &caught);
  std::raise(SIGTSTP);
  sigaction(SIGTSTP, &caught, nullptr);
  stopRequested = 0;
}

void EndAsTheSignalWould(int exitStatus) {
  if (exitStatus != 128 + SIGQUIT)
    return;
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(SIGQUIT, &byDefault, nullptr);
  sigset_t quit;
  sigemptyset(&quit);
  sigaddset(&quit, SIGQUIT);
  sigprocmask(SIG_UNBLOCK, &quit, nullptr);
  std::raise(SIGQUIT);
}

int TerminalSignals::PendingExitStatus() const {
  const int number = caughtSignal;
  return number == 0 ? 0 : 128 + number;
}

}  // namespace prepay
