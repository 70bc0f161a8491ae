/*
 * Walks the whole schedule once and prints a row for each month, adding up the interest of both
 * plans as it goes. MonthByMonthReport holds the totals and the line counter, and the helpers only
 * format. The totals run on across pages, while the counter starts again after each heading.
 */
#include "reports/month_by_month_report.h"

#include <string>

#include "model/picture_formatter.h"

namespace prepay {
namespace {

// One for each line that WriteHeading writes; the two must change together.
constexpr int16_t kCounterAfterHeading = 4;
// The double horizontal line in code page 437, a single byte, so repeating it gives one column
// each.
constexpr char kDoubleRule = '\xCD';

// Double rules over the date and the three columns of each plan.
std::string HeadingRule() {
  const auto rule = [](int width) {
    return std::string(static_cast<std::size_t>(width), kDoubleRule);
  };
  // The widths follow the fields of a month row, 8 for a payment and 10 for a balance, and add up
  // to 78 columns.
  return rule(11) + "  " + rule(8) + " " + rule(10) + " " + rule(10) + "    " + rule(8) + " " +
         rule(10) + " " + rule(11);
}

void WriteHeading(ReportChannel& channel) {
  channel.WriteLine("             M O N T H    B Y    M O N T H    C O M P A R I S O N");
  channel.WriteLine("Payment      Monthly Schedule    Total         Optional Schecule   Total");
  channel.WriteLine("Date         Payment  Balance    Interest      Payment  Balance    Interest");
  channel.WriteLine(HeadingRule());
}

struct InterestSoFar {
  double traditional = 0;
  double optional = 0;
};

void WriteMonthRow(ReportChannel& channel, const PaymentDate& date, const ScheduleRow& row,
                   const InterestSoFar& interest) {
  channel.WritePictured(PictureStatement("##/").Put(date.Month).Put(date.Day).text());
  channel.WritePictured(Picture("/####", date.Year));
  channel.Write("  ");
  channel.WritePictured(Picture("#,###.## ", row.TraditionalPayment));
  channel.WritePictured(Picture("###,###.## ", row.TraditionalBalance));
  channel.WritePictured(Picture("###,###.##", interest.traditional));
  channel.Write("    ");
  channel.WritePictured(Picture("#,###.## ", row.OptionalPayment));
  channel.WritePictured(Picture("###,###.## ", row.OptionalBalance));
  channel.WritePictured(Picture("###,###.##", interest.optional));
  channel.EndLine();
}

}  // namespace

void MonthByMonthReport(ReportChannel& channel, const LoanPlan& loan) {
  InterestSoFar interest;
  WriteHeading(channel);
  const int16_t pageLength = channel.pageLength();
  int16_t lineCounter = kCounterAfterHeading;
  for (int month = 1; month <= loan.scheduleLength; ++month) {
    const ScheduleRow& row = loan.schedule(month);
    // Added before the row is written, so each row includes its own month: interest of 500.00 and
    // then 499.50 shows 999.50 in the second row.
    interest.traditional += row.TraditionalInterest;
    interest.optional += row.OptionalInterest;
    WriteMonthRow(channel, loan.paymentDates(month), row, interest);
    ++lineCounter;
    // With a page length of 25 this is met at 22, after 18 rows, and FillPage receives 22 as the
    // lines already used.
    if (lineCounter >= pageLength - 3) {
      // The screen too gets the blank lines, after its key.
      channel.Pause();
      channel.FillPage(lineCounter);
      WriteHeading(channel);
      lineCounter = kCounterAfterHeading;
    }
  }
  // Ends the last page, however few rows it holds.
  channel.EndPage();
}

}  // namespace prepay
