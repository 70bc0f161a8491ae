#pragma once

#include "compute/savings_analysis.h"
#include "model/mortgage_model.h"
#include "platform/platform.h"
#include "shell/report_channel.h"
#include "shell/text_console.h"

namespace prepay {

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
  ReportChannel channel;
  // The summary's figures, recomputed each time it runs.
  SavingsFigures savings;
};

}  // namespace prepay
