/*
 * Asks which plan to list and writes its payment table to a screen or printer channel: a heading,
 * one row per month, a total at each change of year and a grand total. AmortizationSchedule drives
 * the helpers and keeps its own line counter, which decides where pages break, so adding a line to
 * a helper means adjusting the counts too. An annual total is written without its line end;
 * totalOpen records that the line still has to be completed.
 */
#include "reports/amortization_schedule.h"

#include <string>
#include <string_view>

#include "model/picture_formatter.h"

namespace prepay {
namespace {

// What F1 shows at "Enter O or T".
constexpr std::string_view kPlanQuestionHelp[] = {
    "Amortization schedule",
    "",
    "  The schedule lists every payment of one plan, month by month: the",
    "  payment, the part of it that is principal, the interest and the balance",
    "  after it, with a total for each calendar year and for the whole plan.",
    "",
    "  O   the Optional plan: the level payment with the extra amounts and",
    "      lump sums as entered, until the loan is paid off early",
    "  T   the Traditional plan: the level payment alone, over the whole term",
    "",
    "  Type O or T and press ENTER; the schedule then goes to the screen or",
    "  the printer, as the next question asks.",
};

// The two headings bring the count to 8 (5 + 3) before the first row; on later pages only the
// column heading stands above the rows, so the count restarts at 3.
constexpr int16_t kCounterAfterReportHeading = 5;
constexpr int16_t kColumnHeadingLines = 3;
constexpr int16_t kCounterOnContinuedPage = 3;
// January rows get spacing only below this many lines.
constexpr int16_t kSpacingAbove = 5;

// The schedule columns of one plan.
struct PlanColumns {
  // Pointers to members: a ScheduleRow holds both plans' figures side by side, and ColumnsFor
  // picks one set, so the loop and WriteMonthRow need no test of the plan.
  double ScheduleRow::*payment;
  double ScheduleRow::*principal;
  double ScheduleRow::*interest;
  double ScheduleRow::*balance;
};

const char* PlanName(AmortizationPlan plan) {
  return plan == AmortizationPlan::Traditional ? "Traditional" : "Optional";
}

PlanColumns ColumnsFor(AmortizationPlan plan) {
  if (plan == AmortizationPlan::Traditional) {
    return {&ScheduleRow::TraditionalPayment, &ScheduleRow::TraditionalPrincipal,
            &ScheduleRow::TraditionalInterest, &ScheduleRow::TraditionalBalance};
  }
  return {&ScheduleRow::OptionalPayment, &ScheduleRow::OptionalPrincipal,
          &ScheduleRow::OptionalInterest, &ScheduleRow::OptionalBalance};
}

struct Totals {
  double principal = 0;
  double interest = 0;
  void Add(double monthPrincipal, double monthInterest) {
    principal += monthPrincipal;
    interest += monthInterest;
  }
};

void WriteReportHeading(ReportChannel& channel, const LoanPlan& loan, AmortizationPlan plan) {
  channel.Write(PlanName(plan));
  channel.Write(" PAYMENT PLAN   A M O R T I Z A T I O N    S C H E D U L E");
  channel.EndLine();
  channel.EndLine();
  channel.WritePictured(Picture("Amount:$$###,###.##", loan.terms.outstandingBalance));
  channel.WritePictured(Picture("   Rate:##.###%", loan.terms.interestRate));
  channel.EndLine();
  channel.EndLine();
}

void WriteColumnHeading(ReportChannel& channel) {
  channel.WriteLine("Payment    This       Principal    Interest       New        Payment Due");
  channel.WriteLine("Number     Payment    Payment      Payment        Balance    Date");
  channel.EndLine();
}

// Left open: the line end that completes it also counts it.
void WriteAnnualTotal(ReportChannel& channel, int16_t year, const Totals& totals) {
  // The previous row has ended its own line, so this leaves a blank line; it is the one line the
  // caller counts when it writes the total.
  channel.EndLine();
  channel.WritePictured(Picture("#### Annual Total    ", year));
  channel.WritePictured(Picture("###,###.##", totals.principal));
  channel.WritePictured(Picture("  ###,###.##", totals.interest));
}

void WriteMonthRow(ReportChannel& channel, int month, const ScheduleRow& row,
                   const PlanColumns& plan, const PaymentDate& date) {
  channel.WritePictured(Picture(" ###", static_cast<int16_t>(month)));
  channel.WritePictured(Picture("     ##,###.##", row.*plan.payment));
  channel.WritePictured(Picture("    ##,###.##", row.*plan.principal));
  channel.WritePictured(Picture("    #,###.##", row.*plan.interest));
  channel.WritePictured(Picture("    ###,###.##", row.*plan.balance));
  channel.WritePictured(Picture("    ##/", date.Month));
  channel.WritePictured(Picture("##/", date.Day));
  channel.WritePictured(Picture("####", date.Year));
  channel.EndLine();
}

void WriteGrandTotal(ReportChannel& channel, const Totals& totals) {
  channel.EndLine();
  channel.Write("GRAND TOTAL:        ");
  channel.WritePictured(Picture(" ###,###.##", totals.principal));
  channel.WritePictured(Picture("  ###,###.##", totals.interest));
  channel.EndLine();
}

}  // namespace

AmortizationPlan AskAmortizationPlan(TextConsole& console) {
  // The help stays in force across every repeat of the question and ends with the function.
  const TextConsole::HelpScope help(console, kPlanQuestionHelp);
  for (;;) {
    console.ClearScreen();
    console.PrintText("        Amortization Schecule Options", true);
    console.LineBreak();
    console.PrintText("        O) Optional Amortization Schedule", true);
    console.LineBreak();
    console.PrintText("        T) Traditional Amortization Schedule", true);
    console.LineBreak();
    console.LineBreak();
    const std::string answer = console.PromptText("Enter O or T:");
    if (answer == "O" || answer == "o")
      return AmortizationPlan::Optional;
    if (answer == "T" || answer == "t")
      return AmortizationPlan::Traditional;
  }
}

void AmortizationSchedule(ReportChannel& channel, const LoanPlan& loan, AmortizationPlan plan) {
  WriteReportHeading(channel, loan, plan);
  int16_t lineCounter = kCounterAfterReportHeading;
  Totals year;
  Totals grand;
  WriteColumnHeading(channel);
  lineCounter += kColumnHeadingLines;
  const PlanColumns columns = ColumnsFor(plan);
  int16_t currentYear = loan.paymentDates(1).Year;
  const int16_t pageLength = channel.pageLength();
  // The first page's counter runs one ahead of its lines (a heading of four
  // lines counts five); the printer fill goes by lines, so every sheet is whole.
  int16_t counterAhead = 1;
  bool totalOpen = false;
  // The length is tested first, so no row past the end is read. The first payment of zero or less
  // ends the list, which is how a plan paid off early stops before the full term.
  for (int month = 1; month <= loan.scheduleLength && loan.schedule(month).*columns.payment > 0;
       ++month) {
    const ScheduleRow& row = loan.schedule(month);
    const PaymentDate& date = loan.paymentDates(month);
    if (date.Year != currentYear) {
      // month is at least 2 here, as currentYear starts with the year of month 1, so month - 1 is
      // a valid row.
      WriteAnnualTotal(channel, loan.paymentDates(month - 1).Year, year);
      totalOpen = true;
      // Cleared before the current row is added below, so that row counts toward its own year;
      // grand is never cleared.
      year = Totals{};
      ++lineCounter;
      currentYear = date.Year;
    }
    // Keeps room for two spacing lines and a row. With a page length of 66 the break comes at 63;
    // at 62 a January row still fits, ending at 62 + 2 + 1 = 65.
    if (lineCounter >= pageLength - 3) {
      if (channel.onScreen()) {
        if (totalOpen)
          channel.EndLine();
        channel.Pause();
      } else {
        // On the first page a count of 63 stands for 62 lines written; on later pages the two
        // agree.
        channel.FillPage(lineCounter - counterAhead);
      }
      totalOpen = false;
      counterAhead = 0;
      WriteColumnHeading(channel);
      lineCounter = kCounterOnContinuedPage;
    }
    // With a total open, the first line end completes it and the second leaves a blank line. After
    // a page break on the December row the counter goes from 3 to 4 with that row and 5 with the
    // total, so there is no spacing; a break one row earlier makes it 6 and the spacing is
    // written.
    if (date.Month == 1 && lineCounter > kSpacingAbove) {
      channel.EndLine();
      channel.EndLine();
      lineCounter += 2;
      totalOpen = false;
    }
    // A total still open here (a page break on the December row leaves too few
    // lines for the January spacing) is completed, so the row starts its own line.
    if (totalOpen) {
      channel.EndLine();
      ++lineCounter;
      totalOpen = false;
    }
    WriteMonthRow(channel, month, row, columns, date);
    year.Add(row.*columns.principal, row.*columns.interest);
    grand.Add(row.*columns.principal, row.*columns.interest);
    ++lineCounter;
  }
  // No annual total can be open here: each pass completes it before writing its row.
  WriteGrandTotal(channel, grand);
  channel.EndReport();
}

}  // namespace prepay
