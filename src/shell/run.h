#pragma once

#include <cstdint>
#include <string>

#include "compute/savings_analysis.h"
#include "entry/entry_state.h"
#include "model/mortgage_model.h"
#include "platform/platform.h"
#include "shell/report_channel.h"
#include "shell/text_console.h"

namespace prepay {

struct DriverState {
  int16_t titleForeground = 7;
  int16_t titleBackground = 0;
  int16_t menuChoice = 0;
  int16_t menuRunning = 0;
};

// Everything one run of the program owns. Passed explicitly, so that many runs
// can live side by side (tests, fuzzing).
struct Run {
  explicit Run(Platform& machine)
      : platform(machine), console(machine), channel(console, machine.Printer()) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Platform& platform;
  MortgageModel model;
  TextConsole console;
  // -1 no channel opened yet, 0 screen, 1 printer.
  int16_t reportDestination = -1;
  ReportChannel channel;
  DriverState driver;
  EntryState entry;
  // The amortization plan last chosen: "Optional" or "Traditional".
  std::string planName;
  // The summary's figures, recomputed each time it runs.
  SavingsFigures savings;
};

// 25 on the screen, 66 on the printer.
inline int16_t PageLength(const Run& run) {
  return run.reportDestination == 0 ? 25 : 66;
}

}  // namespace prepay
