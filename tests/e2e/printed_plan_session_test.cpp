#include <gtest/gtest.h>

#include "support/printout.h"
#include "support/reference_keys.h"
#include "support/screen_text.h"
#include "support/session.h"

namespace prepay {
namespace {

using testing::GoldenBytes;

// An adviser enters the reference loan and prints the whole plan in one run:
// the printout is every report's own byte stream, one after another, on one
// channel that was opened once.
TEST(PrintedPlanSession, EveryPrintableReportFollowsTheOneBeforeOnTheSamePaper) {
  testing::Session session;
  session.machine.Type("x").Type(testing::ReferenceKeys(12));
  session.machine.Type("4\nP\n").Type(" ");  // the balances table waits, also when printing
  session.machine.Type("5\nP\n");
  session.machine.Type("7\np\n");
  session.machine.Type("8\nP\n8\n");
  session.machine.Type("9\nT\nP\n");
  session.machine.Type("9\no\nP\n");
  session.machine.Type("2\nP\n");
  session.machine.Type("99\n");
  ASSERT_EQ(session.Play(), 0);

  const std::string expected =
      GoldenBytes("balances.txt") + GoldenBytes("equity.txt") + GoldenBytes("month-by-month.txt") +
      GoldenBytes("summary-rate-8.txt") + GoldenBytes("amortization-traditional.txt") +
      GoldenBytes("amortization-optional.txt") + GoldenBytes("explanation.txt");
  EXPECT_EQ(session.machine.printed(), expected);
  EXPECT_EQ(session.run.channel.device(), ReportChannel::Device::None);
}

// Menu choice 10 shows the values entered before; Enter on every field keeps
// them, so the schedules come out the same.
TEST(PrintedPlanSession, EnterNewDataStartsFromTheValuesHeld) {
  testing::Session session;
  session.machine.Type("x").Type(testing::ReferenceKeys(12)).Type("10\n");
  ASSERT_FALSE(session.Play().has_value());
  const Screen& screen = session.run.console.screen();
  EXPECT_EQ(testing::Row(screen, 4).substr(49), "100000");
  EXPECT_EQ(testing::Row(screen, 10).substr(49), "877.57");
  EXPECT_EQ(testing::Row(screen, 18).substr(29), "Jane Doe");
}

}  // namespace
}  // namespace prepay
