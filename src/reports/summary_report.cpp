/*
 * Asks for the investment rate and writes the summary that sets the monthly plan beside the
 * optional one. The loan plan and the savings figures arrive already computed; the six Write
 * functions choose and format them, each for one block of the page. A line is put together from
 * several Write and WritePictured calls and closed by EndLine, so the order of the calls is the
 * layout itself. SummaryReport runs the blocks in page order, with pauses between some of them.
 */
#include "reports/summary_report.h"

#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "compute/loan_rules.h"
#include "compute/savings_analysis.h"
#include "model/numeric.h"
#include "model/picture_formatter.h"
#include "reports/rate_question_help.h"

namespace prepay {
namespace {

constexpr std::string_view kRateQuestion[] = {
    "Because the Optional plan pays off your mortgage early, the money you now",
    "spend each month on Principal and Interest becomes yours to keep.  From",
    "the early payoff date on, that amount is available to you every month,",
    "to spend or to save as you wish.",
    "",
    "This monthly income lasts for the rest of the term of your traditional",
    "mortgage.  You can think of it as coming from a lump sum of money that",
    "you invest today at some rate of return and draw on each month until",
    "the traditional term ends.",
    "To find the size of that lump sum, we need to know the rate of return",
    "that you believe you could safely earn on it.",
    "",
    "At what interest rate could you safely invest a lump sum about so that it",
    "could provide your Principal and Interest Payments?",
    "",
    "Enter 10 for 10%, 15 for 15%, etc.  Please enter a number between 0 and 25:",
    "",
};

// The digits that read back as the same rate, without an exponent.
std::string ShortestFixed(double rate) {
  // 400 characters are enough for any finite double in fixed notation: the largest has 309 digits
  // before the point, and the smallest need somewhat over 320 places after it.
  char text[400];
  // Adding 0.0 turns a negative zero into plain zero, so the answer offered is "0" and not "-0".
  // With no precision given, to_chars writes the fewest digits that read back exactly: 4.5 gives
  // "4.5".
  const auto end = std::to_chars(text, text + sizeof text, rate + 0.0, std::chars_format::fixed);
  return std::string(text, end.ptr);
}

// A run of the double horizontal line.
std::string Rule(std::size_t length) {
  return std::string(length, '\xCD');
}

// A payoff month's date; a month outside the schedule has none.
PaymentDate DateOf(const LoanPlan& loan, int16_t month) {
  // Months count from 1. The test comes first so that paymentDates is not asked for a month the
  // schedule does not hold.
  if (month < 1 || month > loan.scheduleLength)
    return {};
  return loan.paymentDates(month);
}

// Lines 1 to 7.
void WriteLoanData(ReportChannel& channel, const LoanPlan& loan) {
  channel.WriteLine("             Monthly and Optional Mortgage Payment Summary");
  channel.WriteLine("   " + Rule(64));
  channel.Write("    Original Balance:");
  channel.WritePictured(Picture("$$###,###.##", loan.terms.originalBalance));
  channel.WritePictured(Picture("     Payments Remaining:   ####", loan.paymentsRemaining));
  channel.EndLine();
  channel.Write("    Payments Made:");
  channel.WritePictured(Picture("        ####", loan.terms.paymentsMade));
  channel.WritePictured(Picture("        Principal+Interest:$$#,###.##", loan.monthlyPayment));
  channel.EndLine();
  channel.Write("    Interest Rate:");
  channel.WritePictured(Picture("        ##.###%", loan.terms.interestRate));
  channel.EndLine();
  // One printed line made of seven pieces, such as "June 1, 2015:" and the amount after the label.
  // The colon belongs to the amount's picture, so no blank comes between it and the year.
  channel.Write("    Balance Prior to Payment on ");
  channel.Write(MonthName(loan.nextPaymentMonth));
  channel.Write(" ");
  channel.Write(FreeFormat(loan.nextPaymentDay));
  channel.Write(", ");
  channel.Write(FreeFormat(loan.nextPaymentYear));
  channel.WritePictured(Picture(":$$###,###.##", loan.terms.outstandingBalance));
  channel.EndLine();
  channel.WriteLine("   " + Rule(64));
}

// Lines 8 to 13: the two plans side by side.
void WritePlanComparison(ReportChannel& channel, const LoanPlan& loan) {
  channel.WriteLine("                              MONTHLY PAYMENTS       Optional PAYMENTS");
  // The blanks and rule lengths copy the heading above: 30 blanks, 16 characters under "MONTHLY
  // PAYMENTS", 7 blanks, 17 under "Optional PAYMENTS". A new heading text needs new numbers here.
  channel.WriteLine(std::string(30, ' ') + Rule(16) + std::string(7, ' ') + Rule(17));
  channel.Write("   Total Principal   ");
  // Both plans repay the same outstanding balance, so the same amount is put in twice, once for
  // each column. The interest line below uses the same picture, which keeps the two lines aligned.
  channel.WritePictured(PictureStatement("           $$###,###.##")
                            .Put(loan.terms.outstandingBalance)
                            .Put(loan.terms.outstandingBalance)
                            .text());
  channel.EndLine();
  channel.Write("   Total Interest    ");
  channel.WritePictured(PictureStatement("           $$###,###.##")
                            .Put(loan.totalTraditionalInterest)
                            .Put(loan.totalOptionalInterest)
                            .text());
  channel.EndLine();
  channel.Write("   Balance owed in 10 years   ");
  // Ten years are 120 monthly payments, hence the balances at 120. The blanks at the end of this
  // picture set the distance to the second column.
  channel.WritePictured(Picture("  $$###,###.##           ", loan.traditionalBalanceAt120));
  channel.WritePictured(Picture("$$###,###.##", loan.optionalBalanceAt120));
  channel.EndLine();
  // Each plan's payoff month is a number in the schedule and is turned into a date before its name
  // and year can be printed.
  const PaymentDate traditionalEnd = DateOf(loan, loan.traditionalPayoffMonth);
  const PaymentDate optionalEnd = DateOf(loan, loan.optionalPayoffMonth);
  channel.Write("   Last Payment               ");
  // The two backslashes and the 7 blanks between them make 9 characters, the length of
  // "September", the longest month name. The year therefore stays in its column for shorter names
  // too.
  channel.WritePictured(Picture("\\       \\", MonthName(traditionalEnd.Month)));
  channel.WritePictured(Picture(" ####", traditionalEnd.Year));
  channel.WritePictured(Picture("         \\       \\", MonthName(optionalEnd.Month)));
  channel.WritePictured(Picture(" ####", optionalEnd.Year));
  channel.EndLine();
  channel.EndLine();
  channel.EndLine();
}

// Lines 16 to 23: the first year's extras and the earlier payoff.
void WriteEarlierPayoff(ReportChannel& channel, const LoanPlan& loan,
                        const SavingsFigures& savings) {
  channel.WritePictured(
      Picture("   Your first year's Optional Payments of $$##,###.##", savings.firstYearExtra));
  channel.Write(" will reduce the total");
  channel.EndLine();
  // The picture keeps two decimals because the number of payments saved need not be whole.
  channel.WritePictured(Picture("   number of payments by ###.##", savings.paymentsEliminated));
  channel.Write(".  That's a savings in mortgage interest");
  channel.EndLine();
  channel.WritePictured(Picture("   of$$##,###.##", savings.firstYearInterestSaving));
  channel.Write(".");
  channel.EndLine();
  channel.EndLine();
  channel.WriteLine("   Using the Optional method, you will pay off your mortgage earlier.");
  channel.Write("   You will pay off your mortgage ");
  channel.Write(FreeFormat(loan.payoffGap.years));
  channel.Write(" years and ");
  channel.Write(FreeFormat(loan.payoffGap.months));
  channel.Write(" months before");
  channel.EndLine();
  channel.WriteLine("   you would with the traditional Monthly method.");
  channel.EndLine();
}

// Lines 24 to 33: what is still owed on the traditional plan, and the equity.
void WriteEquity(ReportChannel& channel, const LoanPlan& loan, const SavingsFigures& savings) {
  channel.WriteLine("   At the time you pay off your home using the Optional method, you would");
  channel.Write("   still have ");
  channel.Write(FreeFormat(savings.monthsRemainingAtOptionalPayoff));
  channel.Write(" payments to make with the traditional method.  In fact,");
  channel.EndLine();
  // This balance comes back in WriteRateOfReturn as the added home equity, so the two places must
  // go on using the same field.
  channel.WritePictured(
      Picture("   you would still owe $$###,###.## with the traditional payment method.",
              loan.traditionalBalanceAtOptionalPayoff));
  channel.EndLine();
  channel.EndLine();
  channel.WriteLine("   You will increase equity in your home faster with the Optional");
  // The ten-year figure is quoted when the optional plan runs for at least 120 months. A plan that
  // ends sooner gets the five-year one: a payoff in month 120 shows 10 years, one in month 119
  // shows 5.
  if (loan.optionalPayoffMonth >= 120) {
    channel.WritePictured(Picture("   method.  After 10 years, your equity is$$###,###.##",
                                  savings.equityAfter10Years));
  } else {
    channel.WritePictured(Picture("   method.  After 5 years, your equity is$$###,###.##",
                                  savings.equityAfter5Years));
  }
  channel.Write(" more using the");
  channel.EndLine();
  channel.WriteLine("   Optional plan.  This extra equity can be used to finance a new home");
  channel.WriteLine("   if you decide to sell your present home.  Or, you could use the");
  channel.WriteLine("   extra equity to take out a home improvement loan, or other types of");
  channel.WriteLine("   mortgage loans. ");
}

// Lines 34 to 45: the freed payments and their present value.
void WriteFreedPayments(ReportChannel& channel, const LoanPlan& loan,
                        const SavingsFigures& savings) {
  channel.EndLine();
  channel.WriteLine("   After you have paid off your home, you will have extra money to spend.");
  channel.WriteLine("   You will have the entire amount you currently spend for prinicpal and");
  // The payment is set into the middle of the sentence, so the picture carries the words on both
  // sides of it.
  channel.WritePictured(
      Picture("   interest payments ($$#,###.##) available to you each month.  Because",
              loan.monthlyPayment));
  channel.EndLine();
  channel.Write("   of your");
  channel.Write(" Optional Payments, this amount will be available every");
  channel.EndLine();
  // The same count of months appears again below with the lump sum, since both sentences describe
  // one stream of payments.
  channel.WritePictured(
      Picture("   month for the following ### months.", savings.monthsRemainingAtOptionalPayoff));
  channel.EndLine();
  channel.EndLine();
  channel.WritePictured(
      Picture("   The total amount then available to you is$$###,###.##", savings.totalAvailable));
  channel.Write(".  An equivalent");
  channel.EndLine();
  channel.WritePictured(Picture("   lump sum of$$###,###.## if invested ", savings.presentValue));
  // The rate is read from the savings figures, next to the present value it belongs to, so the two
  // stay a pair even when the caller supplies figures worked out earlier.
  channel.WritePictured(Picture("at a rate of ##.###% would be ", savings.investmentRate));
  channel.EndLine();
  channel.WritePictured(Picture("   just enough to provide $$#,###.##", loan.monthlyPayment));
  channel.WritePictured(
      Picture(" a month for ### months.  In economics", savings.monthsRemainingAtOptionalPayoff));
  channel.EndLine();
  channel.WriteLine("   this lump sum is known as the 'present value' of your monthly income");
  channel.WriteLine("   that your investments have released for your use.");
  channel.EndLine();
}

// Lines 47 to 51: the whole benefit against the extras that bought it.
void WriteRateOfReturn(ReportChannel& channel, const LoanPlan& loan,
                       const SavingsFigures& savings) {
  // When the optional plan is paid off it owes nothing, so the added equity equals the whole
  // balance the traditional plan would still owe at that time.
  channel.WritePictured(
      Picture("   Your added home equity of$$###,###.##", loan.traditionalBalanceAtOptionalPayoff));
  channel.Write(" and the equivalent lump sum");
  channel.EndLine();
  channel.WritePictured(Picture("   of$$###,###.##", savings.presentValue));
  channel.WritePictured(Picture(" are the result of adding about$$###.## each month to",
                                loan.averageOptionalPayment));
  channel.EndLine();
  channel.Write("   your mortgage payment.");
  channel.WritePictured(Picture("  This total amount,$$###,###.##", savings.totalBenefit));
  // Both branches start with a comma and stop in the middle of a line. The words "on your Optional
  // Principal Payments" after them complete either sentence, so neither branch may end its last
  // line.
  if (savings.equivalentRateOfReturn) {
    channel.Write(", represents an");
    channel.EndLine();
    channel.WritePictured(
        Picture("   equivalent rate of return of ##.##%", *savings.equivalentRateOfReturn));
  } else {
    // No rate makes the extras grow to this total (no extras, no benefit, or
    // no time for them to grow), so none is quoted.
    channel.Write(", cannot be expressed");
    channel.EndLine();
    channel.Write("   as an equivalent rate of return");
  }
  channel.Write(" on your Optional Principal Payments");
  channel.EndLine();
  channel.WritePictured(Picture("   which total only$$###,###.##", loan.totalOptionalExtra));
  channel.Write(".");
  channel.EndLine();
}

}  // namespace

double AskInvestmentRate(TextConsole& console, std::optional<double> saved) {
  // The object needs a name: it then lives until the function returns, through all repeated
  // questions, where an unnamed temporary would be gone at the end of this statement.
  const TextConsole::HelpScope help(console, RateQuestionHelp());
  // Worked out once, before the loop, so after a refused answer the prompt offers the saved rate
  // again and not the refused one.
  const std::string offered = saved ? ShortestFixed(*saved) : std::string();
  for (;;) {
    // A refusal gives no message; the screen is cleared and the whole question is written again.
    console.ClearScreen();
    for (std::string_view line : kRateQuestion) console.PrintText(line, true);
    const double rate = console.PromptNumber("", offered);
    if (InvestmentRateAccepted(rate))
      return rate;
  }
}

// Hands back the very figures it printed, so a caller can go on using them without a second
// analysis.
SavingsFigures SummaryReport(ReportChannel& channel, const LoanPlan& loan, double investmentRate) {
  const SavingsFigures savings = SavingsAnalysis(loan, investmentRate);
  SummaryReport(channel, loan, savings);
  return savings;
}

void SummaryReport(ReportChannel& channel, const LoanPlan& loan, const SavingsFigures& savings) {
  TextConsole& console = channel.console();
  console.LineBreak();
  if (channel.onScreen()) {
    console.ClearScreen();
  } else {
    console.PrintText("Now PRINTing Summary Information", true);
  }
  // The blocks follow the line numbers given above each function; moving one would shift the rest
  // of the page.
  WriteLoanData(channel, loan);
  WritePlanComparison(channel, loan);
  WriteEarlierPayoff(channel, loan, savings);
  // The first pause comes after three blocks and the next after the equity block, which divides
  // the text into parts to be read on the screen one at a time.
  channel.Pause();
  WriteEquity(channel, loan, savings);
  channel.Pause();
  WriteFreedPayments(channel, loan, savings);
  WriteRateOfReturn(channel, loan, savings);
  // Called for the screen as well as the printer, unlike in StrategyComparisonReport, which ends
  // only a printed report this way.
  channel.EndReport();
}

}  // namespace prepay
