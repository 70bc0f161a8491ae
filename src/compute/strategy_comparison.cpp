#include "compute/strategy_comparison.h"

#include <memory>

#include "compute/loan_computation.h"
#include "compute/savings_analysis.h"
#include "compute/schedule_builder.h"

namespace prepay {

StrategyLoan StrategyLoanOf(const MortgageModel& model) {
  const MortgageRecord& record = model.record;
  return {record.monthlyPayment,
          record.termMonths,
          record.nextPaymentYear,
          record.nextPaymentMonth,
          record.nextPaymentDay,
          EnteredExtraPayments(model),
          LevelExtraDollars(record.optionalExtraPayment)};
}

std::optional<BuiltStrategy> BuildStrategy(const MortgageModel& model,
                                           const ExtraPaymentTable& table, double investmentRate) {
  auto built = std::make_unique<MortgageModel>(model);
  built->record.payoffMonthCut = false;
  built->extraPayments = table;
  if (ScheduleBuilder(*built) != BuildOutcome::Built)
    return std::nullopt;
  const MortgageRecord& record = built->record;
  const SavingsFigures savings = SavingsAnalysis(*built, investmentRate);
  return BuiltStrategy{record.totalOptionalExtra,
                       record.optionalPayoffMonth,
                       built->paymentDates(record.optionalPayoffMonth),
                       savings.yearsEarlier,
                       savings.monthsEarlier,
                       record.totalTraditionalInterest - record.totalOptionalInterest,
                       savings.presentValue,
                       savings.equivalentRateOfReturn};
}

std::vector<StrategyRow> CompareStrategies(const MortgageModel& model, const StrategyGoals& goals,
                                           double investmentRate) {
  return CompareStrategies(StrategyLoanOf(model), goals, [&](const ExtraPaymentTable& table) {
    return BuildStrategy(model, table, investmentRate);
  });
}

void TakeStrategy(MortgageModel& model, const StrategyRow& row) {
  MortgageRecord& record = model.record;
  record.payoffMonthCut = false;
  model.extraPayments = row.table;
  record.optionalExtraPayment = row.levelExtra.value_or(0);
  const StrategyLoan taken = StrategyLoanOf(model);
  bool lumpSums = false;
  for (int month = 1; month <= record.termMonths && !lumpSums; ++month)
    lumpSums = IsLumpSumMonth(taken, month);
  record.lumpSumAnswer = lumpSums ? "Y" : "N";
  ComputeLoan(model, BalanceSource::AsEntered);
}

}  // namespace prepay
