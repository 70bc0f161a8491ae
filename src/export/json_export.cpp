#include "export/json_export.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "compute/loan_computation.h"
#include "compute/loan_rules.h"
#include "compute/savings_analysis.h"
#include "export/plan_figures.h"

namespace prepay {
namespace {

using nlohmann::ordered_json;

ordered_json Payoff(const MortgageModel& model, int month, double interest) {
  ordered_json plan;
  plan["payoff_month"] = month;
  plan["payoff_date"] =
      month >= 1 ? ordered_json(IsoDate(model.paymentDates(month))) : ordered_json();
  plan["total_interest"] = Cents(interest);
  return plan;
}

// The lump sums as entered, by calendar month: the same the client file saves.
ordered_json LumpSumsJson(const MortgageModel& model) {
  const MortgageRecord& record = model.record;
  ordered_json sums = ordered_json::array();
  for (const LumpSum& sum :
       LumpSums(EnteredExtraPayments(model), record.optionalExtraPayment, record.termMonths)) {
    const PaymentDate date =
        ScheduleMonthDate(record.nextPaymentYear, record.nextPaymentMonth, sum.month);
    sums.push_back({{"month", IsoDate(date).substr(0, 7)}, {"amount", sum.amount}});
  }
  return sums;
}

}  // namespace

std::string PlanJson(const MortgageModel& model, const PlanChoices& choices) {
  const MortgageRecord& record = model.record;
  const SavingsFigures savings = SavingsAnalysis(model, choices.investmentRate);
  ordered_json json;
  json["program"] = "prepay";
  json["version"] = PREPAY_VERSION;
  json["client"] = record.clientName;
  json["address"] = record.streetAddress;
  json["original_balance"] = Cents(record.originalBalance);
  json["term_months"] = record.termMonths;
  json["interest_rate"] = record.interestRate;
  json["payments_made"] = record.paymentsMade;
  json["outstanding_balance"] = Cents(record.outstandingBalance);
  json["next_payment"] = IsoDate({record.entryYear, record.entryMonth, record.entryDay});
  json["extra_monthly"] = record.optionalExtraPayment;
  json["lump_sums"] = LumpSumsJson(model);
  json["investment_rate"] = choices.investmentRate;

  json["level_payment"] = Cents(record.monthlyPayment);
  json["payments_remaining"] = record.paymentsRemaining;
  json["traditional"] =
      Payoff(model, record.traditionalPayoffMonth, record.totalTraditionalInterest);
  ordered_json optional = Payoff(model, record.optionalPayoffMonth, record.totalOptionalInterest);
  optional["total_extra"] = Cents(record.totalOptionalExtra);
  optional["average_payment"] = Cents(record.averageOptionalPayment);
  json["optional"] = optional;
  json["interest_saved"] = Cents(record.totalTraditionalInterest - record.totalOptionalInterest);
  json["balances"] = {
      {"traditional_after_5_years", Cents(record.traditionalBalanceAt60)},
      {"optional_after_5_years", Cents(record.optionalBalanceAt60)},
      {"traditional_after_10_years", Cents(record.traditionalBalanceAt120)},
      {"optional_after_10_years", Cents(record.optionalBalanceAt120)},
      {"traditional_at_optional_payoff", Cents(record.traditionalBalanceAtOptionalPayoff)},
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
  return json.dump(2) + "\n";
}

}  // namespace prepay
