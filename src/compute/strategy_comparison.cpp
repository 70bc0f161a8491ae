#include "compute/strategy_comparison.h"

#include "compute/savings_analysis.h"
#include "compute/schedule_builder.h"

namespace prepay {

std::optional<BuiltStrategy> BuildStrategy(const LoanPlan& plan, const ExtraPaymentTable& table,
                                           double investmentRate) {
  LoanTerms terms = plan.terms;
  terms.extraPayments = table;
  const Result<LoanPlan> built = ScheduleBuilder(terms, plan.monthlyPayment);
  if (!built)
    return std::nullopt;
  const SavingsFigures savings = SavingsAnalysis(*built, investmentRate);
  return BuiltStrategy{built->totalOptionalExtra,
                       built->optionalPayoffMonth,
                       built->paymentDates(built->optionalPayoffMonth),
                       savings.yearsEarlier,
                       savings.monthsEarlier,
                       built->totalTraditionalInterest - built->totalOptionalInterest,
                       savings.presentValue,
                       savings.equivalentRateOfReturn};
}

std::vector<StrategyRow> CompareStrategies(const LoanPlan& plan, const StrategyGoals& goals,
                                           double investmentRate) {
  return CompareStrategies(StrategyLoanOf(plan), goals, [&](const ExtraPaymentTable& table) {
    return BuildStrategy(plan, table, investmentRate);
  });
}

LoanTerms TermsWithStrategy(const LoanTerms& terms, const StrategyRow& row) {
  LoanTerms taken = terms;
  taken.extraPayments = row.table;
  taken.optionalExtraPayment = row.levelExtra.value_or(0);
  taken.lumpSumAnswer =
      LumpSums(taken.extraPayments, taken.optionalExtraPayment, taken.termMonths).empty() ? "N"
                                                                                          : "Y";
  return taken;
}

}  // namespace prepay
