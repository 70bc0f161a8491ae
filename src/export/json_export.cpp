#include "export/json_export.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "compute/loan_rules.h"
#include "compute/savings_analysis.h"
#include "compute/strategy_comparison.h"
#include "export/plan_figures.h"

namespace prepay {
namespace {

using nlohmann::ordered_json;

ordered_json Payoff(const LoanPlan& loan, int month, double interest) {
  ordered_json plan;
  plan["payoff_month"] = month;
  plan["payoff_date"] =
      month >= 1 ? ordered_json(IsoDate(loan.paymentDates(month))) : ordered_json();
  plan["total_interest"] = Cents(interest);
  return plan;
}

// The lump sums as entered, by calendar month: the same the client file saves.
ordered_json LumpSumsJson(const LoanTerms& terms) {
  ordered_json sums = ordered_json::array();
  for (const LumpSum& sum :
       LumpSums(terms.extraPayments, terms.optionalExtraPayment, terms.termMonths)) {
    const PaymentDate date = ScheduleMonthDate(terms.entryYear, terms.entryMonth, sum.month);
    sums.push_back({{"month", IsoDate(date).substr(0, 7)}, {"amount", sum.amount}});
  }
  return sums;
}

ordered_json OrNull(const std::optional<double>& value) {
  return value ? ordered_json(*value) : ordered_json();
}

// One object a row of the comparison; a goal not reachable has no figures.
ordered_json StrategiesJson(const LoanPlan& loan, double investmentRate) {
  ordered_json strategies = ordered_json::array();
  for (const StrategyRow& row : CompareStrategies(loan, loan.terms.strategyGoals, investmentRate)) {
    const BuiltStrategy& built = row.built;
    ordered_json strategy;
    strategy["name"] = StrategyName(row.strategy);
    strategy["level_extra"] = row.levelExtra ? ordered_json(*row.levelExtra) : ordered_json();
    if (row.reachable) {
      strategy["total_extra"] = Cents(built.totalExtra);
      strategy["payoff_month"] = built.payoffMonth;
      strategy["payoff_date"] = IsoDate(built.payoffDate).substr(0, 7);
      strategy["interest_saved"] = Cents(built.interestSaved);
      strategy["present_value"] = Cents(built.presentValue);
      strategy["equivalent_rate_of_return"] = OrNull(built.equivalentRateOfReturn);
    } else {
      for (const char* key : {"total_extra", "payoff_month", "payoff_date", "interest_saved",
                              "present_value", "equivalent_rate_of_return"}) {
        strategy[key] = nullptr;
      }
    }
    strategy["reachable"] = row.reachable;
    strategies.push_back(strategy);
  }
  return strategies;
}

}  // namespace

std::string PlanJson(const LoanPlan& loan, const PlanChoices& choices) {
  const SavingsFigures savings = SavingsAnalysis(loan, choices.investmentRate);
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
  json["next_payment"] =
      IsoDate({loan.terms.entryYear, loan.terms.entryMonth, loan.terms.entryDay});
  json["extra_monthly"] = loan.terms.optionalExtraPayment;
  json["lump_sums"] = LumpSumsJson(loan.terms);
  json["investment_rate"] = choices.investmentRate;

  json["level_payment"] = Cents(loan.monthlyPayment);
  json["payments_remaining"] = loan.paymentsRemaining;
  json["traditional"] = Payoff(loan, loan.traditionalPayoffMonth, loan.totalTraditionalInterest);
  ordered_json optional = Payoff(loan, loan.optionalPayoffMonth, loan.totalOptionalInterest);
  optional["total_extra"] = Cents(loan.totalOptionalExtra);
  optional["average_payment"] = Cents(loan.averageOptionalPayment);
  json["optional"] = optional;
  json["interest_saved"] = Cents(loan.totalTraditionalInterest - loan.totalOptionalInterest);
  json["balances"] = {
      {"traditional_after_5_years", Cents(loan.traditionalBalanceAt60)},
      {"optional_after_5_years", Cents(loan.optionalBalanceAt60)},
      {"traditional_after_10_years", Cents(loan.traditionalBalanceAt120)},
      {"optional_after_10_years", Cents(loan.optionalBalanceAt120)},
      {"traditional_at_optional_payoff", Cents(loan.traditionalBalanceAtOptionalPayoff)},
  };

  ordered_json summary;
  summary["years_earlier"] = savings.yearsEarlier;
  summary["months_earlier"] = savings.monthsEarlier;
  summary["months_remaining_at_optional_payoff"] = savings.monthsRemainingAtOptionalPayoff;
  summary["first_year_extra"] = Cents(savings.firstYearExtra);
  summary["payments_eliminated"] = Cents(savings.paymentsEliminated);
  summary["first_year_interest_saving"] = Cents(savings.firstYearInterestSaving);
  summary["equity_after_5_years"] = Cents(savings.equityAfter5Years);
  summary["equity_after_10_years"] = Cents(savings.equityAfter10Years);
  summary["total_available"] = Cents(savings.totalAvailable);
  summary["present_value"] = Cents(savings.presentValue);
  summary["total_benefit"] = Cents(savings.totalBenefit);
  summary["equivalent_rate_of_return"] = savings.equivalentRateOfReturn
                                             ? ordered_json(*savings.equivalentRateOfReturn)
                                             : ordered_json();
  json["summary"] = summary;
  json["strategies"] = StrategiesJson(loan, choices.investmentRate);
  return json.dump(2) + "\n";
}

}  // namespace prepay
