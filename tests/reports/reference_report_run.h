#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compute/payment_solver.h"
#include "compute/schedule_builder.h"
#include "platform/headless_platform.h"
#include "shell/run.h"
#include "support/printout.h"

// Own namespace: the table reports keep fixtures of the same names.
namespace prepay::testing::prose {

// 100,000.00 outstanding at 10 % over 360 months, next payment 15 December 1995,
// 100 extra every month: the loan the reference figures belong to.
inline void EnterReferenceLoan(MortgageModel& model) {
  MortgageRecord& record = model.record;
  record.originalBalance = 100000.00;
  record.outstandingBalance = 100000.00;
  record.termMonths = 360;
  record.interestRate = 10;
  record.paymentsMade = 0;
  record.paymentsRemaining = 360;
  record.entryMonth = 12;
  record.entryDay = 15;
  record.entryYear = 1995;
  record.clientName = "Pat Homeowner";
  record.streetAddress = "12 Elm Street";
  record.optionalExtraPayment = 100;
  record.lumpSumAnswer = "N";
  PaymentSolver(record);
  for (int month = 1; month <= 360; ++month) model.extraPayments(month) = 100;
  ASSERT_EQ(ScheduleBuilder(model), BuildOutcome::Built);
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
