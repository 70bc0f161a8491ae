#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless_platform.h"
#include "shell/run.h"
#include "support/loan.h"
#include "support/printout.h"

// Own namespace: the table reports keep fixtures of the same names.
namespace prepay::testing::prose {

// 100,000.00 outstanding at 10 % over 360 months, next payment 15 December 1995,
// 100 extra every month: the loan the reference figures belong to.
inline void EnterReferenceLoan(MortgageModel& model) {
  ASSERT_EQ(EnterLoan(model, kReferenceLoan), BuildOutcome::Built);
  model.record.clientName = "Pat Homeowner";
  model.record.streetAddress = "12 Elm Street";
}

// A report run on the headless machine with the channel open on one device,
// as the destination chooser leaves it.
struct ReportRun {
  explicit ReportRun(ReportChannel::Device device) {
    run.reportDestination = device == ReportChannel::Device::Screen ? 0 : 1;
    run.channel.Open(device);
  }
  HeadlessPlatform machine;
  Run run{machine};
};

// Printer columns of a UTF-8 line: every byte but the continuation bytes.
inline std::size_t Columns(const std::string& line) {
  std::size_t columns = 0;
  for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

}  // namespace prepay::testing::prose
