/*
 * Turns the TOML text of a client file into a computed loan plan, and loan terms back into such
 * text. Reading parses the text into a table, then a Reader fills one LoanTerms step by step; the
 * first bad value ends the reading with a problem and its line. The steps share the table, the
 * terms, the line of a negative extra amount and the plan built midway, so their order matters:
 * later steps use what earlier ones stored. Writing leaves out several optional values that are
 * unset or at their starting value, relying on the reader to restore them.
 */
#include "client_files/client_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>

#include "client_files/toml_parser.h"
#include "compute/balance_roll_forward.h"
#include "compute/loan_computation.h"
#include "compute/loan_rules.h"
#include "compute/payment_solver.h"
#include "compute/recast.h"
#include "machine/base/short_text.h"
#include "machine/system/regular_file.h"
#include "model/cents_display.h"
#include "model/money.h"
#include "model/numeric.h"

namespace prepay {
namespace {

// A value read from the file, or the first refusal, which ends the reading.
template <typename T>
using Read = Result<T, ClientFileProblem>;
using Checked = Read<Done>;

// The returned problem converts to the Read<T> of whichever function calls this, so a refusal is a
// plain return at any depth.
ClientFileProblem Refuse(int line, std::string what) {
  return ClientFileProblem{line, std::move(what)};
}

// toml++ counts lines from 1, as editors do, so the number goes into a message unchanged.
int LineOf(const toml::node& node) {
  return static_cast<int>(node.source().begin.line);
}

// Takes both TOML number kinds, so 250000 and 250000.0 give the same double. TOML also allows inf
// and nan; these fall through to the refusal, so the callers' range checks never meet a NaN.
Read<double> Number(const toml::node& node, std::string_view key) {
  if (const auto* integer = node.as_integer())
    return static_cast<double>(integer->get());
  if (const auto* floating = node.as_floating_point()) {
    if (std::isfinite(floating->get()))
      return floating->get() + 0.0;  // -0 reads as 0, as typed
  }
  return Refuse(LineOf(node), std::string(key) + " must be a number");
}

// Meant for a balance that has already been refused: whatever CheckBalance does not call
// AboveLargest gets the "above 0" text, which would be wrong for an accepted balance.
std::string BalanceRefusal(std::string_view key, double balance) {
  if (CheckBalance(balance) == BalanceCheck::AboveLargest) {
    return std::string(key) + " must be at most " +
           std::to_string(static_cast<long long>(kLargestBalance));
  }
  return std::string(key) + " must be above 0";
}

// TOML's booleans are the bare words true and false; 1 or a quoted "true" has another type and is
// refused, not converted.
Read<bool> Boolean(const toml::node& node, std::string_view key) {
  if (const auto* mark = node.as_boolean())
    return mark->get();
  return Refuse(LineOf(node), std::string(key) + " must be true or false");
}

// The result holds a copy, so a caller may move it into the terms while the parsed table stays
// whole.
Read<std::string> Text(const toml::node& node, std::string_view key) {
  if (const auto* text = node.as_string())
    return text->get();
  return Refuse(LineOf(node), std::string(key) + " must be a quoted text");
}

// Digits at fixed places: "YYYY-MM" and "YYYY-MM-DD".
std::optional<std::vector<int>> DateParts(std::string_view text, std::size_t parts) {
  // A count of 2 asks for year and month; any other count is read as year, month and day. The
  // exact length test is what allows the fixed positions below to be indexed.
  const std::size_t length = parts == 2 ? 7 : 10;
  if (text.size() != length)
    return std::nullopt;
  std::vector<int> values;
  // Visits a four-digit group at 0, then two-digit groups at 5 and 8. For "2025-03", characters 0
  // to 3 give 2025, the step moves to 0 + 4 + 1 = 5, the dash is tested at 4, characters 5 and 6
  // give 3, and the next position, 8, is past length 7. The step must add the old width before
  // setting it to 2.
  for (std::size_t at = 0, width = 4; at < length; at += width + 1, width = 2) {
    if (at > 0 && text[at - 1] != '-')
      return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
      // A sign or a blank fails here, so no part is negative, and four digits stay at or below
      // 9999, which fits the callers' casts to int16_t.
      if (text[i] < '0' || text[i] > '9')
        return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    // Ranges are not tested: "2025-99" gives 2025 and 99, so a caller has to check the month and
    // day itself.
    values.push_back(value);
  }
  return values;
}

// The keys a client file may hold, in the order it is written.
constexpr std::string_view kKeys[] = {"client",
                                      "address",
                                      "original_balance",
                                      "term_months",
                                      "interest_rate",
                                      "payments_made",
                                      "outstanding_balance",
                                      "outstanding_balance_entered",
                                      "next_payment",
                                      "extra_monthly",
                                      "investment_rate",
                                      "thirteenth_month",
                                      "target_payoff",
                                      "target_saving",
                                      "home_price",
                                      "appraised_value",
                                      "refinanced",
                                      "pmi_monthly",
                                      "pmi_request",
                                      "recast_month",
                                      "recast_fee",
                                      "recast_taken",
                                      "notes",
                                      "lump_sum"};

// Reads one parsed file into the terms it is given. Call TakePlan only after ReadAll has
// succeeded, since plan_ may be empty before that. After a refusal the terms are partly filled and
// should be dropped, as ReadClientFile does.
class Reader {
 public:
  // Both are kept as references, so the table and the terms must outlive the Reader.
  Reader(const toml::table& root, LoanTerms& terms) : root_(root), terms_(terms) {}

  Checked ReadAll();
  // The plan of the terms ReadAll accepted: the plan check accepted them, so
  // the computation builds them.
  std::unique_ptr<LoanPlan> TakePlan() {
    (void)RecomputeLoan(*plan_, terms_).value();
    // CheckPlanOf built this plan before the investment rate, notes, goals, insurance and recast
    // were read, hence the recomputation from the complete terms just above. The move leaves plan_
    // empty, so this can be called once.
    return std::move(plan_);
  }

 private:
  const toml::node* Find(std::string_view key) const { return root_.get(key); }
  Read<const toml::node*> Required(std::string_view key) const {
    if (const toml::node* node = Find(key))
      return node;
    return Refuse(1, std::string(key) + " is missing");
  }
  // A number the file must hold, and its line.
  struct NumberOnLine {
    double value;
    int line;
  };
  // Keeps the line beside the value because ReadLoan tests the ranges after the conversion and
  // needs the line for its own refusals.
  Read<NumberOnLine> RequiredNumber(std::string_view key) const {
    const Read<const toml::node*> node = Required(key);
    if (!node)
      return node.error();
    const Read<double> value = Number(**node, key);
    if (!value)
      return value.error();
    return NumberOnLine{*value, LineOf(**node)};
  }

  Checked CheckKeys();
  Checked ReadLoan();
  Checked ReadBalanceEntered(const toml::node& node, bool balanceGiven);
  Checked ReadDate();
  Checked ReadNames();
  Checked ReadExtras();
  Checked ReadLumpSums(const toml::node& lumps);
  Checked CheckPlanOf();
  Checked ReadInvestmentRate();
  Checked ReadNotes();
  Checked ReadStrategyGoals();
  Checked ReadInsurance();
  Checked ReadRecast();

  const toml::table& root_;
  LoanTerms& terms_;
  // Where an extra amount below zero stands: the plan check names it.
  std::optional<int> firstNegativeExtraLine_;
  // The plan the check built, made the terms' plan once they are all read.
  std::unique_ptr<LoanPlan> plan_;
};

// Runs first, so a mistyped interest_rate is reported as an unknown key rather than as a missing
// one. toml++ keeps a table sorted by key, so of two unknown keys the refusal names the first by
// name, not by line. Keys inside a lump_sum table are left to ReadLumpSums.
Checked Reader::CheckKeys() {
  for (const auto& [key, node] : root_) {
    bool known = false;
    for (std::string_view name : kKeys) known = known || key.str() == name;
    if (!known) {
      return Refuse(static_cast<int>(key.source().begin.line),
                    "unknown key " + ShortPiece(key.str()));
    }
  }
  return Done{};
}

// Works down a chain: balance, term and rate are each accepted before the payment is derived from
// them, and payments_made is stored before the balance is rolled forward. The typed outstanding
// balance comes after that because it is compared with the rolled one.
Checked Reader::ReadLoan() {
  LoanTerms& terms = terms_;
  const Read<NumberOnLine> balance = RequiredNumber("original_balance");
  if (!balance)
    return balance.error();
  terms.originalBalance = balance->value;
  if (!OriginalBalanceAccepted(terms.originalBalance))
    return Refuse(balance->line, BalanceRefusal("original_balance", terms.originalBalance));

  const Read<NumberOnLine> term = RequiredNumber("term_months");
  if (!term)
    return term.error();
  // Tested while still a double, before StoreInt16 narrows it: a term of 70000 would not fit 16
  // bits.
  if (!TermAccepted(term->value))
    return Refuse(term->line, "term_months must be from 1 to " + std::to_string(kLongestTerm));
  terms.termMonths = StoreInt16(term->value);

  const Read<NumberOnLine> rate = RequiredNumber("interest_rate");
  if (!rate)
    return rate.error();
  terms.interestRate = rate->value;
  if (!InterestRateAccepted(terms.interestRate))
    return Refuse(rate->line, "interest_rate must be from " + LimitText(kLowestInterestRate) +
                                  " to " + LimitText(kHighestInterestRate));
  // The balance, term and rate accepted above always have a payment.
  const double payment = LevelPayment(terms).value();
  // The payment follows from three keys; the refusal points to the balance, the one its message
  // names.
  if (!LevelPaymentRepays(terms, payment))
    return Refuse(balance->line, "the monthly payment of " + TwoDecimals(payment) +
                                     " does not pay off original_balance");

  // Stands in when payments_made is absent; the terms then keep the count they started with.
  int madeLine = 1;
  if (const toml::node* made = Find("payments_made")) {
    madeLine = LineOf(*made);
    const Read<double> count = Number(*made, "payments_made");
    if (!count)
      return count.error();
    if (CheckPaymentsMade(*count, terms.termMonths) != PaymentsMadeCheck::Accepted) {
      return Refuse(madeLine, "payments_made must be from 0 to the term, " +
                                  std::to_string(terms.termMonths));
    }
    terms.paymentsMade = StoreInt16(*count);
  }
  // Uses the paymentsMade stored just above. This balance stands if the file gives none of its
  // own.
  terms.outstandingBalance = RolledForwardBalance(terms, payment);

  // A rolled-forward balance that is refused points to payments_made, the key it came from; a
  // typed one points to its own line.
  int outstandingLine = madeLine;
  const toml::node* outstanding = Find("outstanding_balance");
  if (outstanding) {
    outstandingLine = LineOf(*outstanding);
    const double rolled = terms.outstandingBalance;
    const Read<double> figure = Number(*outstanding, "outstanding_balance");
    if (!figure)
      return figure.error();
    // Replaces the rolled balance, which is why that was saved first. The comparison is exact:
    // with a rolled balance of 198765.4321, a typed 198765.43 counts as entered.
    terms.outstandingBalance = *figure;
    // Files without the mark below: a figure of its own is one that differs.
    terms.outstandingBalanceEntered = terms.outstandingBalance != rolled;
  }
  if (const toml::node* entered = Find("outstanding_balance_entered")) {
    // Has to follow the comparison above, because it tests the flag which that comparison sets.
    if (Checked mark = ReadBalanceEntered(*entered, outstanding != nullptr); !mark)
      return mark;
  }
  if (!OutstandingBalanceAccepted(terms.outstandingBalance))
    return Refuse(outstandingLine, BalanceRefusal("outstanding_balance", terms.outstandingBalance));
  // A typed balance may exceed the original one, so passing the earlier payment test does not
  // settle this one.
  if (!LevelPaymentPaysOff(terms, payment, terms.outstandingBalance)) {
    return Refuse(outstandingLine,
                  "the monthly payment does not pay off the outstanding balance within " +
                      std::to_string(MaxScheduleMonths) + " months");
  }
  return Done{};
}

// The mark says which the balance is, even when a figure of its own equals
// the rolled-forward one.
Checked Reader::ReadBalanceEntered(const toml::node& node, bool balanceGiven) {
  // With a figure given, true marks it as entered even if it equals the rolled balance. False
  // agrees with an equal figure but contradicts a differing one, which is refused rather than
  // silently replaced. True without a figure has nothing to mark.
  const auto* mark = node.as_boolean();
  if (!mark)
    return Refuse(LineOf(node), "outstanding_balance_entered must be true or false");
  if (mark->get() && !balanceGiven)
    return Refuse(LineOf(node), "outstanding_balance_entered needs outstanding_balance");
  if (!mark->get() && terms_.outstandingBalanceEntered) {
    return Refuse(LineOf(node),
                  "outstanding_balance is not the rolled-forward balance, yet "
                  "outstanding_balance_entered is false");
  }
  terms_.outstandingBalanceEntered = mark->get();
  return Done{};
}

// Takes a bare TOML date or the quoted text that ClientFileText writes; both end as the same three
// numbers. Must run before ReadExtras, which counts lump sum months from this date.
Checked Reader::ReadDate() {
  LoanTerms& terms = terms_;
  const Read<const toml::node*> node = Required("next_payment");
  if (!node)
    return node.error();
  const int line = LineOf(**node);
  std::optional<std::vector<int>> parts;
  if (const auto* date = (*node)->as_date()) {
    parts = std::vector<int>{date->get().year, date->get().month, date->get().day};
  } else if (const auto* text = (*node)->as_string()) {
    parts = DateParts(text->get(), 3);
  }
  if (!parts)
    return Refuse(line, "next_payment must be a date \"YYYY-MM-DD\"");
  // A session holds years below 30 too (a negative year typed): the file's
  // year is taken as written.
  const int year = (*parts)[0];
  const auto month = static_cast<int16_t>((*parts)[1]);
  const auto day = static_cast<int16_t>((*parts)[2]);
  if (!PaymentYearAccepted(year)) {
    return Refuse(line, "next_payment must have a year from " + std::to_string(kFirstPaymentYear) +
                            " to " + std::to_string(kLastPaymentYear));
  }
  // DayAccepted sees the day alone, so a quoted day 31 in a 30-day month is not refused by this
  // test.
  if (!MonthAccepted(month) || !DayAccepted(day))
    return Refuse(line, "next_payment must have a month from 1 to 12 and a day from 1 to 31");
  terms.setEntryDate({static_cast<int16_t>(year), month, day});
  return Done{};
}

Checked Reader::ReadNames() {
  // Shared by both names. An absent key leaves the name as it was, so neither is required.
  const auto read = [this](std::string_view key, std::string& into) -> Checked {
    const toml::node* node = Find(key);
    if (!node)
      return Done{};
    Read<std::string> text = Text(*node, key);
    if (!text)
      return text.error();
    // Stored first and tested in place: a refusal ends the reading, and ReadClientFile then
    // discards the terms.
    into = std::move(*text);
    for (const char c : into) {
      // The cast matters where char is signed: the UTF-8 bytes of a letter such as é would be
      // negative there, and so below 32.
      if (static_cast<unsigned char>(c) < 32 || c == 127)
        return Refuse(LineOf(*node), std::string(key) + " must not hold control characters");
    }
    if (!NameTextFits(into)) {
      return Refuse(LineOf(*node), std::string(key) + " must be at most " +
                                       std::to_string(kLongestNameText) + " letters");
    }
    return Done{};
  };
  if (Checked client = read("client", terms_.clientName); !client)
    return client;
  return read("address", terms_.streetAddress);
}

Checked Reader::ReadExtras() {
  LoanTerms& terms = terms_;
  if (const toml::node* extra = Find("extra_monthly")) {
    const Read<double> amount = Number(*extra, "extra_monthly");
    if (!amount)
      return amount.error();
    terms.optionalExtraPayment = *amount;
    if (!WholeDollarsFit(terms.optionalExtraPayment))
      return Refuse(LineOf(*extra), "extra_monthly must be from -32768 to 32767");
    // Set without looking for an earlier line because extra_monthly is the first amount read; a
    // negative lump sum later gives way to it.
    if (terms.optionalExtraPayment < 0)
      firstNegativeExtraLine_ = LineOf(*extra);
  }
  // Called even without the key, with the amount the terms already hold, and before the lump sums
  // store their own amounts in single months.
  ApplyExtraPayment(terms, terms.optionalExtraPayment);
  // Holds until ReadLumpSums stores a first lump sum and turns it to "Y".
  terms.lumpSumAnswer = "N";

  if (const toml::node* lumps = Find("lump_sum"))
    return ReadLumpSums(*lumps);
  return Done{};
}

Checked Reader::ReadLumpSums(const toml::node& lumps) {
  LoanTerms& terms = terms_;
  const toml::array* array = lumps.as_array();
  // toml++ does not count an empty array as an array of tables, so lump_sum = [] is refused as
  // well. The test also guarantees that as_table below finds a table in each element.
  if (!array || !array->is_array_of_tables()) {
    return Refuse(LineOf(lumps),
                  "lump_sum must be tables, each [[lump_sum]] with month and amount");
  }
  // Loan month to the line that gave it, so that a repeated month can name both lines instead of
  // overwriting the first amount.
  std::map<int, int> lineOfMonth;
  for (const toml::node& element : *array) {
    const toml::table& lump = *element.as_table();
    // CheckKeys looks at the top level alone, so the keys of each lump sum are tested here.
    for (const auto& [key, node] : lump) {
      if (key.str() != "month" && key.str() != "amount") {
        return Refuse(static_cast<int>(key.source().begin.line),
                      "unknown key " + ShortPiece(key.str()));
      }
    }
    const toml::node* monthNode = lump.get("month");
    const toml::node* amountNode = lump.get("amount");
    if (!monthNode || !amountNode)
      return Refuse(LineOf(lump), "lump_sum needs a month and an amount");
    const Read<std::string> monthText = Text(*monthNode, "month");
    if (!monthText)
      return monthText.error();
    const std::optional<std::vector<int>> parts = DateParts(*monthText, 2);
    if (!parts || !MonthAccepted(static_cast<int16_t>((*parts)[1])))
      return Refuse(LineOf(*monthNode), "lump_sum month must be a payment month \"YYYY-MM\"");
    const CalendarMonth calendar{static_cast<int16_t>((*parts)[0]),
                                 static_cast<int16_t>((*parts)[1])};
    // Loan months count from 1 at the next payment. With next_payment 2025-03-01, "2025-03" is
    // month 1 and "2025-05" is 2 + 1 = 3, while "2025-02" gives 0 and is refused as outside the
    // term.
    const int month = MonthsBetween(MonthOf(terms.entryDate()), calendar) + 1;
    if (month < 1 || month > terms.termMonths)
      return Refuse(LineOf(*monthNode), "lump_sum month " + *monthText + " is outside the term");
    if (const auto earlier = lineOfMonth.find(month); earlier != lineOfMonth.end()) {
      return Refuse(LineOf(*monthNode), "lump_sum month " + *monthText +
                                            " is given twice (also on line " +
                                            std::to_string(earlier->second) + ")");
    }
    lineOfMonth[month] = LineOf(*monthNode);
    const Read<double> amount = Number(*amountNode, "amount");
    if (!amount)
      return amount.error();
    if (!WholeDollarsFit(*amount))
      return Refuse(LineOf(*amountNode), "lump_sum amount must be from -32768 to 32767");
    // Keeps the first negative amount found, be it extra_monthly or an earlier lump sum.
    if (*amount < 0 && !firstNegativeExtraLine_)
      firstNegativeExtraLine_ = LineOf(*amountNode);
    // Relies on the two range tests above: the month picks the entry in extraPayments, and the
    // amount is narrowed to 16 bits.
    terms.extraPayments(month) = StoreInt16(*amount);
    terms.lumpSumAnswer = "Y";
  }
  return Done{};
}

Checked Reader::CheckPlanOf() {
  const int line = firstNegativeExtraLine_.value_or(1);
  Result<std::unique_ptr<LoanPlan>, PlanCheck> checked = CheckedPlan(terms_);
  if (checked) {
    // Kept for ReadRecast, which tests its month against this plan, and for TakePlan.
    plan_ = std::move(*checked);
    return Done{};
  }
  switch (checked.error()) {
    case PlanCheck::Accepted:
      break;
    case PlanCheck::ExceedsCapacity:
      return Refuse(line, "these extra amounts do not pay off the loan within " +
                              std::to_string(MaxScheduleMonths) + " months");
    case PlanCheck::PaysOffLater:
      return Refuse(line, "these extra amounts would pay the loan off later, not sooner");
  }
  return Done{};
}

// The key is optional: without it the rate in the terms is left untouched, and a rate that is not
// set is not written back.
Checked Reader::ReadInvestmentRate() {
  const toml::node* rate = Find("investment_rate");
  if (!rate)
    return Done{};
  const Read<double> investmentRate = Number(*rate, "investment_rate");
  if (!investmentRate)
    return investmentRate.error();
  if (!InvestmentRateAccepted(*investmentRate))
    return Refuse(LineOf(*rate), "investment_rate must be from " +
                                     LimitText(kLowestInvestmentRate) + " to " +
                                     LimitText(kHighestInvestmentRate));
  terms_.investmentRate = *investmentRate;
  return Done{};
}

// Any text, lines included: prepay never shows or prints it, only keeps it.
Checked Reader::ReadNotes() {
  const toml::node* notes = Find("notes");
  if (!notes)
    return Done{};
  // Not const, so that the text can be moved into the terms below instead of copied.
  Read<std::string> text = Text(*notes, "notes");
  if (!text)
    return text.error();
  terms_.notes = std::move(*text);
  return Done{};
}

Checked Reader::ReadStrategyGoals() {
  StrategyGoals& goals = terms_.strategyGoals;
  if (const toml::node* month = Find("thirteenth_month")) {
    const Read<double> value = Number(*month, "thirteenth_month");
    if (!value)
      return value.error();
    if (!ThirteenthMonthAccepted(*value))
      return Refuse(LineOf(*month), "thirteenth_month must be from 1 to 12");
    goals.thirteenthMonth = StoreInt16(*value);
  }
  if (const toml::node* payoff = Find("target_payoff")) {
    const Read<std::string> text = Text(*payoff, "target_payoff");
    if (!text)
      return text.error();
    const std::optional<std::vector<int>> parts = DateParts(*text, 2);
    // DateParts gives the year first, while AcceptedTargetPayoff takes the month first. Both are
    // plain ints, so a swap would still compile.
    if (parts)
      goals.targetPayoff = AcceptedTargetPayoff((*parts)[1], (*parts)[0]);
    // One test covers both failures: text DateParts cannot read never sets the target, and a month
    // or year that is turned down leaves it empty. This needs terms that come in without a target.
    if (!goals.targetPayoff) {
      return Refuse(LineOf(*payoff), "target_payoff must be a month \"YYYY-MM\" with a year from " +
                                         std::to_string(kFirstPaymentYear) + " to " +
                                         std::to_string(kLastPaymentYear));
    }
  }
  if (const toml::node* saving = Find("target_saving")) {
    const Read<double> value = Number(*saving, "target_saving");
    if (!value)
      return value.error();
    if (!TargetSavingAccepted(*value)) {
      return Refuse(LineOf(*saving), "target_saving must be above 0 and at most " +
                                         std::to_string(static_cast<long>(kLargestTargetSaving)));
    }
    goals.targetSaving = *value;
  }
  return Done{};
}

Checked Reader::ReadInsurance() {
  MortgageInsurance& insurance = terms_.insurance;
  // The accepted function decides; largest only fills the message, so a call must pass the limit
  // that belongs to its function. An absent key leaves the optional as it was.
  const auto dollars = [this](std::string_view key, double largest, auto accepted,
                              std::optional<double>& into) -> Checked {
    const toml::node* node = Find(key);
    if (!node)
      return Done{};
    const Read<double> value = Number(*node, key);
    if (!value)
      return value.error();
    if (!accepted(*value)) {
      return Refuse(LineOf(*node), std::string(key) + " must be above 0 and at most " +
                                       std::to_string(static_cast<long>(largest)));
    }
    into = *value;
    return Done{};
  };
  // For the two yes-or-no keys. Without the key the mark keeps the value LoanTerms started with,
  // which ClientFileText counts on when it leaves one out.
  const auto mark = [this](std::string_view key, bool& into) -> Checked {
    const toml::node* node = Find(key);
    if (!node)
      return Done{};
    const Read<bool> value = Boolean(*node, key);
    if (!value)
      return value.error();
    into = *value;
    return Done{};
  };
  if (Checked home =
          dollars("home_price", kLargestHomeValue, HomeValueAccepted, insurance.homePrice);
      !home)
    return home;
  if (Checked appraised = dollars("appraised_value", kLargestHomeValue, HomeValueAccepted,
                                  insurance.appraisedValue);
      !appraised)
    return appraised;
  if (Checked premium = dollars("pmi_monthly", kLargestMonthlyPremium, MonthlyPremiumAccepted,
                                insurance.monthlyPremium);
      !premium)
    return premium;
  if (Checked refinanced = mark("refinanced", insurance.refinanced); !refinanced)
    return refinanced;
  return mark("pmi_request", insurance.request);
}

// After the plan check: the month must fit the plan the terms make.
Checked Reader::ReadRecast() {
  // Read whether or not a recast month follows, so a fee on its own is kept.
  if (const toml::node* fee = Find("recast_fee")) {
    const Read<double> value = Number(*fee, "recast_fee");
    if (!value)
      return value.error();
    terms_.recast.fee = *value;
    if (!RecastFeeAccepted(terms_.recast.fee)) {
      return Refuse(LineOf(*fee), "recast_fee must be from 0 to " +
                                      std::to_string(static_cast<long>(kLargestRecastFee)));
    }
  }
  const toml::node* month = Find("recast_month");
  if (!month) {
    // Presence alone is refused, so even recast_taken = false needs a month. ClientFileText writes
    // the key only beside a month for this reason.
    if (const toml::node* taken = Find("recast_taken"))
      return Refuse(LineOf(*taken), "recast_taken needs recast_month");
    return Done{};
  }
  const Read<std::string> text = Text(*month, "recast_month");
  if (!text)
    return text.error();
  const std::optional<std::vector<int>> parts = DateParts(*text, 2);
  if (!parts || !MonthAccepted(static_cast<int16_t>((*parts)[1])))
    return Refuse(LineOf(*month), "recast_month must be a payment month \"YYYY-MM\"");
  const CalendarMonth recastMonth{static_cast<int16_t>((*parts)[0]),
                                  static_cast<int16_t>((*parts)[1])};
  // Read before recast_taken: the plan checked is the plan without it.
  const RecastCheck check = CheckRecast(*plan_, recastMonth);
  if (check != RecastCheck::Accepted)
    return Refuse(LineOf(*month),
                  "recast_month " + *text + " " + std::string(RecastRefusal(check)));
  terms_.recast.month = recastMonth;
  if (const toml::node* taken = Find("recast_taken")) {
    const Read<bool> value = Boolean(*taken, "recast_taken");
    if (!value)
      return value.error();
    // Changes the terms but not plan_; the recomputation in TakePlan brings the recast into the
    // plan handed out.
    terms_.recast.taken = *value;
  }
  return Done{};
}

// Step by step in the order the refusals are given: the first one is the answer.
Checked Reader::ReadAll() {
  using Step = Checked (Reader::*)();
  // ReadExtras needs the term from ReadLoan and the date from ReadDate; CheckPlanOf needs the
  // extra amounts; ReadRecast needs the plan from CheckPlanOf. ReadBalanceEntered and ReadLumpSums
  // are missing from the list because ReadLoan and ReadExtras call them.
  for (const Step step :
       {&Reader::CheckKeys, &Reader::ReadLoan, &Reader::ReadDate, &Reader::ReadNames,
        &Reader::ReadExtras, &Reader::CheckPlanOf, &Reader::ReadInvestmentRate, &Reader::ReadNotes,
        &Reader::ReadStrategyGoals, &Reader::ReadInsurance, &Reader::ReadRecast}) {
    if (Checked checked = (this->*step)(); !checked)
      return checked;
  }
  return Done{};
}

// The shortest decimal that reads back as the same double.
std::string FileNumber(double value) {
  // Shortest digits that read back as the same double. Amounts in the usual
  // range stay in plain notation; very large or very small ones take an
  // exponent, since TOML reads no numeral longer than 126 characters.
  const double magnitude = std::fabs(value);
  // 250000 is written as 250000 and 0.0625 as 0.0625, but 1e15 as 1e+15 and 0.00001 as 1e-05. Zero
  // is named apart because it lies below 1e-4 and would otherwise take an exponent.
  const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15);
  char buffer[400];
  // Unlike printf, to_chars ignores the locale, so the decimal mark is the dot TOML requires. It
  // writes no closing zero; result.ptr marks the end. Adding 0.0 turns -0 into 0.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value + 0.0,
                    plain ? std::chars_format::fixed : std::chars_format::scientific);
  // A plain whole number reads as a TOML integer, which holds it exactly.
  return std::string(buffer, result.ptr);
}

// A text's characters as a TOML basic string holds them; line breaks and tabs
// as they are when the string may span lines.
std::string Escaped(std::string_view text, bool multiLine) {
  std::string out;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // Quotes are escaped in multi-line strings too, so three quotes in a row inside the notes
    // cannot close the string early.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if ((code < 32 && !(multiLine && (c == '\n' || c == '\t'))) || code == 127) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", code);
      out += escape;
    } else {
      // Bytes of 128 and above pass unchanged, so UTF-8 letters stay readable in the file.
      out += c;
    }
  }
  return out;
}

std::string FileText(std::string_view text) {
  return "\"" + Escaped(text, false) + "\"";
}

// Notes of more than one line are written one note line a file line.
std::string FileNotes(std::string_view notes) {
  if (notes.find('\n') == std::string_view::npos)
    return FileText(notes);
  // TOML drops a line break that directly follows the opening quotes, so the one added here does
  // not become part of the notes. One before the closing quotes would, so they follow the last
  // character directly.
  return "\"\"\"\n" + Escaped(notes, true) + "\"\"\"";
}

// Pads with zeros on the left: 3 at width 2 gives "03". A wider value is not cut, and the max
// keeps its negative padding from becoming a huge unsigned count.
std::string Digits(int value, int width) {
  std::string text = std::to_string(value);
  return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))),
                     '0') +
         text;
}

// "YYYY-MM", quoted.
std::string MonthText(const CalendarMonth& month) {
  // The widths match the seven characters DateParts expects when asked for two parts.
  return "\"" + Digits(month.Year, 4) + "-" + Digits(month.Month, 2) + "\"";
}

}  // namespace

Result<LoadedClient, ClientFileProblem> ReadClientFile(std::string_view text,
                                                       std::string_view name) {
  toml::table root;
  // toml++ reports a syntax error by throwing; catching it here gives callers the same kind of
  // result as a refused value.
  try {
    root = toml::parse(text, name);
  } catch (const toml::parse_error& error) {
    return ClientFileProblem{static_cast<int>(error.source().begin.line),
                             std::string(error.description())};
  }
  // The table and the terms are declared before the Reader, which refers to both, and so are
  // destroyed after it.
  auto terms = std::make_unique<LoanTerms>();
  Reader reader(root, *terms);
  if (Checked read = reader.ReadAll(); !read)
    return read.error();
  return LoadedClient{reader.TakePlan()};
}

// Gives the usual compiler style of message, such as "loan.toml:4: term_months must be from 1 to
// ...".
std::string Described(std::string_view name, const ClientFileProblem& problem) {
  return std::string(name) + ":" + std::to_string(problem.line) + ": " + problem.what;
}

// Folds both kinds of failure into one Error text: a file that cannot be read has no line to name,
// while a problem in its content carries name and line.
Result<LoadedClient> ReadClient(const std::string& path) {
  const Result<std::string> file = ReadExistingFile(path);
  if (!file)
    return Error{"cannot read " + path + ": " + file.error().message};
  // Not const, because the loaded client is built around a unique_ptr and has to be moved out at
  // the end.
  auto read = ReadClientFile(*file, path);
  if (const ClientFileProblem* problem = (read ? nullptr : &read.error()))
    return Error{Described(path, *problem)};
  return std::move(read.value());
}

// Writes what ReadClientFile reads back, so a new key has to be added here, in kKeys and in a
// Reader step; a key missing from kKeys would make the written file unreadable.
std::string ClientFileText(const LoanTerms& terms) {
  std::string out = "# prepay client file\n";
  const auto line = [&out](std::string_view key, const std::string& value) {
    out += std::string(key) + " = " + value + "\n";
  };
  line("client", FileText(terms.clientName));
  line("address", FileText(terms.streetAddress));
  line("original_balance", FileNumber(terms.originalBalance));
  line("term_months", std::to_string(terms.termMonths));
  line("interest_rate", FileNumber(terms.interestRate));
  line("payments_made", std::to_string(terms.paymentsMade));
  // The mark goes with the figure because a figure that happens to equal the rolled-forward
  // balance would otherwise be read as not entered. A balance that was not entered becomes a TOML
  // comment, which the parser skips.
  if (terms.outstandingBalanceEntered) {
    line("outstanding_balance", FileNumber(terms.outstandingBalance));
    line("outstanding_balance_entered", "true");
  } else {
    // The reader rolls it forward again to the last binary digit, which a
    // written figure would show as noise.
    out += "# outstanding_balance" + CentsFreeFormat(terms.outstandingBalance) +
           "is rolled forward from payments_made\n";
  }
  const PaymentDate next = terms.entryDate();
  line("next_payment", "\"" + Digits(next.Year, 4) + "-" + Digits(next.Month, 2) + "-" +
                           Digits(next.Day, 2) + "\"");
  line("extra_monthly", FileNumber(terms.optionalExtraPayment));
  if (terms.investmentRate)
    line("investment_rate", FileNumber(*terms.investmentRate));
  if (!terms.notes.empty())
    line("notes", FileNotes(terms.notes));
  const StrategyGoals& goals = terms.strategyGoals;
  if (goals.thirteenthMonth)
    line("thirteenth_month", std::to_string(*goals.thirteenthMonth));
  if (goals.targetPayoff) {
    line("target_payoff", MonthText(*goals.targetPayoff));
  }
  if (goals.targetSaving)
    line("target_saving", FileNumber(*goals.targetSaving));
  const MortgageInsurance& insurance = terms.insurance;
  if (insurance.homePrice)
    line("home_price", FileNumber(*insurance.homePrice));
  if (insurance.appraisedValue)
    line("appraised_value", FileNumber(*insurance.appraisedValue));
  if (insurance.refinanced)
    line("refinanced", "true");
  if (insurance.monthlyPremium)
    line("pmi_monthly", FileNumber(*insurance.monthlyPremium));
  // Written only when false, whereas refinanced is written only when true. A missing key keeps the
  // starting value, so this relies on LoanTerms starting with request true and refinanced false.
  if (!insurance.request)
    line("pmi_request", "false");
  if (terms.recast.month) {
    line("recast_month", MonthText(*terms.recast.month));
  }
  // Tested apart from the month, since a fee may stand alone. Leaving out 0 relies on the fee
  // starting at 0 in new terms.
  if (terms.recast.fee != 0)
    line("recast_fee", FileNumber(terms.recast.fee));
  if (terms.recast.month && terms.recast.taken)
    line("recast_taken", "true");

  // Has to come last: in TOML, keys after a [[lump_sum]] header belong to that table, so a
  // top-level key written later would be read as part of the lump sum and refused.
  for (const LumpSum& sum :
       LumpSums(terms.extraPayments, terms.optionalExtraPayment, terms.termMonths)) {
    out += "\n[[lump_sum]]\n";
    // Turns the loan month back into a calendar month counted from the next payment, the reverse
    // of the count in ReadLumpSums: with a next payment in 2025-03, month 3 is written as
    // "2025-05".
    line("month", MonthText(MonthOf(ScheduleMonthDate(next, sum.month))));
    line("amount", std::to_string(sum.amount));
  }
  return out;
}

}  // namespace prepay
