#include "compute/strategy_comparison.h"

#include "compute/mortgage_insurance.h"
#include "compute/recast.h"
#include "compute/savings_analysis.h"

namespace prepay {

std::optional<BuiltStrategy> BuildStrategy(const LoanPlan& plan, const ExtraPaymentTable& table,
                                           double investmentRate,
                                           const std::optional<PaymentChange>& change) {
  LoanPlan built;
  return BuildStrategy(plan, table, investmentRate, change, built);
}

std::optional<BuiltStrategy> BuildStrategy(const LoanPlan& plan, const ExtraPaymentTable& table,
                                           double investmentRate,
                                           const std::optional<PaymentChange>& change,
                                           LoanPlan& built) {
  LoanTerms terms = plan.terms;
  terms.extraPayments = table;
  if (!ScheduleBuilderInto(built, terms, plan.monthlyPayment, change))
    return std::nullopt;
  const SavingsFigures savings = SavingsAnalysis(built, investmentRate);
  std::optional<InsuranceEnd> insurance;
  if (plan.insurance) {
    insurance = InsuranceEndOf(plan.insurance->dates, terms.outstandingBalance, built.schedule,
                               &ScheduleRow::OptionalBalance, built.optionalPayoffMonth);
  }
  std::vector<double> balances;
  balances.reserve(static_cast<std::size_t>(built.optionalPayoffMonth));
  for (int month = 1; month <= built.optionalPayoffMonth; ++month)
    balances.push_back(built.schedule(month).OptionalBalance);
  return BuiltStrategy{built.totalOptionalExtra,
                       built.totalExtraPaid,
                       built.optionalPayoffMonth,
                       built.paymentDates(built.optionalPayoffMonth),
                       built.payoffGap,
                       built.interestSaved,
                       savings.presentValue,
                       savings.equivalentRateOfReturn,
                       insurance,
                       std::move(balances)};
}

namespace {

std::vector<StrategyRow> RecastRows(const LoanPlan& plan, double investmentRate,
                                    LoanPlan& buildInto) {
  const std::optional<CalendarMonth> month = plan.terms.recast.month;
  if (!month)
    return {};
  const int recastMonth = ScheduleMonthOf(plan.terms, *month);
  std::vector<StrategyRow> rows = {
      {Strategy::Recast, false, std::nullopt, {}, {}, std::nullopt},
      {Strategy::KeepPayment, false, std::nullopt, {}, {}, std::nullopt}};
  if (CheckRecast(plan, *month) != RecastCheck::Accepted)
    return rows;
  const ExtraPaymentTable table = RecastTable(StrategyLoanOf(plan), recastMonth);
  const double payment =
      RecastPayment(plan.terms, plan.schedule(recastMonth).OptionalBalance, recastMonth);
  const double drop = plan.monthlyPayment - payment;
  const double fee = plan.terms.recast.fee;
  const std::optional<PaymentChange> change =
      PaymentChange{static_cast<int16_t>(recastMonth), payment};
  const std::pair<std::optional<PaymentChange>, RecastFigures> kinds[] = {
      {change, {payment, drop, fee, FeePaybackMonths(fee, drop)}},
      {std::nullopt, {plan.monthlyPayment, 0, 0, std::nullopt}}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::optional<BuiltStrategy> built =
        BuildStrategy(plan, table, investmentRate, kinds[i].first, buildInto);
    rows[i].reachable = built.has_value();
    rows[i].built = built.value_or(BuiltStrategy{});
    rows[i].table = table;
    rows[i].recast = kinds[i].second;
  }
  return rows;
}

}  // namespace

std::vector<StrategyRow> RecastRows(const LoanPlan& plan, double investmentRate) {
  LoanPlan buildInto;
  return RecastRows(plan, investmentRate, buildInto);
}

std::vector<StrategyRow> CompareStrategies(const LoanPlan& plan, const StrategyGoals& goals,
                                           double investmentRate) {
  // Every strategy's month table is built into this one plan in turn. On the
  // stack, where the plans built before it lay: its pages are touched already.
  LoanPlan buildInto;
  std::vector<StrategyRow> rows =
      CompareStrategies(StrategyLoanOf(plan), goals, [&](const ExtraPaymentTable& table) {
        return BuildStrategy(plan, table, investmentRate, std::nullopt, buildInto);
      });
  // The client's own plan, recast, is its row as the reports show it.
  if (plan.recast && !rows.empty()) {
    const std::optional<BuiltStrategy> built =
        BuildStrategy(plan, rows.front().table, investmentRate, plan.recast, buildInto);
    rows.front().reachable = built.has_value();
    rows.front().built = built.value_or(BuiltStrategy{});
  }
  for (StrategyRow& row : RecastRows(plan, investmentRate, buildInto))
    rows.push_back(std::move(row));
  return rows;
}

LoanTerms TermsWithStrategy(const LoanTerms& terms, const StrategyRow& row) {
  LoanTerms taken = terms;
  taken.extraPayments = row.table;
  taken.optionalExtraPayment = row.levelExtra.value_or(0);
  taken.recast.taken = row.strategy == Strategy::Recast;
  taken.lumpSumAnswer =
      LumpSums(taken.extraPayments, taken.optionalExtraPayment, taken.termMonths).empty() ? "N"
                                                                                          : "Y";
  return taken;
}

}  // namespace prepay
