#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client_files/client_file_store.h"
#include "compute/savings_analysis.h"
#include "console/report_channel.h"
#include "console/text_console.h"
#include "graphs/graph_keeper.h"
#include "machine/platform/platform.h"
#include "model/loan_plan.h"

namespace prepay {

// Everything one run of the program owns. Passed explicitly, so that many runs
// can live side by side (tests, fuzzing).
struct Run {
  explicit Run(Platform& machine)
      : platform(machine), console(machine), channel(console, machine.Printer()) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Platform& platform;
  // The plan last computed, which the reports, graphs and the client file
  // read. Its terms are the run's one copy of the loan as entered, with the
  // last investment rate and goals answered or read (the plan's figures do not
  // depend on those two). A screen that changes other terms edits a draft and
  // commits it with the plan computed from it.
  LoanPlan plan;
  TextConsole console;
  ReportChannel channel;
  // The summary's figures, recomputed each time it runs.
  SavingsFigures savings;
  // The client file the run keeps its entries in, if one was named; why the
  // last save failed, shown under the menu until a save succeeds.
  std::unique_ptr<ClientFile> clientFile;
  std::string clientFileProblem;
  // Keeps each graph shown (as a picture file), when one was asked for.
  std::unique_ptr<GraphKeeper> graphKeeper;
};

}  // namespace prepay
