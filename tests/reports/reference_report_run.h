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

// Own namespace: the table reports keep fixtures of the same names.
namespace prepay::testing::prose {

// 100,000.00 outstanding at 10 % over 360 months, next payment 15 December 1995,
// 100 extra every month: the loan the quoted figures belong to.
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

// The printout split into its lines (CR LF removed).
inline std::vector<std::string> PrintedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start < bytes.size())
    lines.push_back(bytes.substr(start));
  return lines;
}

// Printer columns of a UTF-8 line: every byte but the continuation bytes.
inline std::size_t Columns(const std::string& line) {
  std::size_t columns = 0;
  for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

// Compares a printout with its golden file byte for byte. PREPAY_UPDATE_GOLDEN=1
// writes the file instead (review it before committing).
inline void ExpectMatchesGolden(const std::string& bytes, const std::string& name) {
  const std::string path = std::string(PREPAY_TEST_DATA) + "/reports/" + name;
  if (const char* update = std::getenv("PREPAY_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << bytes;
    return;
  }
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << "missing golden file " << path;
  std::stringstream golden;
  golden << file.rdbuf();
  const std::vector<std::string> want = PrintedLines(golden.str());
  const std::vector<std::string> got = PrintedLines(bytes);
  for (std::size_t i = 0; i < want.size() && i < got.size(); ++i) {
    ASSERT_EQ(got[i], want[i]) << name << " line " << i + 1;
  }
  EXPECT_EQ(bytes, golden.str()) << name;
}

}  // namespace prepay::testing::prose
