#include "reports/balances_table.h"

#include "reports/annual_table_rows.h"
#include "reports/page_fill.h"
#include "shell/picture_formatter.h"

namespace prepay {
namespace {

constexpr int16_t kCounterAfterHeading = 3;
// The heading takes five lines, two more than the counter starts with.
constexpr int16_t kHeadingLinesUncounted = 2;

void WriteHeading(Run& run) {
  ReportChannel& channel = run.channel;
  channel.WriteLine("        Mortgage Balances Using Monthly and Optional Payment Plans");
  channel.WritePictured(Picture("                Average Optional Payment: $$###.##",
                                run.model.record.averageOptionalPayment));
  channel.EndLine();
  channel.WriteLine("End of Year     Monthly Balance    Optional Balance     Optional Advantage");
  channel.WriteLine(kAnnualTableRule);
  channel.EndLine();
}

void WriteYearRow(Run& run, int month, bool advantageShown) {
  ReportChannel& channel = run.channel;
  const ScheduleRow& row = run.model.schedule(month);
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

void NextPage(Run& run, int16_t lineCounter, int16_t pageLength) {
  if (run.reportDestination == 0) {
    run.console.WaitForKey();
    run.console.ClearScreen();
  } else {
    FillPage(run.channel, lineCounter + kHeadingLinesUncounted, pageLength);
  }
  WriteHeading(run);
}

// Shown on the console whatever the destination, so that the user reads the
// figure and releases the menu with a key.
void WriteClosing(Run& run) {
  TextConsole& console = run.console;
  console.LineBreak();
  console.PrintText("Balance remaining when Optionally paid Mortgage paid off is ");
  console.PrintPictured(
      Picture("$$###,###.##", run.model.record.traditionalBalanceAtOptionalPayoff), true);
  console.LineBreak();
  run.channel.Flush();
  console.WaitForKey();
}

}  // namespace

void BalancesTable(Run& run) {
  const int16_t pageLength = PageLength(run);
  WriteHeading(run);
  int16_t lineCounter = kCounterAfterHeading;
  bool advantageShown = true;
  ForEachYearEnd(run, [&](int month) {
    WriteYearRow(run, month, advantageShown);
    if (OptionalPaidOff(run, month))
      advantageShown = false;
    ++lineCounter;
    if (lineCounter >= pageLength - 4) {
      NextPage(run, lineCounter, pageLength);
      lineCounter = kCounterAfterHeading;
    }
  });
  WriteClosing(run);
}

}  // namespace prepay
