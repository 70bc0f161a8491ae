#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/printout.h"
#include "support/reference_keys.h"
#include "support/screen_text.h"
#include "support/session.h"

namespace prepay {
namespace {

namespace fs = std::filesystem;

// Each message row 24 showed while a key was read, once however long it stood.
std::vector<std::string> BottomMessages(const HeadlessPlatform& machine) {
  std::vector<std::string> messages;
  std::string last;
  for (const Screen& shown : machine.shownScreens()) {
    const std::string row = testing::Row(shown, 24);
    if (row != last && row.rfind("Printer ", 0) == 0)
      messages.push_back(row);
    last = row;
  }
  return messages;
}

// The reference loan, then each printed report and its answers; a printing
// command gets some idle polls after each to finish (a few seconds at most).
void PlayPrinting(testing::Session& session, const std::vector<std::string>& choices,
                  int idlePolls = 50) {
  session.machine.RecordShownScreens();
  session.machine.Type("x").Type(testing::ReferenceKeys(12));
  for (const std::string& choice : choices) session.machine.Type(choice).NoKey(idlePolls);
  session.machine.Type("99\n");
}

TEST(PrinterSession, EveryReportToAFailingPrinterShowsItsOwnMessage) {
  testing::Session session("/dev/full");
  PlayPrinting(session, {"5\nP\n", " ", "5\nP\n", " ", "100\n", " "});
  ASSERT_EQ(session.Play(), 0);
  const std::string message =
      "Printer /dev/full cannot be written: No space left on device (press a key)";
  EXPECT_EQ(BottomMessages(session.machine), std::vector<std::string>(3, message));
}

// A command that keeps each input it gets in a file of its own.
TEST(PrinterSession, ACommandRunsOncePerReportAndGetsAllOfIt) {
  const fs::path folder = fs::temp_directory_path() / ("prepay-jobs-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  testing::Session session("|cat > " + (folder / "job-$$").string());
  PlayPrinting(session, {"5\nP\n", "7\nP\n", "100\n"});
  ASSERT_EQ(session.Play(), 0);
  std::vector<std::string> jobs;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::stringstream bytes;
    bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
    jobs.push_back(bytes.str());
  }
  fs::remove_all(folder);
  std::vector<std::string> expected = {testing::GoldenBytes("equity.txt"),
                                       testing::GoldenBytes("month-by-month.txt"), "\f\r\n"};
  std::sort(jobs.begin(), jobs.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(jobs, expected);
  EXPECT_TRUE(BottomMessages(session.machine).empty());
}

// A command that never reads: a key goes on past it, and at 99 it is ended
// after a few seconds with a word that the report may be incomplete.
TEST(PrinterSession, ABusyCommandIsWaitedForOnlyBriefly) {
  const auto start = std::chrono::steady_clock::now();
  testing::Session session("|sleep 100");
  PlayPrinting(session, {"5\nP\n "}, 0);
  session.machine.NoKey(30).Type(" ");
  ASSERT_EQ(session.Play(), 0);
  EXPECT_EQ(BottomMessages(session.machine),
            (std::vector<std::string>{
                "Printer |sleep 100 is still printing (press a key to go on)",
                "Printer |sleep 100 is still printing: waiting up to 5 seconds to end",
                "Printer |sleep 100 was ended: the last report may be incomplete (press a key)",
            }));
  EXPECT_FALSE(session.machine.Printer().Busy());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace prepay
