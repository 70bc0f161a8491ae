#include "data_entry/enter_new_data.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "compute/balance_roll_forward.h"
#include "compute/loan_computation.h"
#include "compute/loan_rules.h"
#include "compute/payment_solver.h"
#include "compute/recast.h"
#include "compute/refusal_messages.h"
#include "data_entry/field_editor.h"
#include "data_entry/input_screen_help.h"
#include "data_entry/lump_sum_grid.h"
#include "data_entry/message_line.h"
#include "data_entry/mortgage_input_form.h"
#include "data_entry/mortgage_input_screen.h"
#include "data_entry/numeric_text.h"
#include "data_entry/prompted_field.h"
#include "machine/screen/cp437.h"
#include "model/cents_display.h"
#include "model/loan_plan.h"
#include "model/numeric.h"
#include "model/picture_formatter.h"

namespace prepay {
namespace {

// What one edit of a field gave.
struct Entry {
  std::string text;
  bool empty = true;
  bool numeric = false;
  double value = 0;  // meaningful only when numeric
};

// One pass through the input screen, on the console and the terms it changes.
class DataEntry {
 public:
  DataEntry(TextConsole& console, LoanTerms& terms, LoanPlan& held)
      : console_(console),
        terms_(terms),
        held_(held),
        payment_(held.monthlyPayment),
        tableTermMonths_(terms.termMonths) {}

  void Enter();

 private:
  Entry Edit(FormField field);
  // The field asked for until `check` takes what was typed (AskUntilTaken).
  template <typename Check>
  auto Ask(FormField field, Check check) {
    return AskUntilTaken(
        console_, [this, field] { return Edit(field); }, check);
  }
  void EnterDatePart(FormField field, int16_t& stored, bool (*accepted)(int16_t),
                     std::string_view asked, std::string_view refusal);
  template <typename Value>
  void Rewrite(FormField field, const Value& value);
  void Message(std::string_view text) { ShowMessage(console_, text); }

  void EnterOriginalBalance();
  void EnterTerm();
  void EnterInterestRate();
  void EnterPaymentsMade();
  void EnterOutstandingBalance();
  void EnterMonth();
  void EnterDay();
  void EnterYear();
  void EnterClientName();
  void EnterStreetAddress();
  void EnterExtraPayment();
  void EnterLumpSumAnswer();
  void EnterExtras();
  void EnterBalanceDateNamesAndExtras();
  // Not inlined: the plan it computes then lies on the stack where the checks'
  // plans lay, rather than below all of the entry's editing (each stack page
  // touched stays resident).
  [[gnu::noinline]] void TakePlan();

  TextConsole& console_;
  LoanTerms& terms_;
  // Read for its payment and next payment, until the plan of the terms
  // accepted replaces it.
  LoanPlan& held_;
  // The level payment shown: the held plan's, until the rate solves it again.
  double payment_;
  // The term the month table was entered for: months past it hold no lump sums.
  int16_t tableTermMonths_;
};

Entry DataEntry::Edit(FormField field) {
  Entry entry;
  entry.text = FieldEditor(console_, LayoutOf(field).field).text;
  entry.empty = entry.text.empty();
  entry.numeric = NumericTextCheck(entry.text);
  if (entry.numeric)
    entry.value = NumericTextValue(entry.text);
  return entry;
}

// The fixed blanks after a rewritten value wipe only short leftovers; the
// field's whole place is blanked first, so no digit of a longer old value or of
// longer typed text stays beside the new one.
template <typename Value>
void DataEntry::Rewrite(FormField field, const Value& value) {
  const FormFieldLayout& layout = LayoutOf(field);
  const int row = layout.field.row;
  console_.MoveCursor(row, layout.rewriteColumn);
  console_.PrintSpaces(layout.field.lastColumn - layout.rewriteColumn + 1);
  console_.MoveCursor(row, layout.rewriteColumn);
  if constexpr (std::is_arithmetic_v<Value>) {
    console_.PrintFree(value);
  } else {
    console_.PrintText(value);
  }
  console_.PrintSpaces(layout.blanksAfter);
  if (layout.lineBreakAfter)
    console_.LineBreak();
}

std::string BalanceRefusal(double balance) {
  if (CheckBalance(balance) == BalanceCheck::AboveLargest)
    return Picture("Enter a balance of at most #,###,###,###", kLargestBalance);
  return "Enter a balance greater than 0";
}

void DataEntry::EnterOriginalBalance() {
  using Checking = Checked<double>;
  terms_.originalBalance = Ask(FormField::OriginalBalance, [this](const Entry& entry) {
    // The payment is solved from it: a loan needs something borrowed.
    if (entry.numeric)
      return OriginalBalanceAccepted(entry.value) ? Checking::Taken(entry.value)
                                                  : Checking::Refused(BalanceRefusal(entry.value));
    if (entry.empty && terms_.originalBalance > 0)
      return Checking::Taken(terms_.originalBalance);
    if (terms_.originalBalance == 0)
      return Checking::Refused("Please enter a number indicating the original mortgage balance.");
    return Checking::AskedAgain();
  });
  Rewrite(FormField::OriginalBalance, terms_.originalBalance);
}

// "$30,000", "-$500": a month's whole dollars.
std::string Dollars(int amount) {
  std::string digits = std::to_string(amount < 0 ? -amount : amount);
  if (digits.size() > 3)
    digits.insert(digits.size() - 3, ",");
  return (amount < 0 ? "-$" : "$") + digits;
}

// The lump sums of the months after the term, up to `lastMonth`, as the
// adviser reads them: "$30,000 in June 2060".
std::vector<std::string> LumpSumsAfter(const LoanTerms& terms, int16_t lastMonth) {
  std::vector<std::string> sums;
  for (const LumpSum& sum : LumpSums(terms.extraPayments, terms.optionalExtraPayment, lastMonth)) {
    if (sum.month <= terms.termMonths)
      continue;
    const CalendarMonth month = MonthOf(ScheduleMonthDate(terms.entryDate(), sum.month));
    sums.push_back(Dollars(sum.amount) + " in " + SpelledMonthAndYear(month));
  }
  return sums;
}

// As many of them as row 24 holds (the first always), then "..." when the
// count said first has more.
std::string LumpSumsDroppedMessage(const std::vector<std::string>& sums) {
  constexpr std::size_t kRoom = 78;
  constexpr std::string_view kMore = ", ...";
  std::string message =
      sums.size() == 1
          ? std::string("1 lump sum after the new term was dropped: ")
          : std::to_string(sums.size()) + " lump sums after the new term were dropped: ";
  for (std::size_t i = 0; i < sums.size(); ++i) {
    const std::string item = (i > 0 ? ", " : "") + sums[i];
    const bool last = i + 1 == sums.size();
    if (i > 0 && message.size() + item.size() + (last ? 0 : kMore.size()) > kRoom)
      return message + std::string(kMore);
    message += item;
  }
  return message;
}

void DataEntry::EnterTerm() {
  using Checking = Checked<int16_t>;
  const int16_t before = terms_.termMonths;
  terms_.termMonths = Ask(FormField::Term, [this](const Entry& entry) {
    if (entry.numeric)
      return TermAccepted(entry.value)
                 ? Checking::Taken(StoreInt16(entry.value))
                 : Checking::Refused("Enter a term from 1 to " + std::to_string(kLongestTerm) +
                                     " months");
    if (entry.empty && terms_.termMonths > 0)
      return Checking::Taken(terms_.termMonths);
    if (terms_.termMonths == 0)
      return Checking::Refused(
          "Please enter the number of months your mortgage is for (360=30 years).");
    return Checking::AskedAgain();
  });
  std::vector<std::string> dropped;
  if (terms_.termMonths < before) {
    dropped = LumpSumsAfter(terms_, std::min(before, tableTermMonths_));
    ClearExtrasAfterTerm(terms_);
  }
  Rewrite(FormField::Term, terms_.termMonths);
  if (!dropped.empty())
    Message(LumpSumsDroppedMessage(dropped));
}

void DataEntry::EnterInterestRate() {
  using Checking = Checked<double>;
  terms_.interestRate = Ask(FormField::InterestRate, [this](const Entry& entry) {
    if (!entry.numeric && !entry.empty)
      return Checking::Refused(
          "Enter a number indicating the interest rate of your mortgage (10.5 = 10.5%)");
    if (entry.empty && !(terms_.interestRate > 0))
      return Checking::AskedAgain();
    // A rate out of range stays stored, so an empty entry is refused again.
    if (entry.numeric)
      terms_.interestRate = entry.value;
    if (!InterestRateAccepted(terms_.interestRate))
      return Checking::Refused("Enter a RATE between " + LimitText(kLowestInterestRate) + " and " +
                               LimitText(kHighestInterestRate));
    return Checking::Taken(terms_.interestRate);
  });
  Rewrite(FormField::InterestRate, terms_.interestRate);
  // The balance, term and rate accepted so far always have a payment.
  payment_ = LevelPayment(terms_).value();
  Rewrite(FormField::MonthlyPayment, payment_);
}

std::string PaymentsAboveTermMessage(int16_t termMonths) {
  return Picture("The number of payments should be less than ###", termMonths);
}

void DataEntry::EnterPaymentsMade() {
  using Checking = Checked<int16_t>;
  bool typedCount = false;
  terms_.paymentsMade = Ask(FormField::PaymentsMade, [&](const Entry& entry) {
    if (!entry.empty && !entry.numeric)
      return Checking::Refused(
          "Enter a number representing the number of payments you have already made.");
    // A count above the term stays stored, so an empty entry is tested again.
    typedCount = entry.numeric;
    const double count = entry.numeric ? entry.value : terms_.paymentsMade;
    const PaymentsMadeCheck check = CheckPaymentsMade(count, terms_.termMonths);
    if (check == PaymentsMadeCheck::BelowZero)
      return Checking::Refused("The number of payments cannot be below 0");
    if (FitsInt16(count))
      terms_.paymentsMade = StoreInt16(count);
    if (check == PaymentsMadeCheck::AboveTerm)
      return Checking::Refused(PaymentsAboveTermMessage(terms_.termMonths));
    return Checking::Taken(terms_.paymentsMade);
  });
  Rewrite(FormField::PaymentsMade, terms_.paymentsMade);
  // Enter keeps the payments made, and with them a balance entered on its own
  // (typed, or read from the client's file): it is not silently replaced.
  if (typedCount || !terms_.outstandingBalanceEntered) {
    terms_.outstandingBalance = RolledForwardBalance(terms_, payment_);
    terms_.outstandingBalanceEntered = false;
  }
  Rewrite(FormField::OutstandingBalance, CentsFreeFormat(terms_.outstandingBalance));
}

std::string UnpaidBalanceMessage() {
  return "The monthly payment does not pay off this balance within " +
         std::to_string(MaxScheduleMonths) + " months";
}

void DataEntry::EnterOutstandingBalance() {
  using Checking = Checked<double>;
  terms_.outstandingBalance = Ask(FormField::OutstandingBalance, [this](const Entry& entry) {
    if (!entry.numeric && !entry.empty)
      return Checking::Refused(
          "Enter a number representing the remaining balance of your mortgage loan.");
    const double balance = entry.numeric ? entry.value : terms_.outstandingBalance;
    // A plan needs something still owed.
    if (!OutstandingBalanceAccepted(balance))
      return Checking::Refused(BalanceRefusal(balance));
    if (!LevelPaymentPaysOff(terms_, payment_, balance))
      return Checking::Refused(UnpaidBalanceMessage());
    if (entry.numeric)
      terms_.outstandingBalanceEntered = balance != RolledForwardBalance(terms_, payment_);
    return Checking::Taken(balance);
  });
  Rewrite(FormField::OutstandingBalance, CentsFreeFormat(terms_.outstandingBalance));
}

// The month or the day of the next payment: a value out of range stays
// stored, so an empty entry is refused again.
void DataEntry::EnterDatePart(FormField field, int16_t& stored, bool (*accepted)(int16_t),
                              std::string_view asked, std::string_view refusal) {
  using Checking = Checked<int16_t>;
  stored = Ask(field, [&](const Entry& entry) {
    if (entry.numeric || (entry.empty && stored > 0)) {
      if (entry.numeric)
        stored = StoreInt16(entry.value);
      return accepted(stored) ? Checking::Taken(stored) : Checking::Refused(std::string(refusal));
    }
    return stored == 0 ? Checking::Refused(std::string(asked)) : Checking::AskedAgain();
  });
  Rewrite(field, stored);
}

void DataEntry::EnterMonth() {
  EnterDatePart(FormField::Month, terms_.entryMonth, MonthAccepted,
                "Enter a number representing the month of your next payment:  2 = Feburary",
                "Enter a Month number from 1 to 12");
}

void DataEntry::EnterDay() {
  EnterDatePart(FormField::Day, terms_.entryDay, DayAccepted,
                "Enter the day of the month your payment is due.",
                "Enter the due date between 1 and 31");
}

std::string YearRangeMessage() {
  return "Enter a year between " + std::to_string(kFirstPaymentYear) + " and " +
         std::to_string(kLastPaymentYear);
}

void DataEntry::EnterYear() {
  using Checking = Checked<int16_t>;
  terms_.entryYear = Ask(FormField::Year, [this](const Entry& entry) {
    if (!entry.numeric && !entry.empty)
      return Checking::Refused("Enter the year in which you next payment is due.");
    if (!entry.numeric && !(terms_.entryYear > 0))
      return Checking::AskedAgain();
    const std::optional<int16_t> year =
        AcceptedYear(entry.numeric ? entry.value : terms_.entryYear);
    return year ? Checking::Taken(*year) : Checking::Refused(YearRangeMessage());
  });
  Rewrite(FormField::Year, terms_.entryYear);
}

// Names are kept as UTF-8 and typed and shown in the screen's code page.
void DataEntry::EnterClientName() {
  const Entry entry = Edit(FormField::ClientName);
  if (!entry.empty)
    terms_.clientName = Cp437ToUtf8(entry.text);
  Rewrite(FormField::ClientName, Utf8ToCp437(terms_.clientName));
}

void DataEntry::EnterStreetAddress() {
  const Entry entry = Edit(FormField::StreetAddress);
  if (!entry.empty)
    terms_.streetAddress = Cp437ToUtf8(entry.text);
  Rewrite(FormField::StreetAddress, Utf8ToCp437(terms_.streetAddress));
}

std::string LumpSumsKeptMessage(int months) {
  return months == 1 ? std::string("1 lump-sum month kept its amount")
                     : std::to_string(months) + " lump-sum months kept their amounts";
}

void DataEntry::EnterExtraPayment() {
  // The amount typed; nothing when Enter kept it.
  using Checking = Checked<std::optional<double>>;
  const std::optional<double> typed = Ask(FormField::ExtraPayment, [](const Entry& entry) {
    if (!entry.numeric && !entry.empty)
      return Checking::Refused("Enter the extra amount you want to pay each month");
    if (entry.numeric && !WholeDollarsFit(entry.value))
      return Checking::Refused(std::string(kExtraAmountRefused));
    return Checking::Taken(entry.numeric ? std::optional<double>(entry.value) : std::nullopt);
  });
  // Only a typed amount changes the month table: Enter keeps the amount and
  // every lump sum set with it, and a new amount keeps the lump sums too.
  const int lumpSumsKept = typed ? ChangeExtraPayment(terms_, *typed, tableTermMonths_) : 0;
  Rewrite(FormField::ExtraPayment, terms_.optionalExtraPayment);
  if (lumpSumsKept > 0)
    Message(LumpSumsKeptMessage(lumpSumsKept));
}

// "y" and "n" stand for Y and N; no other folding, so a word such as yes is refused.
std::string FoldedAnswer(const std::string& typed) {
  if (typed == "y")
    return "Y";
  if (typed == "n")
    return "N";
  return typed;
}

// A refused answer stays stored, so Enter after it is refused too; the answer
// taken leaves row 24 as it is.
void DataEntry::EnterLumpSumAnswer() {
  using Checking = Checked<std::string>;
  terms_.lumpSumAnswer = Ask(FormField::LumpSumAnswer, [this](const Entry& entry) {
    const std::string answer = FoldedAnswer(entry.text);
    if (!answer.empty())
      terms_.lumpSumAnswer = answer;
    if (terms_.lumpSumAnswer == "Y" || terms_.lumpSumAnswer == "N")
      return Checking::Kept(terms_.lumpSumAnswer);
    if (!answer.empty())
      return Checking::Refused("Will you be entering lump sum payments? Enter Y or N.");
    return Checking::AskedAgain();
  });
  Rewrite(FormField::LumpSumAnswer, terms_.lumpSumAnswer);
}

// Field 12, 13 and the grid: the month table of extras.
void DataEntry::EnterExtras() {
  EnterExtraPayment();
  EnterLumpSumAnswer();
  if (terms_.lumpSumAnswer == "Y")
    LumpSumGrid(console_, terms_);
}

void DataEntry::EnterBalanceDateNamesAndExtras() {
  EnterOutstandingBalance();
  EnterMonth();
  EnterDay();
  EnterYear();
  EnterClientName();
  EnterStreetAddress();
  EnterExtras();
}

// A recast month the plan no longer reaches cannot be kept (the file would be
// refused when read again), so the adviser is told before the menu covers the
// screen, and the plan is computed again without it.
void DataEntry::TakePlan() {
  for (;;) {
    Result<LoanPlan> plan = ComputeLoan(terms_);
    if (RecastFits(*plan)) {
      held_ = std::move(plan).value();
      return;
    }
    Message(DropRecastMonth(terms_) + " (press a key)");
    console_.WaitForKey();
  }
}

void DataEntry::Enter() {
  const TextConsole::HelpScope help(console_, InputScreenHelp());
  console_.LeaveGraphicsMode();
  // The date fields start from the held plan's next payment.
  terms_.setEntryDate(held_.nextPayment());
  DrawMortgageInputScreen(console_, terms_, payment_);

  // A balance too small for its payment to repay is caught once the payment
  // is solved, and corrected from the balance on.
  AskUntilTaken(
      console_,
      [this] {
        EnterOriginalBalance();
        EnterTerm();
        EnterInterestRate();
        return LevelPaymentRepays(terms_, payment_);
      },
      [](bool repays) {
        return repays ? Checked<bool>::Kept(true)
                      : Checked<bool>::Refused(
                            "This monthly payment cannot pay off the loan: enter a larger balance");
      });
  EnterPaymentsMade();
  EnterBalanceDateNamesAndExtras();
  // The balance was checked against the level payment, so only extra amounts
  // below zero can keep the optional plan owing past the tables or past the
  // traditional payoff: the user goes back to them.
  for (PlanCheck check; (check = CheckPlan(terms_)) != PlanCheck::Accepted;) {
    console_.LeaveGraphicsMode();
    DrawMortgageInputScreen(console_, terms_, payment_);
    Message(PlanRefused(check));
    EnterExtras();
  }
  TakePlan();
  console_.screen().SetCursorVisible(false);
  console_.EnterGraphicsMode();
}

}  // namespace

void EnterNewData(TextConsole& console, LoanTerms& terms, LoanPlan& plan) {
  DataEntry(console, terms, plan).Enter();
}

}  // namespace prepay
