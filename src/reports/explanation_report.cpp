#include "reports/explanation_report.h"

#include <span>
#include <string>
#include <string_view>

#include "shell/picture_formatter.h"

namespace prepay {
namespace {

constexpr std::string_view kHowPaymentsDivide[] = {
    "               Why the Optional Payment Plan Works So Well",
    "",
    "Every monthly mortgage payment you make can be broken down into four",
    "separate parts:",
    "",
    "1) Principal -- the part of the payment that reduces your debt.",
    "2) Interest  -- the part that pays the interest charged on your loan.",
    "3) Taxes     -- property taxes, held in an escrow account until they are due.",
    "4) Insurance -- homeowner's insurance, also held in escrow until it is due.",
    "",
    "Your taxes are set by the local taxing authority, and your insurance premium",
    "by your insurance company.  You can protest a tax assessment or shop around",
    "for better insurance, but otherwise these amounts are fixed.",
    "",
};

constexpr std::string_view kWhereInterestLies[] = {
    "your home, together with the interest on that debt.  Interest is the",
    "largest part of your payment, and it is the part you can most easily trim.",
    "",
};

constexpr std::string_view kOptionalPlan[] = {
    "",
    "The Optional Payment Plan adds a specified extra amount to every monthly",
    "payment.  All of that extra amount goes toward Principal, so each extra",
    "dollar increases the equity in your home and reduces the number of",
    "payments you will have to make.",
    "",
};

constexpr std::string_view kBenefits[] = {
    "",
    " The benefits of making Optional Principal Payments are:",
    "",
    "     1. You will be free of your mortgage debt sooner.",
    "     2. You will pay much less interest over the life of your loan.",
    "     3. You will build equity in your home faster.",
    "     4. Once your home is paid off, the money you now pay for Principal and",
    "        Interest each month is yours to save, invest or spend as you choose.",
};

constexpr std::string_view kStartingThePlan[] = {
    "",
    "               How Do I Start My Optional Payment Plan?",
    "",
    "First, call or write the bank, savings and loan or mortgage company that",
    "receives your monthly payments.  Tell them that you plan to pay additional",
    "principal and ask what they need from you in order to accept and credit",
    "such payments.  If they require written notice, send them a letter and",
    "keep a copy for your records.",
    "",
    "Each month, write the amount of additional principal in the space for it",
    "on your payment coupon, or add a note if the coupon has no such space.  If",
    "you simply write your check for a larger amount, the extra money may not",
    "be credited to your principal.",
    "",
    "If your payment is taken from your bank account by electronic transfer,",
    "write to the institution and ask it to withdraw the larger amount each",
    "month and to apply the extra amount to principal.  Ask it to confirm in",
    "writing that it will do so, and check your statements for the first few",
    "months to make sure that the additional principal has been credited as",
    "you asked.",
};

constexpr std::string_view kMortgageTerms[] = {
    "",
    "VA and FHA mortgages always allow you to make additional principal",
    "payments.  Ask the institution that receives your payments how and when",
    "it credits them to your loan.",
    "",
    "Conventional mortgages nearly always allow additional principal payments",
    "as well.  Some allow them only after the first year or two of the loan,",
    "and a few charge a small penalty for paying ahead.  Your lender can tell",
    "you which rules apply to your loan.",
    "",
    "To be sure, look in your mortgage document or note for language that",
    "permits prepayment.  Here are two examples of such language:",
    "",
    "   \"The Borrower may prepay the principal of this loan in whole or in part",
    "   at any time.  Any partial prepayment shall be applied to the principal",
    "   and shall not postpone the due date of any later monthly installment.\"",
    "",
    "             Or, in plainer words, a note may read:",
    "",
};

constexpr std::string_view kPlainExampleAndStart[] = {
    "   \"I may pay all or part of the principal I owe at any time before it is",
    "   due.  A payment of principal alone is known as a prepayment.  When I",
    "   make a prepayment, I will tell the lender in writing that I am doing",
    "   so.  The lender will use my prepayment to reduce the amount of",
    "   principal that I owe.  A partial prepayment will not change the due",
    "   date or the amount of my monthly payment.\"",
    "",
    "If you are not sure whether your mortgage contains such a provision, or",
    "what it means for you, ask your mortgage company.",
    "",
    "Once you have notified your lender, you are ready to begin.  Each month,",
    "add your Optional Payment to your regular payment, and you will be making",
    "a safe monthly \"investment\" in your own home that pays you back in",
    "interest you will never have to pay.",
};

// The client's figures set into the first page.
struct Figures {
  double balance = 0;
  double payment = 0;
  std::string month;
  int16_t year = 0;
  double principal1 = 0;
  double interest1 = 0;
  double principal2 = 0;
  double interest2 = 0;
  double sixMonthExtra = 0;
};

// A month past the end of the schedule reads as an empty row, so a short loan
// never shows figures left over from an earlier one.
ScheduleRow RowOf(const LoanPlan& loan, int month) {
  if (month > loan.scheduleLength)
    return {};
  return loan.schedule(month);
}

Figures FiguresOf(const LoanPlan& loan) {
  Figures figures;
  figures.balance = loan.terms.outstandingBalance;
  figures.payment = loan.monthlyPayment;
  figures.month = MonthName(loan.nextPaymentMonth);
  figures.year = loan.nextPaymentYear;
  figures.principal1 = RowOf(loan, 1).TraditionalPrincipal;
  figures.interest1 = RowOf(loan, 1).TraditionalInterest;
  figures.principal2 = RowOf(loan, 2).TraditionalPrincipal;
  figures.interest2 = RowOf(loan, 2).TraditionalInterest;
  figures.sixMonthExtra =
      RowOf(loan, 3).TraditionalPrincipal + RowOf(loan, 15).TraditionalPrincipal;
  return figures;
}

void WriteLines(ReportChannel& channel, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) channel.WriteLine(line);
}

// Lines 15 to 18: the whole principal, and where interest lies.
void WriteWhatYouOwe(ReportChannel& channel, const Figures& f) {
  channel.WritePictured(
      Picture("You also must pay off the total amount of Principal,$$###,###.##", f.balance));
  channel.Write(", on");
  channel.EndLine();
  WriteLines(channel, kWhereInterestLies);
}

// Lines 19 to 27: the next two payments, divided.
void WriteNextPaymentSplit(ReportChannel& channel, const Figures& f) {
  channel.Write("Your next payment in ");
  channel.Write(f.month);
  channel.Write(" of ");
  channel.Write(FreeFormat(f.year));
  channel.Write(" includes");
  channel.WritePictured(Picture("$$#,###.## for payment of", f.payment));
  channel.EndLine();
  channel.Write("Principal and Interest.  Of this amount only");
  channel.WritePictured(Picture("$$###.## goes toward Principal,", f.principal1));
  channel.EndLine();
  channel.Write("thus reducing your debt. The remaining");
  channel.WritePictured(Picture("$$#,###.## is used to pay interest.", f.interest1));
  channel.EndLine();
  channel.EndLine();
  channel.WritePictured(Picture("You may consider the purpose of paying$$#,###.##", f.payment));
  channel.Write(" in ");
  channel.Write(f.month);
  channel.Write(" to be the");
  channel.EndLine();
  channel.WritePictured(Picture("reduction of your mortgage debt by$$###.##", f.principal1));
  channel.Write(".");
  channel.EndLine();
  channel.EndLine();
  channel.WritePictured(Picture(
      "In the next month you would pay$$#,###.## in order to reduce your mortgage", f.payment));
  channel.EndLine();
  channel.WritePictured(Picture("debt by$$###.##", f.principal2));
  channel.WritePictured(
      Picture(".  That payment also includes$$#,###.## for interest.", f.interest2));
  channel.EndLine();
}

// Lines 34 to 47: what one extra payment, and six of them, accomplish.
void WriteOneExtraPayment(ReportChannel& channel, const Figures& f) {
  channel.WritePictured(
      Picture("Suppose you added an additional$$###.## to your payment", f.principal2));
  channel.Write(" in ");
  channel.Write(f.month);
  channel.Write(".");
  channel.EndLine();
  channel.WritePictured(
      Picture("This would increase your equity in your home by$$###.##", f.principal2));
  channel.Write(".  It more than");
  channel.EndLine();
  channel.Write("doubles the equity increase you would have in the ");
  channel.Write(f.month);
  channel.Write(" payment alone.");
  channel.EndLine();
  channel.Write("More importantly, it would accomplish what paying");
  channel.WritePictured(Picture("$$#,###.## accomplishes", f.payment));
  channel.EndLine();
  channel.WriteLine("in the next month's payment.  This would eliminate the need for one whole");
  channel.Write("future payment. You would save");
  channel.Write(" an entire Principal and Interest payment");
  channel.EndLine();
  channel.WritePictured(Picture("of$$#,###.## by adding an Optional payment of", f.payment));
  channel.WritePictured(Picture(" only$$###.##", f.principal2));
  channel.Write(".");
  channel.EndLine();
  channel.EndLine();
}

void WriteSixExtraPayments(ReportChannel& channel, const Figures& f) {
  const double yearOfPayments = 12 * f.payment;
  const double sixExtras = 6 * f.sixMonthExtra;
  const double saving = 12 * f.payment - 6 * f.sixMonthExtra;
  channel.WritePictured(
      Picture("If you added approximately$$#,###.## to your monthly payment each month for",
              f.sixMonthExtra));
  channel.EndLine();
  channel.WriteLine("six months, you could take nearly one year off your mortgage.  You could");
  channel.WritePictured(
      Picture("save 12 times your monthly Principal and Interest payment of$$#,###.##", f.payment));
  channel.EndLine();
  channel.WritePictured(Picture("(totalling$$##,###.##) by making", yearOfPayments));
  channel.WritePictured(Picture("$$##,###.##", sixExtras));
  channel.Write(" in Optional Payments.");
  channel.EndLine();
  channel.WritePictured(
      Picture("This produces a net interest savings of$$##,###.##", yearOfPayments));
  channel.WritePictured(Picture(" -$$#,###.##", sixExtras));
  channel.EndLine();
  channel.WritePictured(Picture("or$$##,###.##", saving));
  channel.Write(".");
  channel.EndLine();
}

}  // namespace

void ExplanationReport(ReportChannel& channel, const LoanPlan& loan) {
  const Figures figures = FiguresOf(loan);
  if (channel.onScreen())
    channel.console().ClearScreen();

  WriteLines(channel, kHowPaymentsDivide);
  WriteWhatYouOwe(channel, figures);
  channel.Pause();
  WriteNextPaymentSplit(channel, figures);
  WriteLines(channel, kOptionalPlan);
  channel.Pause();
  WriteOneExtraPayment(channel, figures);
  WriteSixExtraPayments(channel, figures);
  channel.Pause();
  WriteLines(channel, kBenefits);
  channel.EndPage();

  WriteLines(channel, kStartingThePlan);
  channel.Pause();
  WriteLines(channel, kMortgageTerms);
  channel.Pause();
  WriteLines(channel, kPlainExampleAndStart);
  channel.EndReport();
}

}  // namespace prepay
