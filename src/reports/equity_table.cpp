#include "reports/equity_table.h"

#include "reports/annual_table_rows.h"
#include "reports/page_fill.h"
#include "shell/picture_formatter.h"

namespace prepay {
namespace {

constexpr int16_t kCounterAfterHeading = 5;

void WriteHeading(Run& run) {
  run.console.ClearScreen();
  ReportChannel& channel = run.channel;
  channel.WriteLine("        Year-End Equity Using Monthly and Optional Payment Plans");
  channel.WritePictured(
      Picture("Average Optional Payment: $$###.##", run.model.record.averageOptionalPayment));
  channel.EndLine();
  channel.WriteLine("End of Year     Monthly Equity     Optional Equity      Optional Advantage");
  channel.WriteLine(kAnnualTableRule);
  channel.EndLine();
}

void WriteYearRow(Run& run, int month, bool advantageShown) {
  ReportChannel& channel = run.channel;
  const double startBalance = run.model.record.outstandingBalance;
  const ScheduleRow& row = run.model.schedule(month);
  channel.WritePictured(YearNumberCell(month));
  channel.WritePictured(Picture("      ###,###.##   ", startBalance - row.TraditionalBalance));
  if (advantageShown) {
    channel.WritePictured(Picture("      ###,###.##   ", startBalance - row.OptionalBalance));
    channel.WritePictured(
        Picture("         ###,###.##", row.TraditionalBalance - row.OptionalBalance));
  }
  channel.EndLine();
}

void NextPage(Run& run, int16_t lineCounter, int16_t pageLength) {
  if (run.reportDestination == 0) {
    run.console.WaitForKey();
    run.console.ClearScreen();
  } else {
    FillPage(run.channel, lineCounter, pageLength);
  }
  WriteHeading(run);
}

void WriteClosing(Run& run) {
  const MortgageRecord& record = run.model.record;
  run.console.LineBreak();
  ReportChannel& channel = run.channel;
  channel.Write("Monthly equity when Optionally Paid Mortgage paid off is ");
  channel.WritePictured(Picture(
      "$$###,###.##", record.outstandingBalance - record.traditionalBalanceAtOptionalPayoff));
  channel.EndLine();
  channel.EndLine();
  if (run.reportDestination == 0) {
    run.console.WaitForKey();
  } else {
    channel.FormFeed();
  }
}

}  // namespace

void EquityTable(Run& run) {
  const int16_t pageLength = PageLength(run);
  WriteHeading(run);
  int16_t lineCounter = kCounterAfterHeading;
  bool advantageShown = true;
  ForEachYearEnd(run, [&](int month) {
    WriteYearRow(run, month, advantageShown);
    if (OptionalPaidOff(run, month))
      advantageShown = false;
    ++lineCounter;
    if (lineCounter == pageLength - 3) {
      NextPage(run, lineCounter, pageLength);
      lineCounter = kCounterAfterHeading;
    }
  });
  WriteClosing(run);
}

}  // namespace prepay
