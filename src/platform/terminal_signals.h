#pragma once

#include <array>
#include <csignal>

namespace prepay {

// While it lives, SIGINT, SIGTERM and SIGHUP are caught instead of killing the
// program, so that it can end along its normal path (printer flushed, terminal
// restored); SIGPIPE is ignored, since the printer may be a pipe to a command
// that has gone. Destruction puts the earlier dispositions back.
class TerminalSignals {
 public:
  TerminalSignals();
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // The exit status of the first signal caught (128 plus its number), or 0.
  int PendingExitStatus() const;

 private:
  // SIGINT, SIGTERM, SIGHUP, then SIGPIPE.
  std::array<struct sigaction, 4> previous_{};
};

}  // namespace prepay
