#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compute/loan_rules.h"
#include "model/picture_formatter.h"
#include "support/graph_capture.h"
#include "support/reference_keys.h"
#include "support/screen_text.h"
#include "support/session.h"

namespace prepay {
namespace {

using testing::Row;
using testing::Rows;

constexpr char kEscape = 27;

// The reference loan typed from the title screen up to the menu.
void TypeReferenceLoan(testing::Session& session) {
  session.machine.Type("x");
  session.machine.Type(testing::ReferenceKeys(12));
}

// Esc at a pause leaves the report for the menu; the next report starts afresh.
TEST(LeaveReportSession, EscAtAScreenPauseReturnsToTheMenu) {
  for (const std::string choice : {"2", "4", "5", "7", "8", "9"}) {
    SCOPED_TRACE(choice);
    testing::Session session;
    TypeReferenceLoan(session);
    session.machine.Type(choice + "\n");
    if (choice == "9")
      session.machine.Type("T\n");
    session.machine.Type("S\n");
    if (choice == "8")
      session.machine.Type("8\n");
    session.machine.Type(std::string(1, kEscape));
    // Only the menu reads this: a report still running would take it as a key.
    session.machine.Type("99\n");
    ASSERT_EQ(session.Play(), 0);
    EXPECT_EQ(Row(session.run.console.screen(), 21), "     Enter Option Number:? 99");
    EXPECT_EQ(session.machine.printed(), "");
  }
}

// Any other key at a pause goes on with the report as before.
TEST(LeaveReportSession, OtherKeysGoOnWithTheReport) {
  testing::Session session;
  TypeReferenceLoan(session);
  session.machine.Type("7\nS\n");
  session.machine.Type("x");
  session.machine.Type(std::string(1, kEscape));
  session.machine.Type("99\n");
  ASSERT_EQ(session.Play(), 0);
}

// F1 shows the help of where the user is; the key that closes it brings back
// exactly the screen that was there, and typing goes on in the same field.
TEST(HelpSession, F1ShowsHelpAndAnyKeyReturnsToTheSameScreen) {
  const struct {
    const char* where;
    std::string keysBefore;
    std::string helpTitle;
  } cases[] = {
      {"input screen", "x100000\n36", "Mortgage input screen"},
      {"lump-sum grid", "x" + testing::ReferenceKeys(11) + "y\n", "Lump sum payments"},
      {"menu", "x" + testing::ReferenceKeys(12) + "9", "Menu"},
      {"report pause", "x" + testing::ReferenceKeys(12) + "7\nS\n", "Report on the screen"},
      {"graph", "x" + testing::ReferenceKeys(12) + "3\n", "Graph"},
      {"destination question", "x" + testing::ReferenceKeys(12) + "2\n", "Screen or printer"},
      {"rate question", "x" + testing::ReferenceKeys(12) + "8\nS\n", "The investment rate"},
      {"schedule question", "x" + testing::ReferenceKeys(12) + "9\n", "Amortization schedule"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    testing::Session session;
    session.machine.RecordShownScreens();
    session.machine.Type(c.keysBefore);
    session.machine.NoKey();
    session.machine.Extended(scan::F1);
    session.machine.NoKey();
    session.machine.Type("q");
    EXPECT_FALSE(session.Play());  // the keys run out after the help
    const std::vector<Screen>& shown = session.machine.shownScreens();
    // The screen before F1, the help, and the same screen again after it.
    std::size_t help = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (Row(shown[i], 2).find(c.helpTitle) != std::string::npos)
        help = i;
    }
    ASSERT_GT(help, 0u);
    EXPECT_EQ(Row(shown[help], 24), "  Press any key to return.");
    ASSERT_LT(help + 1, shown.size());
    EXPECT_EQ(Rows(shown[help + 1]), Rows(shown[help - 1]));
    EXPECT_EQ(shown[help + 1].mode(), shown[help - 1].mode());
  }
}

// The rows of the help F1 shows after the keys.
std::string HelpShownAfter(const std::string& keys) {
  testing::Session session;
  session.machine.RecordShownScreens();
  session.machine.Type(keys);
  session.machine.NoKey();
  session.machine.Extended(scan::F1);
  session.machine.NoKey();
  session.machine.Type("q");
  EXPECT_FALSE(session.Play());
  std::string rows;
  for (const Screen& shown : session.machine.shownScreens()) {
    if (Row(shown, 24) == "  Press any key to return.") {
      for (int row = 1; row <= 24; ++row) rows += Row(shown, row) + "\n";
    }
  }
  return rows;
}

// F1 on the input screen says every limit the loan rules hold a value to, and
// F1 at the goals of choice 11 how the biweekly plan is posted.
TEST(HelpSession, TheHelpSaysEveryLimitAndHowBiweeklyIsPosted) {
  const std::string input = HelpShownAfter("x");
  const std::string limits[] = {
      Picture("at most #,###,###,###", kLargestBalance),
      "1 to " + std::to_string(kLongestTerm) + " months",
      std::to_string(static_cast<int>(kLowestInterestRate)) + " to " +
          std::to_string(static_cast<int>(kHighestInterestRate)) + " percent a year",
      "0 to the term",
      "year " + std::to_string(kFirstPaymentYear) + " to",
      std::to_string(kLastPaymentYear) + " (0 to 30 = 2000s, 31 to 99 = 1900s)",
      "at most " + std::to_string(kLongestNameText) + " letters",
      "-32768 to 32767 whole dollars",
      "0 to 25 percent a year",
  };
  for (const std::string& limit : limits)
    EXPECT_NE(input.find(limit), std::string::npos) << limit << "\n" << input;
  const std::string goals = HelpShownAfter("x" + testing::ReferenceKeys(12) + "11\n");
  EXPECT_NE(goals.find("Every two weeks: half the payment, rounded up to the cent"),
            std::string::npos)
      << goals;
}

// Where there is no help (the title screen), F1 is an ordinary key.
TEST(HelpSession, F1EndsTheTitleScreenLikeAnyKey) {
  testing::Session session;
  session.machine.Extended(scan::F1);
  session.machine.Type(testing::ReferenceKeys(12));
  session.machine.Type("99\n");
  ASSERT_EQ(session.Play(), 0);
}

// The graph keeper the run owns gets each graph as it is shown.
TEST(GraphSession, TheRunsGraphKeeperKeepsEachGraphShown) {
  testing::Session session;
  auto keeper = std::make_unique<testing::GraphCapture>();
  testing::GraphCapture& capture = *keeper;
  session.run.graphKeeper = std::move(keeper);
  TypeReferenceLoan(session);
  session.machine.Type("3\nx6\nx99\n");
  ASSERT_EQ(session.Play(), 0);
  EXPECT_EQ(capture.names, (std::vector<std::string>{"home-equity", "interest-payments"}));
  ASSERT_TRUE(capture.shown);
  EXPECT_EQ(capture.shown->mode(), DisplayMode::Graphics);
}

}  // namespace
}  // namespace prepay
