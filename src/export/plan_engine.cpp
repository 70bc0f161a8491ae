/*
 * Moves a plan between its terms and the JSON data of a page, and answers what-if requests about
 * it. PlanPageData writes the terms under the keys TermsOf reads back, so the two must change
 * together. Page data is read by TermsOf, checked by ValuesAccepted, given its extras by PutExtras
 * and checked again by PlanAccepted. AnswerPlanRequest first puts the page's data through that
 * path, then reads the terms afresh, applies the what-if, computes the loan and returns the plan
 * and edition figures as one text. Failures travel as empty optionals or as a Refused, which
 * becomes the answer.
 */
#include "export/plan_engine.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "compute/loan_computation.h"
#include "compute/loan_rules.h"
#include "compute/payment_solver.h"
#include "compute/plan_analysis.h"
#include "compute/recast.h"
#include "compute/refusal_messages.h"
#include "compute/strategy_comparison.h"
#include "export/json_export.h"
#include "model/numeric.h"

namespace prepay {
namespace {

// No exceptions here: the module is built without them. Every value is
// checked for its type before it is read.
using nlohmann::json;
using nlohmann::ordered_json;

constexpr std::string_view kLumpSumMonthRefused = "Enter a month of the loan's term";
constexpr std::string_view kLumpSumTwiceRefused = "That month already has a lump sum";
constexpr std::string_view kNumberWanted = "Enter a number";

// Why a request was turned down. The field names the input at fault, such as "lump_sum" or
// "extra_monthly", and is empty when the page's data as a whole cannot be read.
struct Refused {
  std::string field;
  std::string message;
};

// Gives null for a missing key and for a value that is no object, including the discarded result
// of a failed parse, so lookups need no check of their own beforehand. The pointer leads into the
// object and is valid only while that lives.
const json* Member(const json& object, std::string_view key) {
  if (!object.is_object())
    return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// Whole numbers and fractions both come back as double; a missing value, a null, a boolean or
// digits in quotes give none.
std::optional<double> NumberOf(const json* value) {
  if (value == nullptr || !value->is_number())
    return std::nullopt;
  return value->get<double>();
}

// A missing or wrongly typed value reads as empty text, so a caller cannot tell it from text that
// was left empty.
std::string TextOf(const json* value) {
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

ordered_json Optional(const std::optional<std::string>& text) {
  return text ? ordered_json(*text) : ordered_json();
}

// The schedule month of "YYYY-MM", counted from the next payment; none when
// the text is no month.
std::optional<int> ScheduleMonthOf(const LoanTerms& terms, const std::string& text) {
  // The fixed length and hyphen are settled first, because the loop below reads positions 0 to 6
  // without further checks.
  if (text.size() != 7 || text[4] != '-')
    return std::nullopt;
  int year = 0;
  int month = 0;
  // Builds both numbers digit by digit: in "2025-03" positions 0 to 3 make the year 2025, position
  // 4 is the hyphen, and positions 5 and 6 make the month 3.
  for (std::size_t i = 0; i < 7; ++i) {
    if (i == 4)
      continue;
    if (text[i] < '0' || text[i] > '9')
      return std::nullopt;
    (i < 4 ? year : month) = (i < 4 ? year : month) * 10 + (text[i] - '0');
  }
  if (!MonthAccepted(static_cast<int16_t>(month)))
    return std::nullopt;
  // The next payment's own month counts as 1. With that payment in March 2025, "2025-03" gives 0 +
  // 1 = 1 and "2026-03" gives 13, while "2025-02" gives 0. Months before the schedule are
  // therefore returned, not refused, and the caller must check the range.
  return MonthsBetween(MonthOf(terms.entryDate()),
                       {static_cast<int16_t>(year), static_cast<int16_t>(month)}) +
         1;
}

// A month of the page's data, its numbers stored as the terms' other 16-bit
// ones.
CalendarMonth WholeMonth(double year, double month) {
  return {StoreInt16(year), StoreInt16(month)};
}

// The terms of the page's data, with the level extra amount and the lump sums
// put into the month table as reading a client file puts them.
struct PageTerms {
  LoanTerms terms;
  PlanChoices choices;
};

// Reads without judging: a missing or wrongly typed number becomes 0 and a text becomes empty, for
// ValuesAccepted to test afterwards. The month table is not filled here; PutExtras must follow
// before the plan is computed. The pointer is dereferenced at once, so it must not be null.
PageTerms TermsOf(const json* loan) {
  PageTerms page;
  LoanTerms& terms = page.terms;
  const auto number = [&](std::string_view key) {
    return NumberOf(Member(*loan, key)).value_or(0);
  };
  terms.clientName = TextOf(Member(*loan, "client"));
  terms.streetAddress = TextOf(Member(*loan, "address"));
  terms.originalBalance = number("original_balance");
  terms.termMonths = StoreInt16(number("term_months"));
  terms.interestRate = number("interest_rate");
  terms.paymentsMade = StoreInt16(number("payments_made"));
  terms.outstandingBalance = number("outstanding_balance");
  const json* entered = Member(*loan, "outstanding_balance_entered");
  terms.outstandingBalanceEntered =
      entered != nullptr && entered->is_boolean() && entered->get<bool>();
  terms.setEntryDate({StoreInt16(number("next_payment_year")),
                      StoreInt16(number("next_payment_month")),
                      StoreInt16(number("next_payment_day"))});
  terms.optionalExtraPayment = number("extra_monthly");
  // Values that may be unset are assigned only when the key holds a number, so that an absent one
  // is not mistaken for an entered zero.
  if (const auto rate = NumberOf(Member(*loan, "investment_rate")))
    terms.investmentRate = *rate;
  StrategyGoals& goals = terms.strategyGoals;
  if (const auto month = NumberOf(Member(*loan, "thirteenth_month")))
    goals.thirteenthMonth = StoreInt16(*month);
  // The year decides whether there is a target. A year without a month gives month 0, which is
  // left to the later check.
  if (const auto year = NumberOf(Member(*loan, "target_payoff_year"))) {
    goals.targetPayoff = WholeMonth(*year, number("target_payoff_month"));
  }
  if (const auto saving = NumberOf(Member(*loan, "target_saving")))
    goals.targetSaving = *saving;
  // The fallback differs by key: without a boolean, the request for cancellation counts as made,
  // while refinancing and a taken recast count as not.
  const auto flag = [&](std::string_view key, bool otherwise) {
    const json* value = Member(*loan, key);
    return value != nullptr && value->is_boolean() ? value->get<bool>() : otherwise;
  };
  MortgageInsurance& insurance = terms.insurance;
  insurance.homePrice = NumberOf(Member(*loan, "home_price"));
  insurance.appraisedValue = NumberOf(Member(*loan, "appraised_value"));
  insurance.monthlyPremium = NumberOf(Member(*loan, "pmi_monthly"));
  insurance.refinanced = flag("refinanced", false);
  insurance.request = flag("pmi_request", true);
  if (const auto year = NumberOf(Member(*loan, "recast_year"))) {
    terms.recast.month = WholeMonth(*year, number("recast_month"));
  }
  terms.recast.fee = number("recast_fee");
  terms.recast.taken = flag("recast_taken", false);

  // This is the rate the figures are worked out at. It is kept apart from the terms' own optional
  // investment_rate, and a missing one reads as 0.
  page.choices.investmentRate = number("chosen_investment_rate");
  const std::string plans = TextOf(Member(*loan, "plans"));
  // Missing or unknown text falls through to the optional schedule.
  page.choices.plans = plans == "both"          ? SchedulePlans::Both
                       : plans == "traditional" ? SchedulePlans::Traditional
                                                : SchedulePlans::Optional;
  return page;
}

// The level amount spread over the term and the lump sums over it, in the
// order and with the limits of a client file's.
std::optional<Refused> PutExtras(LoanTerms& terms, double level, const json& lumpSums) {
  // An empty result means success. After a refusal the terms are left partly filled, so the caller
  // must drop them.
  terms.optionalExtraPayment = level;
  // The level amount goes in before the lump sums, which then take over their own months; the
  // other way round it could overwrite them.
  ApplyExtraPayment(terms, level);
  terms.lumpSumAnswer = "N";
  // Null or any other value that is no array means no lump sums, and the answer stays "N".
  if (!lumpSums.is_array())
    return std::nullopt;
  std::map<int, bool> taken;
  for (const json& lump : lumpSums) {
    const std::optional<int> scheduleMonth = ScheduleMonthOf(terms, TextOf(Member(lump, "month")));
    // Tests for a month before using it, then keeps it within 1 to termMonths, the part of the
    // table the loan uses. An entry that is no object has no month text and is refused here too.
    if (!scheduleMonth || *scheduleMonth < 1 || *scheduleMonth > terms.termMonths)
      return Refused{"lump_sum", std::string(kLumpSumMonthRefused)};
    const int month = *scheduleMonth;
    // Looking up a month not seen before inserts it as false, so the test passes the first time
    // and refuses a second sum for the same month.
    if (taken[month])
      return Refused{"lump_sum", std::string(kLumpSumTwiceRefused)};
    taken[month] = true;
    const std::optional<double> amount = NumberOf(Member(lump, "amount"));
    if (!amount)
      return Refused{"lump_sum", std::string(kNumberWanted)};
    // The size is tested before StoreInt16 narrows the amount, since saturation would quietly
    // store a different sum.
    if (!WholeDollarsFit(*amount))
      return Refused{"lump_sum", std::string(kLumpSumAmountRefused)};
    // Replaces the level amount of that month and does not add to it: a level 100 and a lump sum
    // of 5000 in month 8 leave 5000 there, not 5100.
    terms.extraPayments(month) = StoreInt16(*amount);
    terms.lumpSumAnswer = "Y";
  }
  return std::nullopt;
}

// Whether a client file holding the page's terms and choices would be read,
// before its extras: each value within the limits the reader gives it.
// StoreInt16 saturates, so a number beyond 16 bits stays outside every range.
bool ValuesAccepted(const PageTerms& page) {
  const LoanTerms& terms = page.terms;
  // Must stay ahead of the payment below: a balance, term or rate outside its limits may have no
  // payment, and value() is taken without a test.
  if (!OriginalBalanceAccepted(terms.originalBalance) || !TermAccepted(terms.termMonths) ||
      !InterestRateAccepted(terms.interestRate))
    return false;
  // The balance, term and rate accepted above always have a payment.
  const double payment = LevelPayment(terms).value();
  if (!LevelPaymentRepays(terms, payment) ||
      CheckPaymentsMade(terms.paymentsMade, terms.termMonths) != PaymentsMadeCheck::Accepted ||
      !OutstandingBalanceAccepted(terms.outstandingBalance) ||
      !LevelPaymentPaysOff(terms, payment, terms.outstandingBalance))
    return false;
  if (!PaymentYearAccepted(terms.entryYear) || !MonthAccepted(terms.entryMonth) ||
      !DayAccepted(terms.entryDay) || !NameTextFits(terms.clientName) ||
      !NameTextFits(terms.streetAddress) || !WholeDollarsFit(terms.optionalExtraPayment) ||
      !InvestmentRateAccepted(page.choices.investmentRate))
    return false;
  // An unset value passes; only one that was entered has to meet its limit.
  const auto within = [](const std::optional<double>& value, bool (*accepted)(double)) {
    return !value || accepted(*value);
  };
  const StrategyGoals& goals = terms.strategyGoals;
  const MortgageInsurance& insurance = terms.insurance;
  // The target month passes when AcceptedTargetPayoff hands back the very month that was entered.
  // The last condition refuses a recast marked as taken that has no month.
  return within(terms.investmentRate, InvestmentRateAccepted) &&
         (!goals.thirteenthMonth || ThirteenthMonthAccepted(*goals.thirteenthMonth)) &&
         (!goals.targetPayoff ||
          AcceptedTargetPayoff(goals.targetPayoff->Month, goals.targetPayoff->Year) ==
              goals.targetPayoff) &&
         within(goals.targetSaving, TargetSavingAccepted) &&
         within(insurance.homePrice, HomeValueAccepted) &&
         within(insurance.appraisedValue, HomeValueAccepted) &&
         within(insurance.monthlyPremium, MonthlyPremiumAccepted) &&
         RecastFeeAccepted(terms.recast.fee) && (terms.recast.month || !terms.recast.taken);
}

// With the extras in the month table: the plan check, and the recast month's
// against the plan without the recast taken, as a client file's.
bool PlanAccepted(const LoanTerms& terms) {
  // The result holds a pointer to the plan, hence the double dereference below: one for the
  // result, one for the pointer.
  const Result<std::unique_ptr<LoanPlan>, PlanCheck> plan = CheckedPlan(terms);
  if (!plan)
    return false;
  const std::optional<CalendarMonth>& recast = terms.recast.month;
  // A plan without a recast month passes. Otherwise the month number is tested first, so
  // CheckRecast is not asked about a month such as 0, which TermsOf gives when the key is missing.
  return !recast ||
         (MonthAccepted(recast->Month) && CheckRecast(**plan, *recast) == RecastCheck::Accepted);
}

// The page's terms with their own extras, or none when the data has no terms
// or a client file holding them would be refused.
std::optional<PageTerms> AcceptedPage(const json& data) {
  const json* loan = Member(data, "terms");
  if (loan == nullptr)
    return std::nullopt;
  PageTerms page = TermsOf(loan);
  if (!ValuesAccepted(page))
    return std::nullopt;
  const json* lumpSums = Member(*loan, "lump_sums");
  // A value from PutExtras is a refusal, so it leads to an empty result, and the plan is checked
  // only once the extras are in the table. Missing lump sums are passed as a null value, which
  // PutExtras takes as none.
  if (PutExtras(page.terms, page.terms.optionalExtraPayment, lumpSums ? *lumpSums : json()) ||
      !PlanAccepted(page.terms))
    return std::nullopt;
  return page;
}

// The months must be written as "YYYY-MM", since ScheduleMonthOf reads them back when the page's
// data returns.
ordered_json LumpSumsOf(const LoanTerms& terms) {
  ordered_json sums = ordered_json::array();
  for (const LumpSum& sum :
       LumpSums(terms.extraPayments, terms.optionalExtraPayment, terms.termMonths)) {
    sums.push_back({{"month", IsoMonth(MonthOf(ScheduleMonthDate(terms.entryDate(), sum.month)))},
                    {"amount", sum.amount}});
  }
  return sums;
}

// What the client edition shows that the JSON export does not hold: each
// month of both plans with the interest so far, and each way's name and
// balances.
ordered_json EditionJson(const ClientEditionFigures& f) {
  ordered_json edition;
  edition["client"] = f.client;
  edition["address"] = f.address;
  ordered_json months = ordered_json::array();
  for (const ScheduleMonth& m : f.months) {
    // Each month is an array of 13 values without keys, so the position alone gives the meaning:
    // the number is at index 0, the traditional plan at 2 to 6, the optional plan at 7 to 11 and
    // the lump sum at 12. Inserting or moving a value shifts what a reader finds.
    months.push_back({m.number, IsoMonth(m.date), m.traditionalPayment, m.traditionalPrincipal,
                      m.traditionalInterest, m.traditionalBalance, m.traditionalInterestSoFar,
                      m.optionalPayment, m.optionalPrincipal, m.optionalInterest, m.optionalBalance,
                      m.optionalInterestSoFar, m.lumpSum});
  }
  edition["months"] = std::move(months);
  ordered_json strategies = ordered_json::array();
  for (const StrategyFigures& s : f.strategies)
    strategies.push_back({{"title", s.name}, {"balances", s.balances}});
  edition["strategies"] = std::move(strategies);
  return edition;
}

// A refusal has the single top-level key "refused", where a successful answer has "plan" and
// "edition", so the receiver can tell them apart by key.
std::string RefusedAnswer(const Refused& refused) {
  ordered_json answer;
  answer["refused"] = {{"field", refused.field}, {"message", refused.message}};
  return answer.dump();
}

}  // namespace

// With its last argument false, parse returns a discarded value for malformed text instead of
// throwing, and AcceptedPage finds no terms in it. The choices read along with the terms are
// dropped.
std::optional<LoanTerms> TermsOfPageData(std::string_view data) {
  std::optional<PageTerms> page = AcceptedPage(json::parse(data, nullptr, false));
  if (!page)
    return std::nullopt;
  return std::move(page->terms);
}

// The values under "terms" are written as the terms hold them, without rounding, so that TermsOf
// reads the same ones back. The date prepared and the adviser's details stand beside them, outside
// the terms.
std::string PlanPageData(const LoanTerms& terms, const PlanChoices& choices,
                         const std::string& prepared, const AdviserDetails& adviser) {
  ordered_json loan;
  loan["client"] = terms.clientName;
  loan["address"] = terms.streetAddress;
  loan["original_balance"] = terms.originalBalance;
  loan["term_months"] = terms.termMonths;
  loan["interest_rate"] = terms.interestRate;
  loan["payments_made"] = terms.paymentsMade;
  loan["outstanding_balance"] = terms.outstandingBalance;
  loan["outstanding_balance_entered"] = terms.outstandingBalanceEntered;
  loan["next_payment_year"] = terms.entryYear;
  loan["next_payment_month"] = terms.entryMonth;
  loan["next_payment_day"] = terms.entryDay;
  loan["extra_monthly"] = terms.optionalExtraPayment;
  loan["lump_sums"] = LumpSumsOf(terms);
  // Unset values are left out, here and below, because TermsOf takes the presence of a number as a
  // sign that it was entered; a zero would come back as a real value.
  if (terms.investmentRate)
    loan["investment_rate"] = *terms.investmentRate;
  const StrategyGoals& goals = terms.strategyGoals;
  if (goals.thirteenthMonth)
    loan["thirteenth_month"] = *goals.thirteenthMonth;
  if (goals.targetPayoff) {
    loan["target_payoff_year"] = goals.targetPayoff->Year;
    loan["target_payoff_month"] = goals.targetPayoff->Month;
  }
  if (goals.targetSaving)
    loan["target_saving"] = *goals.targetSaving;
  const MortgageInsurance& insurance = terms.insurance;
  if (insurance.homePrice)
    loan["home_price"] = *insurance.homePrice;
  if (insurance.appraisedValue)
    loan["appraised_value"] = *insurance.appraisedValue;
  if (insurance.monthlyPremium)
    loan["pmi_monthly"] = *insurance.monthlyPremium;
  loan["refinanced"] = insurance.refinanced;
  loan["pmi_request"] = insurance.request;
  if (terms.recast.month) {
    loan["recast_year"] = terms.recast.month->Year;
    loan["recast_month"] = terms.recast.month->Month;
  }
  loan["recast_fee"] = terms.recast.fee;
  loan["recast_taken"] = terms.recast.taken;
  loan["chosen_investment_rate"] = choices.investmentRate;
  loan["plans"] = choices.plans == SchedulePlans::Both          ? "both"
                  : choices.plans == SchedulePlans::Traditional ? "traditional"
                                                                : "optional";
  ordered_json data;
  data["terms"] = std::move(loan);
  data["prepared"] = prepared;
  data["adviser"] = {{"adviser", Optional(adviser.adviser)},
                     {"firm", Optional(adviser.firm)},
                     {"phone", Optional(adviser.phone)},
                     {"email", Optional(adviser.email)}};
  return data.dump();
}

// The request holds the page's "data" and a "what_if" that may carry extra_monthly, lump_sums,
// investment_rate and strategy. Whatever the what-if leaves out keeps the page's value, except the
// strategy, which is then not applied.
std::string AnswerPlanRequest(std::string_view request) {
  const json parsed = json::parse(request, nullptr, false);
  const json* data = Member(parsed, "data");
  // AcceptedPage serves here as a gate and its result is not kept. Once it passes, "terms" is
  // known to exist, which the dereferences further down rely on.
  if (data == nullptr || !AcceptedPage(*data))
    return RefusedAnswer({"", "The plan's data cannot be read"});
  // Read again for the what-if: its extras replace the page's in a fresh table.
  PageTerms page = TermsOf(Member(*data, "terms"));
  LoanTerms& terms = page.terms;
  // A null value standing for an absent what-if: Member finds nothing in it, so each lookup below
  // falls back to the page. Being static, it can be referred to without a lifetime of its own to
  // mind.
  static const json kNone;
  const json* whatIf = Member(parsed, "what_if");
  const json& wanted = whatIf != nullptr ? *whatIf : kNone;

  double level = terms.optionalExtraPayment;
  if (const json* extra = Member(wanted, "extra_monthly")) {
    if (!extra->is_number())
      return RefusedAnswer({"extra_monthly", std::string(kNumberWanted)});
    level = extra->get<double>();
    if (!WholeDollarsFit(level))
      return RefusedAnswer({"extra_monthly", std::string(kExtraAmountRefused)});
  }
  // Lump sums in the what-if replace the page's whole list, so an empty array removes them;
  // without the key, the page's own are put in again.
  const json* lumpSums = Member(wanted, "lump_sums");
  const bool lumpSumsChanged = lumpSums != nullptr;
  if (!lumpSumsChanged)
    lumpSums = Member(*Member(*data, "terms"), "lump_sums");
  if (const std::optional<Refused> refused = PutExtras(terms, level, lumpSums ? *lumpSums : kNone))
    return RefusedAnswer(*refused);
  if (const json* rate = Member(wanted, "investment_rate")) {
    if (!rate->is_number())
      return RefusedAnswer({"investment_rate", std::string(kNumberWanted)});
    if (!InvestmentRateAccepted(rate->get<double>()))
      return RefusedAnswer({"investment_rate", "Enter an investment rate between " +
                                                   LimitText(kLowestInvestmentRate) + " and " +
                                                   LimitText(kHighestInvestmentRate)});
    // Stored in both places, so that the choices and the terms agree on the rate.
    page.choices.investmentRate = rate->get<double>();
    terms.investmentRate = page.choices.investmentRate;
  }
  // This check sees the level amount and the lump sums together, so the field is a choice: the
  // lump sums if the what-if carried them, otherwise the monthly extra.
  if (const PlanCheck check = CheckPlan(terms); check != PlanCheck::Accepted)
    return RefusedAnswer({lumpSumsChanged ? "lump_sum" : "extra_monthly", PlanRefused(check)});
  Result<LoanPlan> plan = ComputeLoan(terms);
  if (!plan)
    return RefusedAnswer({"extra_monthly", PlanRefused(PlanCheck::ExceedsCapacity)});

  // A way to pay off early replaces the month table, as choice 11 takes it.
  if (const std::string chosen = TextOf(Member(wanted, "strategy")); !chosen.empty()) {
    for (const StrategyRow& row :
         CompareStrategies(*plan, terms.strategyGoals, page.choices.investmentRate)) {
      // The strategy is matched by the name StrategyName gives. A name that fits no reachable row
      // leaves the plan as it is, without a refusal.
      if (StrategyName(row.strategy) != chosen || !row.reachable)
        continue;
      // The new plan takes over only if it could be computed; otherwise the answer shows the plan
      // without the strategy.
      Result<LoanPlan> taken = ComputeLoan(TermsWithStrategy(terms, row));
      if (taken)
        plan = std::move(taken);
      break;
    }
  }
  // The export's figures and the edition's from one analysis of the plan.
  const PlanAnalysis analysis = AnalysePlan(*plan, page.choices.investmentRate);
  // Empty details are enough, because EditionJson writes nothing about the adviser.
  const AdviserDetails none;
  const ClientEditionFigures figures = ClientEditionFiguresOf(
      *plan, analysis, page.choices, TextOf(Member(*data, "prepared")), none);
  // Both parts are already JSON text and are joined as such, with no second parse. The line breaks
  // and final newline of PlanJson fall between tokens, where JSON allows white space.
  return "{\"plan\":" + PlanJson(*plan, page.choices, analysis) +
         ",\"edition\":" + EditionJson(figures).dump() + "}";
}

}  // namespace prepay
