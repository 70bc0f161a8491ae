/*
 * Turns a computed loan plan into one JSON text, indented by two spaces and ended with a newline.
 * The shorter PlanJson makes the analysis and hands it to the longer one, which fills the
 * top-level object from the loan, the choices and that analysis. The helpers build the nested
 * parts; they read the plan without changing it and share no state. ordered_json keeps keys in the
 * order they are first assigned, so moving a statement moves its key in the output. An unanswered
 * figure is written as null, but recast figures and the insurance section are left out when there
 * are none.
 */
#include "export/json_export.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "compute/loan_rules.h"
#include "compute/mortgage_insurance.h"
#include "compute/savings_analysis.h"
#include "compute/schedule_builder.h"
#include "compute/strategy_comparison.h"
#include "model/annual_rate.h"
#include "model/due_date.h"
#include "model/money.h"
#include "model/picture_formatter.h"
#include "reports/annual_table_rows.h"

namespace prepay {
namespace {

using nlohmann::ordered_json;

// A month below 1 means there is no payoff to date: the number is still written as it came, but
// the date becomes null.
ordered_json Payoff(const LoanPlan& loan, int month, double interest) {
  ordered_json plan;
  plan["payoff_month"] = month;
  // Both branches are wrapped in ordered_json because the conditional needs one common type; a
  // default-constructed one is null.
  plan["payoff_date"] =
      month >= 1 ? ordered_json(IsoDate(loan.paymentDates(month))) : ordered_json();
  plan["total_interest"] = Cents(interest);
  return plan;
}

// The lump sums as entered, by calendar month: the same the client file saves.
ordered_json LumpSumsJson(const LoanTerms& terms) {
  // Starting from array() makes a plan without lump sums give [] here; a default-constructed value
  // would come out as null.
  ordered_json sums = ordered_json::array();
  for (const LumpSum& sum :
       LumpSums(terms.extraPayments, terms.optionalExtraPayment, terms.termMonths)) {
    const CalendarMonth month = MonthOf(ScheduleMonthDate(terms.entryDate(), sum.month));
    // The amount goes out as LumpSums gives it, without passing through Cents.
    sums.push_back({{"month", IsoMonth(month)}, {"amount", sum.amount}});
  }
  return sums;
}

// The year-end rows of both annual tables: balances, the optional plan's
// advantage, and the equity each plan has built since the outstanding balance;
// then the months after the last whole year, so that the rows' months add up
// to the traditional schedule and no payment is left out.
ordered_json AnnualRows(const LoanPlan& loan) {
  const double startBalance = loan.terms.outstandingBalance;
  ordered_json rows = ordered_json::array();
  // Adds the row that closes at schedule month `month` and covers the `months` payments up to it.
  const auto add = [&](int month, int months) {
    const ScheduleRow& row = loan.schedule(month);
    ordered_json year;
    // Rounds up to the loan year the month falls in: month 12 gives 23 / 12 = 1, month 13 gives 24
    // / 12 = 2 and month 30 gives 41 / 12 = 3.
    year["year"] = (month + 11) / 12;
    year["months"] = months;
    year["date"] = IsoDate(loan.paymentDates(month));
    year["traditional_balance"] = Cents(row.TraditionalBalance);
    year["optional_balance"] = Cents(row.OptionalBalance);
    // The difference is taken from the unrounded balances and rounded once, so it can differ by a
    // cent from subtracting the two balances written above.
    year["optional_advantage"] = Cents(row.TraditionalBalance - row.OptionalBalance);
    year["traditional_equity"] = Cents(startBalance - row.TraditionalBalance);
    year["optional_equity"] = Cents(startBalance - row.OptionalBalance);
    rows.push_back(std::move(year));
  };
  ForEachYearEnd(loan, [&](int month) { add(month, 12); });
  // A schedule of 30 months has 30 % 12 = 6 months left over, so one more row is added at month 30
  // with months = 6; a schedule of 24 adds none.
  if (loan.scheduleLength % 12 != 0)
    add(loan.scheduleLength, loan.scheduleLength % 12);
  return rows;
}

// Selects one plan's columns of a ScheduleRow through pointers to members, so that ScheduleRows
// needs a single loop for both plans. The four fields share one type, so an initializer in the
// wrong order still compiles and puts figures under the wrong keys.
struct PlanColumns {
  double ScheduleRow::*payment;
  double ScheduleRow::*principal;
  double ScheduleRow::*interest;
  double ScheduleRow::*balance;
};

// The rows of one amortization schedule, as many as the report shows.
ordered_json ScheduleRows(const LoanPlan& loan, const PlanColumns& plan, bool withExtra) {
  ordered_json rows = ordered_json::array();
  // A plan paid off early stops at its first row without a payment, even when the table runs on to
  // scheduleLength for the other plan. The length is tested first, so no row past the end is read.
  for (int month = 1; month <= loan.scheduleLength && loan.schedule(month).*plan.payment > 0;
       ++month) {
    const ScheduleRow& row = loan.schedule(month);
    ordered_json payment;
    payment["number"] = month;
    payment["date"] = IsoDate(loan.paymentDates(month));
    payment["payment"] = Cents(row.*plan.payment);
    payment["principal"] = Cents(row.*plan.principal);
    payment["interest"] = Cents(row.*plan.interest);
    payment["balance"] = Cents(row.*plan.balance);
    // The key is present only in the optional plan's rows; the traditional ones have no "extra" at
    // all, not a zero.
    if (withExtra)
      payment["extra"] = ExtraPaid(loan, month);
    rows.push_back(std::move(payment));
  }
  return rows;
}

// The schedules --plan chose, traditional first as they print.
ordered_json Schedules(const LoanPlan& loan, SchedulePlans plans) {
  ordered_json schedules = ordered_json::object();
  // Each test excludes the opposite single choice, so Both passes the two of them and gives both
  // keys.
  if (plans != SchedulePlans::Optional) {
    schedules["traditional"] =
        ScheduleRows(loan,
                     {&ScheduleRow::TraditionalPayment, &ScheduleRow::TraditionalPrincipal,
                      &ScheduleRow::TraditionalInterest, &ScheduleRow::TraditionalBalance},
                     false);
  }
  if (plans != SchedulePlans::Traditional) {
    schedules["optional"] =
        ScheduleRows(loan,
                     {&ScheduleRow::OptionalPayment, &ScheduleRow::OptionalPrincipal,
                      &ScheduleRow::OptionalInterest, &ScheduleRow::OptionalBalance},
                     true);
  }
  return schedules;
}

// A payment number and its date; both null when the schedule never reaches it.
ordered_json PaymentNumberJson(const LoanTerms& terms, int paymentNumber) {
  // Both keys are written in either case, so a reader can look them up without testing for them
  // first.
  if (paymentNumber < 1)
    return {{"payment_number", nullptr}, {"date", nullptr}};
  return {{"payment_number", paymentNumber},
          {"date", IsoDate(PaymentNumberDate(terms, paymentNumber))}};
}

// Describes how the insurance ends in one plan. The comparison with the traditional plan is asked
// for by the caller, as InsuranceJson does for the optional plan alone; the traditional one would
// be compared with itself.
ordered_json InsuranceEndJson(const LoanTerms& terms, const PlanInsurance& insurance,
                              const InsuranceEnd& end, bool againstTraditional) {
  ordered_json json;
  json["end_payment_number"] = end.endPayment;
  json["end_date"] = IsoDate(PaymentNumberDate(terms, end.endPayment));
  json["ended_by"] = InsuranceEndRuleName(end.endedBy);
  json["premiums_remaining"] = Cents(end.premiumsRemaining);
  if (againstTraditional) {
    json["premiums_saved"] = Cents(PremiumsSaved(insurance, end));
    json["months_sooner"] = MonthsSooner(insurance, end);
  }
  return json;
}

// The law's dates of the loan and how the insurance ends in both plans.
ordered_json InsuranceJson(const LoanPlan& loan, const PlanInsurance& insurance) {
  const LoanTerms& terms = loan.terms;
  const InsuranceDates& dates = insurance.dates;
  ordered_json json;
  json["original_value"] = Cents(dates.originalValue);
  json["monthly_premium"] = Cents(dates.monthlyPremium);
  json["request"] = dates.request;
  json["scheduled_cancellation"] = PaymentNumberJson(terms, dates.scheduledCancellation);
  json["automatic_termination"] = PaymentNumberJson(terms, dates.automaticTermination);
  json["final_termination"] = PaymentNumberJson(terms, dates.finalTermination);
  json["traditional"] = InsuranceEndJson(terms, insurance, insurance.traditional, false);
  json["optional"] = InsuranceEndJson(terms, insurance, insurance.optional, true);
  return json;
}

// One object a row of the comparison; a goal not reachable has no figures.
ordered_json StrategiesJson(const LoanPlan& loan, const std::vector<StrategyRow>& rows) {
  ordered_json strategies = ordered_json::array();
  for (const StrategyRow& row : rows) {
    const BuiltStrategy& built = row.built;
    ordered_json strategy;
    strategy["name"] = StrategyName(row.strategy);
    // Null when the strategy has no level extra amount, which keeps it apart from an amount of
    // zero.
    strategy["level_extra"] = row.levelExtra ? ordered_json(*row.levelExtra) : ordered_json();
    // The built figures are read in this branch alone; a row whose goal cannot be reached gets
    // nulls instead.
    if (row.reachable) {
      strategy["total_extra"] = built.totalExtraPaid;
      strategy["payoff_month"] = built.payoffMonth;
      // Written as a month without a day, unlike the full payoff_date that Payoff writes for the
      // two plans.
      strategy["payoff_date"] = IsoMonth(MonthOf(built.payoffDate));
      strategy["interest_saved"] = Cents(built.interestSaved);
      strategy["present_value"] = Cents(built.presentValue);
      strategy["equivalent_rate_of_return"] =
          built.equivalentRateOfReturn ? ordered_json(RateAsShown(*built.equivalentRateOfReturn))
                                       : ordered_json();
    } else {
      // These names must match the keys of the branch above, in the same order, so that a row has
      // the same shape whether or not its goal is reachable. A figure added there needs its name
      // here.
      for (const char* key : {"total_extra", "payoff_month", "payoff_date", "interest_saved",
                              "present_value", "equivalent_rate_of_return"}) {
        strategy[key] = nullptr;
      }
    }
    const std::optional<InsuranceEnd>& insurance = built.insurance;
    // PremiumsSaved compares the row's insurance end with the loan's own insurance, so both must
    // be present before loan.insurance is dereferenced.
    if (row.reachable && insurance && loan.insurance) {
      strategy["pmi_end_payment_number"] = insurance->endPayment;
      strategy["pmi_premiums_remaining"] = Cents(insurance->premiumsRemaining);
      strategy["pmi_premiums_saved"] = Cents(PremiumsSaved(*loan.insurance, *insurance));
    } else {
      for (const char* key :
           {"pmi_end_payment_number", "pmi_premiums_remaining", "pmi_premiums_saved"}) {
        strategy[key] = nullptr;
      }
    }
    // Unlike the figures above, these four keys are missing from a row without a recast. Within a
    // recast, only the payback can be null.
    if (const std::optional<RecastFigures>& recast = row.recast) {
      strategy["new_payment"] = Cents(recast->newPayment);
      strategy["payment_drop"] = Cents(recast->paymentDrop);
      strategy["fee"] = Cents(recast->fee);
      strategy["fee_payback_months"] =
          recast->feePaybackMonths ? ordered_json(*recast->feePaybackMonths) : ordered_json();
    }
    // Tells a reader why a figure is null: a reachable strategy can still have no rate of return.
    strategy["reachable"] = row.reachable;
    strategies.push_back(strategy);
  }
  return strategies;
}

}  // namespace

// The analysis is a temporary that lives until the other overload has returned its text.
std::string PlanJson(const LoanPlan& loan, const PlanChoices& choices) {
  return PlanJson(loan, choices, AnalysePlan(loan, choices.investmentRate));
}

// The analysis must come from this same loan and from choices.investmentRate. Nothing here checks
// it, and a mismatch would print one rate beside figures worked out at another.
std::string PlanJson(const LoanPlan& loan, const PlanChoices& choices,
                     const PlanAnalysis& analysis) {
  const SavingsFigures& savings = analysis.savings;
  ordered_json json;
  json["program"] = "prepay";
  json["version"] = PREPAY_VERSION;
  json["client"] = loan.terms.clientName;
  json["address"] = loan.terms.streetAddress;
  json["original_balance"] = Cents(loan.terms.originalBalance);
  json["term_months"] = loan.terms.termMonths;
  json["interest_rate"] = loan.terms.interestRate;
  json["payments_made"] = loan.terms.paymentsMade;
  json["outstanding_balance"] = Cents(loan.terms.outstandingBalance);
  json["next_payment"] = IsoDate(loan.terms.entryDate());
  // The due day as entered: the dates above stop at a short month's last day.
  json["payment_day"] = loan.terms.entryDay;
  json["extra_monthly"] = loan.terms.optionalExtraPayment;
  json["lump_sums"] = LumpSumsJson(loan.terms);
  json["investment_rate"] = choices.investmentRate;

  json["level_payment"] = Cents(loan.monthlyPayment);
  json["payments_remaining"] = loan.paymentsRemaining;
  json["traditional"] = Payoff(loan, loan.traditionalPayoffMonth, loan.totalTraditionalInterest);
  // Held in a local first so that the two extra figures can join the keys Payoff wrote before the
  // object is stored.
  ordered_json optional = Payoff(loan, loan.optionalPayoffMonth, loan.totalOptionalInterest);
  // What the rows paid, the payoff month's extra to the cent.
  optional["total_extra"] = loan.totalExtraPaid;
  optional["average_extra"] = Cents(loan.averageOptionalPayment);
  json["optional"] = optional;
  json["interest_saved"] = Cents(loan.interestSaved);
  // Equity here is the principal repaid since the outstanding balance: with 100,000 outstanding
  // and 62,000 still owed at the optional payoff, it is 38,000.
  json["balances"] = {
      {"traditional_after_5_years", Cents(loan.traditionalBalanceAt60)},
      {"optional_after_5_years", Cents(loan.optionalBalanceAt60)},
      {"traditional_after_10_years", Cents(loan.traditionalBalanceAt120)},
      {"optional_after_10_years", Cents(loan.optionalBalanceAt120)},
      {"traditional_at_optional_payoff", Cents(loan.traditionalBalanceAtOptionalPayoff)},
      {"traditional_equity_at_optional_payoff",
       Cents(loan.terms.outstandingBalance - loan.traditionalBalanceAtOptionalPayoff)},
  };
  json["annual"] = AnnualRows(loan);
  json["schedules"] = Schedules(loan, choices.plans);

  ordered_json summary;
  summary["years_earlier"] = loan.payoffGap.years;
  summary["months_earlier"] = loan.payoffGap.months;
  summary["months_remaining_at_optional_payoff"] = savings.monthsRemainingAtOptionalPayoff;
  summary["first_year_extra"] = Cents(savings.firstYearExtra);
  summary["payments_eliminated"] = Cents(savings.paymentsEliminated);
  summary["first_year_interest_saving"] = Cents(savings.firstYearInterestSaving);
  summary["equity_after_5_years"] = Cents(savings.equityAfter5Years);
  summary["equity_after_10_years"] = Cents(savings.equityAfter10Years);
  summary["total_available"] = Cents(savings.totalAvailable);
  summary["present_value"] = Cents(savings.presentValue);
  summary["total_benefit"] = Cents(savings.totalBenefit);
  // The rate is written twice, once through RateAsShown and once as computed; both are null
  // together when there is no answer.
  const std::optional<double>& rateOfReturn = savings.equivalentRateOfReturn;
  summary["equivalent_rate_of_return"] =
      rateOfReturn ? ordered_json(RateAsShown(*rateOfReturn)) : ordered_json();
  summary["equivalent_rate_of_return_unrounded"] =
      rateOfReturn ? ordered_json(*rateOfReturn) : ordered_json();
  json["summary"] = summary;
  json["strategies"] = StrategiesJson(loan, analysis.strategies);
  // Without insurance the "pmi" key is absent, though the strategy rows still carry their pmi_
  // keys as null.
  if (loan.insurance)
    json["pmi"] = InsuranceJson(loan, *loan.insurance);
  return json.dump(2) + "\n";
}

}  // namespace prepay
