#pragma once

#include <array>
#include <csignal>

namespace prepay {

// While it lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT are caught instead of killing the
// program, so that it can end along its normal path (printer flushed, terminal
// restored); SIGPIPE is ignored, since the printer may be a pipe
// to a command that has gone; SIGTSTP is caught so that the program stops only once the terminal is
// restored (unless it was ignored from the start). Destruction puts the earlier dispositions back.
class TerminalSignals {
 public:
  TerminalSignals();
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // The exit status of the first signal caught (128 plus its number), or 0.
  int PendingExitStatus() const;

  // Whether SIGTSTP came since the last call.
  bool TakeStopRequest();
  // Stops the process as SIGTSTP by default does; returns once it is
  // continued. Does nothing when stopping was ignored from the start.
  void StopProcess();

  // Readable once a signal caught here, or a window resize, has come since
  // the last TakeWakeUps: a wait for input watches it beside the terminal,
  // so that it sleeps until something happens and no signal comes unseen
  // between a look and the wait. -1 when no pipe could be made.
  int WakeDescriptor() const { return wake_[0]; }
  void TakeWakeUps() const;
  // A resize wakes the wait too, after the terminal library's own handler
  // (installed before) has seen it.
  void WakeOnResize();

 private:
  // SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, then SIGTSTP.
  std::array<struct sigaction, 6> previous_{};
  bool stoppable_ = false;
  std::array<int, 2> wake_{-1, -1};
  bool resizeWatched_ = false;
};

// Called last, with the terminal restored: a run ended by SIGQUIT (status
// 131) ends the process by SIGQUIT's default action (a core where allowed),
// as a program that never caught it would. Any other status returns.
void EndAsTheSignalWould(int exitStatus);

}  // namespace prepay
