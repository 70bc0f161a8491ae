/*
 * Checks when mortgage insurance ends, under which rule, and how many premiums are left, by
 * working out the same answers a second time in a deliberately simple way. Each named case is
 * turned into a plan, and the simple reading takes that plan's payment, terms and balances but
 * finds the end dates itself. Further tests cover the property value used, the cent-exact
 * threshold, the effect of extra payments, the rows of the strategy comparison and the month of a
 * numbered payment.
 */
#include "compute/mortgage_insurance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compute/strategy_comparison.h"
#include "support/loan.h"

namespace prepay {
namespace {

// The law's definitions written out plainly, apart from the code under test:
// integer cents, a loop a rule, the ties settled by the order of a list.
struct Plainly {
  // Only a reference, so the plan must outlive this object.
  const LoanPlan& plan;
  long long valueCents;

  static long long CentsOf(double dollars) { return std::llround(dollars * 100); }
  // Multiplied out to stay in integers. For 80 percent of 230,000, a balance of 184,000.00 gives
  // 1,840,000,000 on both sides and counts as reached; one cent more adds 100 on the left and does
  // not.
  bool Reaches(double balance, int percent) const {
    return 100 * CentsOf(balance) <= percent * valueCents;
  }
  int Made() const { return plan.terms.paymentsMade; }

  // The initial schedule's balance after each payment 1..term (index 0: before).
  std::vector<double> Initial() const {
    // The starting balance fills index 0, so that an index is also a payment number.
    std::vector<double> balances = {plan.terms.originalBalance};
    double balance = plan.terms.originalBalance;
    for (int k = 1; k <= plan.terms.termMonths; ++k) {
      // Dollars times percent are already cents: 200000 * 6 / 12 = 100000, rounded to a whole cent
      // and divided by 100 for 1,000.00.
      const double interest = std::floor(balance * plan.terms.interestRate / 12 + 0.5) / 100;
      balance -= plan.monthlyPayment - interest;
      balances.push_back(balance);
    }
    return balances;
  }
  std::optional<int> FirstOnInitial(int percent) const {
    const std::vector<double> balances = Initial();
    // Starts at payment 1, so the balance before any payment is never an answer.
    for (int k = 1; k < static_cast<int>(balances.size()); ++k) {
      if (Reaches(balances[static_cast<std::size_t>(k)], percent))
        return k;
    }
    return std::nullopt;
  }
  // Rounds an odd term up: 360 gives 180, 181 gives 91.
  int Midpoint() const { return (plan.terms.termMonths + 1) / 2; }
  // The member pointer chooses the traditional or the optional balance. A balance already low
  // enough ends the insurance at the payments made so far. The loop has no limit of its own and
  // relies on the schedule coming down to the share; a balance of 0 reaches any.
  int Actual(double ScheduleRow::*balance) const {
    if (Reaches(plan.terms.outstandingBalance, 80))
      return Made();
    for (int m = 1;; ++m) {
      if (Reaches(plan.schedule(m).*balance, 80))
        return Made() + m;
    }
  }
  // The payment is numbered from the start of the loan, while the premiums count only those still
  // to come.
  struct End {
    int payment;
    InsuranceEndRule rule;
    int premiums;
  };
  // Takes the earliest of the rules that apply. The comparison is strict, so on a tie the rule
  // listed first wins, such as RequestScheduled before RequestActual.
  End EndOf(double ScheduleRow::*balance, int payoffMonth, bool request) const {
    std::vector<std::pair<std::optional<int>, InsuranceEndRule>> rules;
    if (request) {
      rules.push_back({FirstOnInitial(80), InsuranceEndRule::RequestScheduled});
      rules.push_back({Actual(balance), InsuranceEndRule::RequestActual});
    }
    rules.push_back({FirstOnInitial(78), InsuranceEndRule::Automatic});
    rules.push_back({Midpoint(), InsuranceEndRule::Midpoint});
    // Larger than any payment number, so the first rule with a date replaces it. The midpoint is
    // in every list, so an end is always found.
    End end{1 << 30, InsuranceEndRule::Midpoint, 0};
    for (const auto& [payment, rule] : rules) {
      if (payment && *payment < end.payment)
        end = {*payment, rule, 0};
    }
    // An end already behind gives no premiums: payment 68 with 90 made is -22, raised to 0. Nor do
    // premiums run past the payoff.
    end.premiums = std::clamp(end.payment - Made(), 0, payoffMonth);
    return end;
  }
};

// The last field states the rule expected to end the optional plan's insurance, so that a case
// cannot drift to another rule unnoticed.
struct InsuranceCase {
  std::string name;
  testing::TypedLoan loan;
  MortgageInsurance insurance;
  std::optional<double> typedBalance;
  InsuranceEndRule optionalEndedBy;
};

std::vector<InsuranceCase> Cases() {
  testing::TypedLoan sixPercent;
  sixPercent.balance = 200000;
  sixPercent.rate = 6;
  sixPercent.month = 5;
  sixPercent.day = 1;
  sixPercent.year = 2026;
  sixPercent.extra = 200;
  testing::TypedLoan tenPercent;
  // Against the price of 300,000 this is a 97 percent loan, which leaves the midpoint to come
  // before the balance reaches 78 percent.
  tenPercent.balance = 291000;
  tenPercent.month = 1;
  tenPercent.day = 1;
  tenPercent.year = 2027;
  tenPercent.extra = 0;
  testing::TypedLoan madeTwelve = sixPercent;
  madeTwelve.paymentsMade = 12;
  testing::TypedLoan madeNinety = sixPercent;
  madeNinety.paymentsMade = 90;
  // The premium of 95.50 is repeated in the expected sums below; change both together.
  const auto insured = [](double price, std::optional<double> appraisal, bool request,
                          bool refinanced = false) {
    MortgageInsurance insurance;
    insurance.homePrice = price;
    insurance.appraisedValue = appraisal;
    insurance.monthlyPremium = 95.50;
    insurance.request = request;
    insurance.refinanced = refinanced;
    return insurance;
  };
  // The first case also serves the strategy test, which counts on its price of 230,000 and its
  // request.
  return {
      {"request on the actual balance", sixPercent, insured(230000, std::nullopt, true),
       std::nullopt, InsuranceEndRule::RequestActual},
      {"automatic at 78 percent, no request", sixPercent, insured(230000, 240000, false),
       std::nullopt, InsuranceEndRule::Automatic},
      {"midpoint", tenPercent, insured(300000, std::nullopt, false), std::nullopt,
       InsuranceEndRule::Midpoint},
      {"outstanding balance already below 80 percent", madeTwelve,
       insured(230000, std::nullopt, true), 180000, InsuranceEndRule::RequestActual},
      {"scheduled cancellation already passed", madeNinety, insured(230000, std::nullopt, true),
       std::nullopt, InsuranceEndRule::RequestScheduled},
      {"refinance on the appraisal", sixPercent, insured(200000, 240000, true, true), std::nullopt,
       InsuranceEndRule::RequestActual},
  };
}

// Without extras only the monthly extra is cleared, so two plans of one case differ in nothing
// else. The insurance and any typed balance go in before the plan is computed from the terms.
std::unique_ptr<LoanPlan> PlanOf(const InsuranceCase& c, bool withExtras = true) {
  testing::TypedLoan loan = c.loan;
  if (!withExtras)
    loan.extra = 0;
  LoanTerms terms = testing::EnteredTerms(loan);
  terms.insurance = c.insurance;
  if (c.typedBalance) {
    terms.outstandingBalance = *c.typedBalance;
    terms.outstandingBalanceEntered = true;
  }
  return testing::PlanOf(terms);
}

// One object is changed step by step, so the order matters. A refinance takes the appraisal even
// when it is above the price, and has no value without one rather than falling back on the price.
TEST(MortgageInsurance, OriginalValueIsTheAppraisalForARefinanceElseTheLesser) {
  MortgageInsurance insurance;
  EXPECT_EQ(OriginalValue(insurance), std::nullopt);
  insurance.homePrice = 250000;
  EXPECT_EQ(OriginalValue(insurance), 250000);
  insurance.appraisedValue = 240000;
  EXPECT_EQ(OriginalValue(insurance), 240000);
  insurance.appraisedValue = 260000;
  EXPECT_EQ(OriginalValue(insurance), 250000);
  insurance.refinanced = true;
  EXPECT_EQ(OriginalValue(insurance), 260000);
  insurance.appraisedValue.reset();
  EXPECT_EQ(OriginalValue(insurance), std::nullopt);
}

TEST(MortgageInsurance, ABalanceReachesAShareInWholeCents) {
  EXPECT_TRUE(BalanceReaches(184000.00, 230000, 80));
  EXPECT_FALSE(BalanceReaches(184000.01, 230000, 80));
  // Binary noise below a cent does not count.
  EXPECT_TRUE(BalanceReaches(184000.00 + 1e-9, 230000, 80));
  EXPECT_TRUE(BalanceReaches(179400.00, 230000, 78));
}

// Either half alone must give no insurance, so the price is cleared before the premium is tried by
// itself.
TEST(MortgageInsurance, NotModelledWithoutAPremiumAndAValue) {
  LoanTerms terms = testing::EnteredTerms();
  EXPECT_FALSE(testing::PlanOf(terms)->insurance);
  terms.insurance.homePrice = 120000;
  EXPECT_FALSE(testing::PlanOf(terms)->insurance);
  terms.insurance.homePrice.reset();
  terms.insurance.monthlyPremium = 50;
  EXPECT_FALSE(testing::PlanOf(terms)->insurance);
  terms.insurance.homePrice = 120000;
  EXPECT_TRUE(testing::PlanOf(terms)->insurance);
}

TEST(MortgageInsurance, EveryDefinitionAgreesWithAPlainReading) {
  for (const InsuranceCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<LoanPlan> plan = PlanOf(c);
    ASSERT_TRUE(plan->insurance);
    const PlanInsurance& insurance = *plan->insurance;
    const Plainly plainly{*plan, Plainly::CentsOf(*OriginalValue(c.insurance))};
    // The plan writes 0 where the balance never reaches the share, the plain reading an empty
    // value.
    EXPECT_EQ(insurance.dates.scheduledCancellation, plainly.FirstOnInitial(80).value_or(0));
    EXPECT_EQ(insurance.dates.automaticTermination, plainly.FirstOnInitial(78).value_or(0));
    EXPECT_EQ(insurance.dates.finalTermination, plainly.Midpoint());

    const struct {
      const char* plan;
      const InsuranceEnd& end;
      double ScheduleRow::*balance;
      int payoff;
    } plans[] = {
        {"traditional", insurance.traditional, &ScheduleRow::TraditionalBalance,
         plan->traditionalPayoffMonth},
        {"optional", insurance.optional, &ScheduleRow::OptionalBalance, plan->optionalPayoffMonth}};
    for (const auto& p : plans) {
      SCOPED_TRACE(p.plan);
      const Plainly::End expected = plainly.EndOf(p.balance, p.payoff, c.insurance.request);
      EXPECT_EQ(p.end.endPayment, expected.payment);
      EXPECT_EQ(p.end.endedBy, expected.rule);
      EXPECT_EQ(p.end.premiumsLeft, expected.premiums);
      EXPECT_TRUE(testing::SameCents(p.end.premiumsRemaining, expected.premiums * 95.50));
    }
    // Agreement alone would not show that the case still exercises the rule it was written for.
    EXPECT_EQ(insurance.optional.endedBy, c.optionalEndedBy);
  }
}

TEST(MortgageInsurance, TheLawsInvariantsHoldOnEveryLoan) {
  for (const InsuranceCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<LoanPlan> plan = PlanOf(c);
    const std::unique_ptr<LoanPlan> without = PlanOf(c, false);
    const InsuranceDates& dates = plan->insurance->dates;
    // Extras never move the automatic or the final termination.
    EXPECT_EQ(dates, without->insurance->dates);
    // Takes the plan as a parameter so that both plans go through the same call, each with its own
    // balances and payoff month.
    const auto actual = [&](const LoanPlan& p, double ScheduleRow::*balance, int16_t payoff) {
      return ActualCancellation(p.insurance->dates, p.terms.outstandingBalance, p.schedule, balance,
                                payoff);
    };
    const int16_t withExtras =
        actual(*plan, &ScheduleRow::OptionalBalance, plan->optionalPayoffMonth);
    const int16_t noExtras =
        actual(*without, &ScheduleRow::OptionalBalance, without->optionalPayoffMonth);
    // The actual cancellation is never after the scheduled one (or the payments made).
    EXPECT_LE(withExtras, std::max(dates.scheduledCancellation, dates.paymentsMade));
    // Extras can only bring the actual cancellation forward.
    EXPECT_LE(withExtras, noExtras);
    // Without extras, on the rolled-forward balance, actual and scheduled agree.
    if (!c.typedBalance && dates.scheduledCancellation > dates.paymentsMade) {
      EXPECT_EQ(noExtras, dates.scheduledCancellation);
    }
  }
}

// Each row's table is built into a plan of its own with the payment held fixed, and the insurance
// end is worked out afresh from those balances. No goals are set.
TEST(MortgageInsurance, EveryStrategyRowEndsAsItsOwnBalancesSay) {
  const InsuranceCase c = Cases().front();
  const std::unique_ptr<LoanPlan> plan = PlanOf(c);
  for (const StrategyRow& row : CompareStrategies(*plan, {}, 5)) {
    SCOPED_TRACE(std::string(StrategyName(row.strategy)));
    ASSERT_TRUE(row.built.insurance);
    LoanTerms terms = plan->terms;
    terms.extraPayments = row.table;
    const std::unique_ptr<LoanPlan> own = testing::BuiltWith(terms, plan->monthlyPayment);
    // The price of the first case, which has no appraisal to lower it.
    const Plainly plainly{*own, Plainly::CentsOf(230000)};
    const Plainly::End expected =
        plainly.EndOf(&ScheduleRow::OptionalBalance, own->optionalPayoffMonth, true);
    EXPECT_EQ(row.built.insurance->endPayment, expected.payment);
    EXPECT_EQ(row.built.insurance->premiumsLeft, expected.premiums);
  }
}

// With 24 made, payment 25 is the next one, due December 1995. Payment 1 lies 24 months before it,
// in December 1993, so the count also has to run backwards.
TEST(MortgageInsurance, APaymentNumbersMonthCountsFromTheNextPayment) {
  LoanTerms terms = testing::EnteredTerms();
  terms.paymentsMade = 24;
  EXPECT_EQ(PaymentNumberMonth(terms, 25), (CalendarMonth{1995, 12}));
  EXPECT_EQ(PaymentNumberMonth(terms, 26), (CalendarMonth{1996, 1}));
  EXPECT_EQ(PaymentNumberMonth(terms, 1), (CalendarMonth{1993, 12}));
}

}  // namespace
}  // namespace prepay
