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
#include "model/loan_terms.h"

namespace prepay {

// Everything one run of the program owns. Passed explicitly, so that many runs
// can live side by side (tests, fuzzing).
struct Run {
  explicit Run(Platform& machine)
      : platform(machine), console(machine), channel(console, machine.Printer()) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Platform& platform;
  // The loan as entered (with the last investment rate answered or read), and
  // the plan last computed from it, which the reports, graphs and exports read.
  LoanTerms terms;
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
