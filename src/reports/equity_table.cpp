#include "reports/equity_table.h"

#include "reports/annual_table_rows.h"
#include "shell/picture_formatter.h"

namespace prepay {
namespace {

constexpr int16_t kCounterAfterHeading = 5;

// The screen is cleared at every heading, whatever the destination.
void WriteHeading(ReportChannel& channel, const MortgageModel& model) {
  channel.console().ClearScreen();
  channel.WriteLine("        Year-End Equity Using Monthly and Optional Payment Plans");
  channel.WritePictured(
      Picture("Average Optional Payment: $$###.##", model.record.averageOptionalPayment));
  channel.EndLine();
  channel.WriteLine("End of Year     Monthly Equity     Optional Equity      Optional Advantage");
  channel.WriteLine(kAnnualTableRule);
  channel.EndLine();
}

void WriteYearRow(ReportChannel& channel, const MortgageModel& model, int month,
                  bool advantageShown) {
  const double startBalance = model.record.outstandingBalance;
  const ScheduleRow& row = model.schedule(month);
  channel.WritePictured(YearNumberCell(month));
  channel.WritePictured(Picture("      ###,###.##   ", startBalance - row.TraditionalBalance));
  if (advantageShown) {
    channel.WritePictured(Picture("      ###,###.##   ", startBalance - row.OptionalBalance));
    channel.WritePictured(
        Picture("         ###,###.##", row.TraditionalBalance - row.OptionalBalance));
  }
  channel.EndLine();
}

void WriteClosing(ReportChannel& channel, const MortgageRecord& record) {
  channel.console().LineBreak();
  channel.Write("Monthly equity when Optionally Paid Mortgage paid off is ");
  channel.WritePictured(Picture(
      "$$###,###.##", record.outstandingBalance - record.traditionalBalanceAtOptionalPayoff));
  channel.EndLine();
  channel.EndLine();
  channel.EndReport();
}

}  // namespace

void EquityTable(ReportChannel& channel, const MortgageModel& model) {
  const int16_t pageLength = channel.pageLength();
  WriteHeading(channel, model);
  int16_t lineCounter = kCounterAfterHeading;
  bool advantageShown = true;
  ForEachYearEnd(model, [&](int month) {
    WriteYearRow(channel, model, month, advantageShown);
    if (OptionalPaidOff(model, month))
      advantageShown = false;
    ++lineCounter;
    if (lineCounter == pageLength - 3) {
      channel.PageBreak(lineCounter);
      WriteHeading(channel, model);
      lineCounter = kCounterAfterHeading;
    }
  });
  WriteClosing(channel, model.record);
}

}  // namespace prepay
