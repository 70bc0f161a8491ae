/*
 * Checks the savings summary from the typed investment rate to the finished page. The helpers
 * queue the rate, let AskInvestmentRate read it and pass the result to SummaryReport, whose
 * returned figures and output are then compared. The printed page has a fixed shape of 51 lines
 * and a form feed, so tests address its lines by number, and unusual loans must keep that shape.
 */
#include "reports/summary_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/payment_solver.h"
#include "compute/schedule_builder.h"
#include "support/report_run.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

using testing::Destination;
using testing::PrintedLines;
using testing::ReportRun;
using testing::Row;

// Menu option 8 after the destination: the rate asked, then the report.
SavingsFigures Summarise(ReportRun& report) {
  const double rate = AskInvestmentRate(report.console);
  return SummaryReport(report.channel, report.model, rate);
}

// The summary of the reference loan on the printer, the rate typed as given.
std::vector<std::string> PrintSummary(ReportRun& printer, const std::string& rate) {
  // The newline ends the answer; without it the rate question would still be waiting for input.
  printer.machine.Type(rate + "\n");
  Summarise(printer);
  return PrintedLines(printer.machine.printed());
}

TEST(SummaryReport, ReferenceLoanAtEightPercentShowsTheSavingsFigures) {
  ReportRun printer;
  printer.machine.Type("8\n");
  const SavingsFigures savings = Summarise(printer);
  const std::vector<std::string> lines = PrintedLines(printer.machine.printed());

  struct Figure {
    int line;
    std::string text;
  };
  // Line numbers here count from 1, hence the - 1 on lookup. The figures hang together: 10 years
  // and 10 months are 130 payments, which leaves 230 extras of $100.00 or $23,000.00, and
  // $69,207.74 + $76,143.09 = $145,350.83.
  for (const Figure& f :
       {Figure{16, "$1,200.00"}, Figure{17, "22.60"}, Figure{18, "$19,835.47"},
        Figure{21, " 10  years and  10  months"}, Figure{25, " 130  payments"},
        Figure{39, "130 months"}, Figure{29, "After 10 years, your equity is  $20,484.54"},
        Figure{41, "$114,084.10"}, Figure{42, "$76,143.09"}, Figure{48, "$76,143.09"},
        Figure{48, "$100.00"}, Figure{49, "$145,350.83"}, Figure{50, "15.66%"},
        Figure{51, "$23,000.00"}, Figure{26, "$69,207.74"}, Figure{47, "$69,207.74"}}) {
    EXPECT_NE(lines[f.line - 1].find(f.text), std::string::npos)
        << "line " << f.line << ": " << lines[f.line - 1];
  }
  // The rate of return is optional and is missing when no rate fits, so it is tested before being
  // dereferenced.
  ASSERT_TRUE(savings.equivalentRateOfReturn);
  EXPECT_NEAR(*savings.equivalentRateOfReturn, 15.658, 0.0005);
}

TEST(SummaryReport, PrinterGetsFiftyOneLinesAndAFormFeedWithANoticeOnTheConsole) {
  ReportRun printer;
  const std::vector<std::string> lines = PrintSummary(printer, "8");

  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[51], "\f");
  EXPECT_EQ(printer.machine.keysLeft(), 0u);
  EXPECT_EQ(Row(printer.console.screen(), 20), "Now PRINTing Summary Information");
  for (const std::string& line : lines) EXPECT_LE(testing::Columns(line), 80u) << line;
}

TEST(SummaryReport, ScreenShowsTheFirstTwentyThreeLinesAndPausesThreeTimes) {
  ReportRun screen({}, Destination::Screen);
  screen.machine.Type("8\n");
  screen.machine.RecordShownScreens();
  // Exactly three keys follow the rate: a further pause would find none waiting, and a missing one
  // would leave keysLeft above 0.
  screen.machine.Type("abc");

  Summarise(screen);

  EXPECT_EQ(screen.machine.keysLeft(), 0u);
  const std::vector<Screen>& shown = screen.machine.shownScreens();
  // A screen is kept for each key: two for the typed 8 and its newline, then one for each pause.
  // The first pause is therefore element 2.
  ASSERT_EQ(shown.size(), 2u + 3u);
  const Screen& firstPause = shown[2];
  EXPECT_EQ(Row(firstPause, 1), "             Monthly and Optional Mortgage Payment Summary");
  EXPECT_EQ(Row(firstPause, 22), "   you would with the traditional Monthly method.");
  EXPECT_EQ(Row(firstPause, 23), "");
  EXPECT_EQ(firstPause.cursorRow(), 24);
  // From the second pause on the text has scrolled, so the line written last stands on row 23,
  // just above the cursor's row.
  EXPECT_EQ(Row(shown[3], 23), "   mortgage loans.");
  EXPECT_EQ(Row(shown[4], 23), "   which total only  $23,000.00.");
}

TEST(SummaryReport, AcceptsRatesStrictlyBetweenTheSinglePrecisionBounds) {
  struct Answer {
    std::string typed;
    bool accepted;
    double rate;
  };
  // In single precision -0.001 becomes about -0.00100000005, so the typed -0.001 lies strictly
  // inside the bound. 25.001 becomes about 25.000999, so the typed 25.001 lies outside while
  // 25.0009 still passes. An empty answer counts as 0.
  for (const Answer& a :
       {Answer{"0", true, 0}, Answer{"25", true, 25}, Answer{"-0.001", true, -0.001},
        Answer{"25.0009", true, 25.0009}, Answer{"", true, 0}, Answer{"-0.0011", false, 5},
        Answer{"25.001", false, 5}}) {
    ReportRun printer;
    printer.machine.Type(a.typed + "\n");
    // A refused rate brings the question back, so a second, valid answer must be waiting; 5 is
    // then the rate expected in the table.
    if (!a.accepted)
      printer.machine.Type("5\n");

    const SavingsFigures savings = Summarise(printer);

    const Screen& screen = printer.console.screen();
    // A refused rate clears the screen and asks the whole question again.
    const std::string lastAnswer = a.accepted ? a.typed : "5";
    // With an empty answer the row reads as a bare question mark, without the blank that otherwise
    // precedes the typed text.
    EXPECT_EQ(Row(screen, 18), lastAnswer.empty() ? "?" : "? " + lastAnswer) << a.typed;
    // The question starts on row 13 after a refusal as well, which shows that it was asked on a
    // cleared screen and not below the first attempt.
    EXPECT_EQ(Row(screen, 13),
              "At what interest rate could you safely invest a lump sum about so that it");
    EXPECT_EQ(Row(screen, 19), "") << a.typed;
    EXPECT_EQ(Row(screen, 20), "Now PRINTing Summary Information") << a.typed;
    // Exact equality is meant: the rate must come through as typed, with no rounding to the three
    // decimals shown on the page.
    EXPECT_EQ(savings.investmentRate, a.rate) << a.typed;
  }
}

// A zero rate takes the present value's limit; where no rate makes the extras
// grow to the total benefit, lines 49 and 50 say so instead of quoting one.
TEST(SummaryReport, ZeroRateAndRateOfReturnWithoutAnswerKeepFiftyOneSoundLines) {
  const std::string noRate49 = ", cannot be expressed";
  const std::string noRate50 =
      "   as an equivalent rate of return on your Optional Principal Payments";
  struct Case {
    std::string name;
    double balance;
    int16_t term;
    int16_t extra;
    std::string rate;
    std::string line13, line42, line49, line50;
  };
  // At rate 0 the lump sum is the undiscounted $114,084.10, and with the $69,207.74 of the
  // reference loan it makes $183,291.84. With no extras both plans end together and the benefit is
  // $0.00. An extra of 6000 exceeds the balance of 5000, so the loan ends with the first payment.
  // The last two cases have no rate of return.
  for (const Case& c : {
           Case{"zero rate", 100000, 360, 100, "0",
                "   Last Payment               December  2025         Feburary  2015",
                "   lump sum of $114,084.10 if invested at a rate of  0.000% would be ",
                "   your mortgage payment.  This total amount, $183,291.84, represents an",
                "   equivalent rate of return of 17.34% on your Optional Principal Payments"},
           Case{"never earlier", 100000, 360, 0, "8",
                "   Last Payment               December  2025         December  2025",
                "   lump sum of       $0.00 if invested at a rate of  8.000% would be ",
                "   your mortgage payment.  This total amount,       $0.00" + noRate49, noRate50},
           Case{"paid off in month 1", 5000, 12, 6000, "8",
                "   Last Payment               December  1996         December  1995",
                "   lump sum of   $5,053.32 if invested at a rate of  8.000% would be ",
                "   your mortgage payment.  This total amount,   $9,655.41" + noRate49, noRate50},
       }) {
    ReportRun printer;
    LoanTerms terms = printer.model.terms;
    terms.originalBalance = c.balance;
    terms.outstandingBalance = c.balance;
    terms.termMonths = c.term;
    // Overwrites all 360 extras, even for the 12-month loan, so none of the reference loan's
    // extras remain in the copied terms.
    for (int month = 1; month <= 360; ++month) terms.extraPayments(month) = c.extra;
    // Balance, term and extras must be final by now, because both the level payment and the
    // schedule are computed from these terms.
    auto built = std::make_unique<Result<LoanPlan>>(ScheduleBuilder(terms, LevelPayment(terms).value()));
    ASSERT_TRUE(built->ok());
    printer.model = built->value();
    // Set after the assignment above, which replaces the whole model and would overwrite it.
    printer.model.paymentsRemaining = c.term;

    const std::vector<std::string> lines = PrintSummary(printer, c.rate);

    ASSERT_EQ(lines.size(), 52u) << c.name;
    EXPECT_EQ(lines[12], c.line13) << c.name;
    EXPECT_EQ(lines[41], c.line42) << c.name;
    EXPECT_EQ(lines[48], c.line49) << c.name;
    EXPECT_EQ(lines[49], c.line50) << c.name;
    EXPECT_EQ(lines[51], "\f") << c.name;
  }
}

// Before any schedule is built there are no payoff dates to name: the page
// still comes out whole, with blank dates, instead of reading outside the tables.
TEST(SummaryReport, WithoutABuiltScheduleStillPrintsTheWholePage) {
  ReportRun printer(ReportRun::NoLoan{});
  const std::vector<std::string> lines = PrintSummary(printer, "8");
  ASSERT_EQ(lines.size(), 52u);
  // Each payoff column shows a bare 0 in place of a month and year.
  EXPECT_EQ(lines[12], "   Last Payment                            0                      0");
  EXPECT_EQ(lines[51], "\f");
}

}  // namespace
}  // namespace prepay
