// Printing through a real print queue: prepay's reports sent with
// --printer "|lp -d QUEUE" to a CUPS scheduler of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/reference_keys.h"
#include "terminal/cups_scheduler.h"
#include "terminal/pty_terminal.h"

namespace prepay::testing {
namespace {

// Every report the printer takes, the keys of each ending as it is sent.
constexpr std::array<const char*, 7> kReportKeys = {"4\nP\n",    " 5\nP\n",   "7\nP\n", "8\nP\n8\n",
                                                    "9\nT\nP\n", "9\nO\nP\n", "2\nP\n"};
constexpr std::size_t kReportsPrinted = kReportKeys.size();

std::string Dump(const PtyTerminal& terminal) {
  std::string text;
  for (const std::string& row : terminal.Rows()) text += row + "\n";
  return text;
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The reference loan typed, at the menu.
void EnterReferenceLoan(PtyTerminal& terminal) {
  ASSERT_TRUE(terminal.WaitFor([&] {
    const std::vector<std::string> rows = terminal.Rows();
    return std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
      return row.find("Optional Payment Plan Calculation") != std::string::npos;
    });
  })) << Dump(terminal);
  terminal.Type("x");
  ASSERT_TRUE(terminal.WaitForRow(1, "Mortgage Input Screen")) << Dump(terminal);
  terminal.Type(ReferenceKeys(12));
  ASSERT_TRUE(terminal.WaitFor([&] {
    return Dump(terminal).find("Enter Option Number") != std::string::npos;
  })) << Dump(terminal);
}

class CupsPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!cups.unavailable().empty())
      GTEST_SKIP() << "no CUPS scheduler: " << cups.unavailable();
    std::string problem;
    ASSERT_TRUE(cups.AddQueue("prepay", problem)) << problem;
  }
  CupsScheduler cups;
};

// Each report printed through lp is one job of the queue, completed, and the
// jobs' bytes are the printer stream a file printer gets from the same keys.
TEST_F(CupsPrinting, EachReportIsOneCompletedJobOfThePrinterStream) {
  ProgramStart queued;
  queued.printerOption = false;
  queued.arguments = {"--printer", "|lp -d prepay"};
  PtyTerminal printing(queued);
  PtyTerminal filed;
  ASSERT_NO_FATAL_FAILURE(EnterReferenceLoan(filed));
  for (const char* keys : kReportKeys) filed.Type(keys);
  filed.Type("99\n");
  // Each report's keys once the last report's job is done: on a busy machine
  // lp can outlast its report, and the "still printing" notice would take the
  // next key typed ahead as the key it asks for.
  ASSERT_NO_FATAL_FAILURE(EnterReferenceLoan(printing));
  std::size_t sent = 0;
  for (const char* keys : kReportKeys) {
    printing.Type(keys);
    ++sent;
    ASSERT_EQ(cups.CompletedJobs("prepay", sent, 60).size(), sent) << Dump(printing);
  }
  printing.Type("99\n");
  for (PtyTerminal* terminal : {&printing, &filed})
    ASSERT_EQ(terminal->WaitForExit(60), 0) << Dump(*terminal);

  const std::string stream = FileBytes(filed.printerFile());
  ASSERT_FALSE(stream.empty());
  const std::vector<CupsScheduler::Job> jobs = cups.CompletedJobs("prepay", kReportsPrinted);
  EXPECT_EQ(jobs.size(), kReportsPrinted);
  EXPECT_EQ(cups.PendingJobs("prepay"), "");
  std::string printed;
  for (const CupsScheduler::Job& job : jobs) {
    EXPECT_FALSE(job.bytes.empty()) << "job " << job.id;
    printed += job.bytes;
  }
  EXPECT_EQ(printed, stream);
}

// A queue that is stopped and takes no jobs: lp's refusal is shown on row 24,
// and the session goes on.
TEST_F(CupsPrinting, AStoppedQueueIsAFailureShownOnRow24) {
  ASSERT_TRUE(cups.StopQueue("prepay"));
  ProgramStart queued;
  queued.printerOption = false;
  queued.arguments = {"--printer", "|lp -d prepay"};
  PtyTerminal terminal(queued);
  ASSERT_NO_FATAL_FAILURE(EnterReferenceLoan(terminal));
  terminal.Type("2\nP\n");
  ASSERT_TRUE(terminal.WaitForRow(24, "not accepting jobs")) << Dump(terminal);
  EXPECT_EQ(terminal.Row(24).rfind("Printer |lp -", 0), 0u) << terminal.Row(24);
  terminal.Type(" 99\n");
  EXPECT_EQ(terminal.WaitForExit(), 0) << Dump(terminal);
  EXPECT_TRUE(cups.CompletedJobs("prepay", 0, 0).empty());
}

}  // namespace
}  // namespace prepay::testing
