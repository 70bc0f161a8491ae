/*
 * Turns the schedule's balances into equity gained, by subtracting each from the outstanding
 * balance at the start, and prints one row per full year. EquityTable counts lines to place the
 * page breaks and carries the flag that blanks the optional columns after payoff. The closing adds
 * the equity of the monthly plan at that payoff and ends the report.
 */
#include "reports/equity_table.h"

#include "model/picture_formatter.h"
#include "reports/annual_table_rows.h"

namespace prepay {
namespace {

constexpr int16_t kCounterAfterHeading = 5;

// The screen is cleared at every heading, whatever the destination.
void WriteHeading(ReportChannel& channel, const LoanPlan& loan) {
  channel.console().ClearScreen();
  channel.WriteLine("        Year-End Equity Using Monthly and Optional Payment Plans");
  channel.WritePictured(Picture("Average Optional Payment: $$###.##", loan.averageOptionalPayment));
  channel.EndLine();
  channel.WriteLine("End of Year     Monthly Equity     Optional Equity      Optional Advantage");
  channel.WriteLine(kAnnualTableRule);
  channel.EndLine();
}

// With a starting balance of 80,000 and 78,500 still owed, the equity is 1,500. The advantage
// needs no starting balance, since it cancels out when one equity is subtracted from the other.
// Without advantageShown the optional equity is left out as well.
void WriteYearRow(ReportChannel& channel, const LoanPlan& loan, int month, bool advantageShown) {
  const double startBalance = loan.terms.outstandingBalance;
  const ScheduleRow& row = loan.schedule(month);
  channel.WritePictured(YearNumberCell(month));
  channel.WritePictured(Picture("      ###,###.##   ", startBalance - row.TraditionalBalance));
  if (advantageShown) {
    channel.WritePictured(Picture("      ###,###.##   ", startBalance - row.OptionalBalance));
    channel.WritePictured(
        Picture("         ###,###.##", row.TraditionalBalance - row.OptionalBalance));
  }
  channel.EndLine();
}

void WriteClosing(ReportChannel& channel, const LoanPlan& loan) {
  channel.console().LineBreak();
  channel.Write("Monthly equity when Optionally Paid Mortgage paid off is ");
  channel.WritePictured(Picture(
      "$$###,###.##", loan.terms.outstandingBalance - loan.traditionalBalanceAtOptionalPayoff));
  channel.EndLine();
  channel.EndLine();
  channel.EndReport();
}

}  // namespace

void EquityTable(ReportChannel& channel, const LoanPlan& loan) {
  const int16_t pageLength = channel.pageLength();
  WriteHeading(channel, loan);
  int16_t lineCounter = kCounterAfterHeading;
  bool advantageShown = true;
  ForEachYearEnd(loan, [&](int month) {
    WriteYearRow(channel, loan, month, advantageShown);
    // Cleared only after the row is out, so the first year end with nothing owed still shows both
    // optional columns.
    if (OptionalPaidOff(loan, month))
      advantageShown = false;
    ++lineCounter;
    // The counter rises by one per row and is reset at each break, so it meets the limit exactly.
    // With a page length of 25 that is at 22, after 17 rows.
    if (lineCounter == pageLength - 3) {
      channel.PageBreak(lineCounter);
      WriteHeading(channel, loan);
      lineCounter = kCounterAfterHeading;
    }
  });
  WriteClosing(channel, loan);
}

}  // namespace prepay
