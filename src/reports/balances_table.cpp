/*
 * Prints both plans' balances for each full year of the schedule, breaking pages by a running line
 * count, then shows the payoff figure on the console. BalancesTable drives the loop, and the row
 * and heading helpers only write. A schedule of 100 months ends with the row for month 96; one
 * shorter than 12 months gives just heading and closing.
 */
#include "reports/balances_table.h"

#include "console/report_channel.h"
#include "model/picture_formatter.h"
#include "reports/annual_table_rows.h"

namespace prepay {
namespace {

constexpr int16_t kCounterAfterHeading = 3;
// The heading takes five lines, two more than the counter starts with.
constexpr int16_t kHeadingLinesUncounted = 2;

void WriteHeading(ReportChannel& channel, const LoanPlan& loan) {
  channel.WriteLine("        Mortgage Balances Using Monthly and Optional Payment Plans");
  channel.WritePictured(
      Picture("                Average Optional Payment: $$###.##", loan.averageOptionalPayment));
  channel.EndLine();
  channel.WriteLine("End of Year     Monthly Balance    Optional Balance     Optional Advantage");
  channel.WriteLine(kAnnualTableRule);
  channel.EndLine();
}

void WriteYearRow(ReportChannel& channel, const ScheduleRow& row, int month, bool advantageShown) {
  channel.WritePictured(YearNumberCell(month));
  channel.WritePictured(PictureStatement("      ###,###.##   ")
                            .Put(row.TraditionalBalance)
                            .Put(row.OptionalBalance)
                            .text());
  if (advantageShown) {
    channel.WritePictured(
        Picture("         ###,###.##", row.TraditionalBalance - row.OptionalBalance));
  }
  channel.EndLine();
}

// Shown on the console whatever the destination, so that the user reads the
// figure and releases the menu with a key.
void WriteClosing(ReportChannel& channel, const LoanPlan& loan) {
  TextConsole& console = channel.console();
  console.LineBreak();
  console.PrintText("Balance remaining when Optionally paid Mortgage paid off is ");
  console.PrintPictured(Picture("$$###,###.##", loan.traditionalBalanceAtOptionalPayoff), true);
  console.LineBreak();
  // Ending the print job before the wait keeps it from depending on the key press.
  channel.EndPrintJob();
  const TextConsole::HelpScope help(console, kReportPauseHelp);
  console.WaitForKey();
}

}  // namespace

void BalancesTable(ReportChannel& channel, const LoanPlan& loan) {
  const int16_t pageLength = channel.pageLength();
  WriteHeading(channel, loan);
  int16_t lineCounter = kCounterAfterHeading;
  bool advantageShown = true;
  ForEachYearEnd(loan, [&](int month) {
    WriteYearRow(channel, loan.schedule(month), month, advantageShown);
    // Tested after the row is written, so the payoff year still shows its advantage. With a payoff
    // in month 100, the row for month 108 has it and the row for month 120 does not.
    if (OptionalPaidOff(loan, month))
      advantageShown = false;
    ++lineCounter;
    // With a page length of 25 the break comes at 21, after 18 rows; five heading lines and 18
    // rows make the 23 passed to PageBreak.
    if (lineCounter >= pageLength - 4) {
      channel.PageBreak(lineCounter + kHeadingLinesUncounted);
      WriteHeading(channel, loan);
      lineCounter = kCounterAfterHeading;
    }
  });
  WriteClosing(channel, loan);
}

}  // namespace prepay
