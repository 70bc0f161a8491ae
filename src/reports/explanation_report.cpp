/*
 * Writes the two-page explanation as a fixed sequence of text blocks, with the client's figures
 * set into the sentences of the first page. The figures are gathered from the loan once, before
 * any output, and handed to the helpers that build those sentences. All output passes through an
 * ExplanationWriter, so the same words can go to different destinations; ChannelWriter is the one
 * that leads to the report channel. Blocks and helpers must run in their present order, because
 * some sentences start in one and end in another.
 */
#include "reports/explanation_report.h"

#include <span>
#include <string>
#include <string_view>

#include "model/picture_formatter.h"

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

// Starts in the middle of a sentence: WriteWhatYouOwe has just ended its line with ", on". A
// change to the first entry must still fit those words.
constexpr std::string_view kWhereInterestLies[] = {
    "your home, together with the interest on that debt.  Interest is the",
    "largest part of your payment, and it is the part you can most easily trim.",
    "",
};

// The empty first and last entries separate this block from the computed paragraphs before and
// after it.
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

// Ends by announcing the second sample clause, which opens the next block, so the two must stay
// adjacent. WriteExplanation pauses between them.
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
  // The outstanding balance, quoted as the total principal to be paid off.
  double balance = 0;
  // Principal and interest only, as the sentences that quote it say.
  double payment = 0;
  // The month in which the next payment falls due, as a name, since it is set into running text.
  std::string month;
  int16_t year = 0;
  // The 1 and 2 in these names are schedule months: the next payment and the one after it, both
  // under the monthly plan without extras.
  double principal1 = 0;
  double interest1 = 0;
  // Serves twice: as the principal part of the second payment, and as the extra amount suggested
  // for the first.
  double principal2 = 0;
  double interest2 = 0;
  // Two months' scheduled principal added together, so that six such extras cover about twelve
  // monthly principal portions. This is what the text's "nearly one year" rests on.
  double sixMonthExtra = 0;
};

// A month past the end of the schedule reads as an empty row, so a short loan
// never shows figures left over from an earlier one.
ScheduleRow RowOf(const LoanPlan& loan, int month) {
  // Returned by value, because the empty row is a temporary and a reference to it would dangle.
  // Only the upper end is checked; callers pass months from 1 up.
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
  // Months 3 and 15 lie a year apart, so the sum allows for the growth of the principal part. In a
  // schedule of 10 months the second term is zero and month 3 stands alone.
  figures.sixMonthExtra =
      RowOf(loan, 3).TraditionalPrincipal + RowOf(loan, 15).TraditionalPrincipal;
  return figures;
}

void WriteLine(ExplanationWriter& out, std::string_view text) {
  out.Text(text);
  out.EndLine();
}

// Taking a span lets one loop serve blocks of different lengths.
void WriteLines(ExplanationWriter& out, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) WriteLine(out, line);
}

// Lines 15 to 18: the whole principal, and where interest lies.
void WriteWhatYouOwe(ExplanationWriter& out, const Figures& f) {
  // The field follows the comma directly, so any gap before the amount comes from the field itself
  // and not from the literal text. The same holds for the other pictures here that start right
  // after a word.
  out.Pictured("You also must pay off the total amount of Principal,$$###,###.##", f.balance);
  out.Text(", on");
  out.EndLine();
  WriteLines(out, kWhereInterestLies);
}

// Lines 19 to 27: the next two payments, divided.
void WriteNextPaymentSplit(ExplanationWriter& out, const Figures& f) {
  out.Text("Your next payment in ");
  out.Text(f.month);
  out.Text(" of ");
  out.Text(FreeFormat(f.year));
  out.Text(" includes");
  out.Pictured("$$#,###.## for payment of", f.payment);
  out.EndLine();
  out.Text("Principal and Interest.  Of this amount only");
  out.Pictured("$$###.## goes toward Principal,", f.principal1);
  out.EndLine();
  out.Text("thus reducing your debt. The remaining");
  out.Pictured("$$#,###.## is used to pay interest.", f.interest1);
  out.EndLine();
  // The line is already ended, so this second call leaves a blank one.
  out.EndLine();
  out.Pictured("You may consider the purpose of paying$$#,###.##", f.payment);
  out.Text(" in ");
  out.Text(f.month);
  out.Text(" to be the");
  out.EndLine();
  out.Pictured("reduction of your mortgage debt by$$###.##", f.principal1);
  out.Text(".");
  out.EndLine();
  out.EndLine();
  out.Pictured("In the next month you would pay$$#,###.## in order to reduce your mortgage",
               f.payment);
  out.EndLine();
  out.Pictured("debt by$$###.##", f.principal2);
  out.Pictured(".  That payment also includes$$#,###.## for interest.", f.interest2);
  out.EndLine();
}

// Lines 34 to 47: what one extra payment, and six of them, accomplish.
void WriteOneExtraPayment(ExplanationWriter& out, const Figures& f) {
  // The extra equals the second payment's principal, so the debt falls at once to where the second
  // payment would have left it. With principal parts of 50.00 and 50.42, the client pays off
  // 100.42 in one month, more than twice 50.00, and skips one whole payment.
  out.Pictured("Suppose you added an additional$$###.## to your payment", f.principal2);
  out.Text(" in ");
  out.Text(f.month);
  out.Text(".");
  out.EndLine();
  out.Pictured("This would increase your equity in your home by$$###.##", f.principal2);
  out.Text(".  It more than");
  out.EndLine();
  out.Text("doubles the equity increase you would have in the ");
  out.Text(f.month);
  out.Text(" payment alone.");
  out.EndLine();
  out.Text("More importantly, it would accomplish what paying");
  out.Pictured("$$#,###.## accomplishes", f.payment);
  out.EndLine();
  WriteLine(out, "in the next month's payment.  This would eliminate the need for one whole");
  out.Text("future payment. You would save");
  out.Text(" an entire Principal and Interest payment");
  out.EndLine();
  out.Pictured("of$$#,###.## by adding an Optional payment of", f.payment);
  out.Pictured(" only$$###.##", f.principal2);
  out.Text(".");
  out.EndLine();
  out.EndLine();
}

void WriteSixExtraPayments(ExplanationWriter& out, const Figures& f) {
  const double yearOfPayments = 12 * f.payment;
  // With a payment of 700 and an extra of 110, a year of payments is 8,400, six extras are 660 and
  // the saving is 7,740.
  const double sixExtras = 6 * f.sixMonthExtra;
  const double saving = 12 * f.payment - 6 * f.sixMonthExtra;
  out.Pictured("If you added approximately$$#,###.## to your monthly payment each month for",
               f.sixMonthExtra);
  out.EndLine();
  WriteLine(out, "six months, you could take nearly one year off your mortgage.  You could");
  out.Pictured("save 12 times your monthly Principal and Interest payment of$$#,###.##", f.payment);
  out.EndLine();
  out.Pictured("(totalling$$##,###.##) by making", yearOfPayments);
  out.Pictured("$$##,###.##", sixExtras);
  out.Text(" in Optional Payments.");
  out.EndLine();
  // Shows the subtraction itself; its result follows on the next line.
  out.Pictured("This produces a net interest savings of$$##,###.##", yearOfPayments);
  out.Pictured(" -$$#,###.##", sixExtras);
  out.EndLine();
  out.Pictured("or$$##,###.##", saving);
  out.Text(".");
  out.EndLine();
}

// The report channel as the explanation's destination.
class ChannelWriter final : public ExplanationWriter {
 public:
  // Keeps a reference and owns nothing, so the channel must outlive the writer.
  explicit ChannelWriter(ReportChannel& channel) : channel_(channel) {}
  void Text(std::string_view text) override { channel_.Write(text); }
  void Pictured(std::string_view picture, double value) override {
    // The channel takes finished text, so the value is formatted here; another writer is free to
    // treat the picture differently.
    channel_.WritePictured(Picture(picture, value));
  }
  void EndLine() override { channel_.EndLine(); }
  void Pause() override { channel_.Pause(); }
  void EndPage() override { channel_.EndPage(); }

 private:
  ReportChannel& channel_;
};

}  // namespace

void WriteExplanation(ExplanationWriter& out, const LoanPlan& loan) {
  const Figures figures = FiguresOf(loan);
  WriteLines(out, kHowPaymentsDivide);
  WriteWhatYouOwe(out, figures);
  out.Pause();
  WriteNextPaymentSplit(out, figures);
  WriteLines(out, kOptionalPlan);
  out.Pause();
  WriteOneExtraPayment(out, figures);
  WriteSixExtraPayments(out, figures);
  out.Pause();
  WriteLines(out, kBenefits);
  // Ends the first page here, in the shared sequence, while the end of the second is left to the
  // caller.
  out.EndPage();

  // No client figures are used from here on, so the second page reads the same for every loan.
  WriteLines(out, kStartingThePlan);
  out.Pause();
  WriteLines(out, kMortgageTerms);
  out.Pause();
  WriteLines(out, kPlainExampleAndStart);
}

void ExplanationReport(ReportChannel& channel, const LoanPlan& loan) {
  // Only the screen is cleared; with another destination the console keeps what it shows.
  if (channel.onScreen())
    channel.console().ClearScreen();
  ChannelWriter out(channel);
  WriteExplanation(out, loan);
  // Closes the second page, which WriteExplanation leaves open.
  channel.EndReport();
}

}  // namespace prepay
