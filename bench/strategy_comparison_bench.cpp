#include <benchmark/benchmark.h>

#include <memory>

#include "compute/loan_computation.h"
#include "compute/strategy_comparison.h"
#include "support/loan.h"

namespace prepay {
namespace {

// Both goals set, so that the comparison runs both searches.
const StrategyGoals kGoals{std::nullopt, CalendarMonth{2010, 6}, 50000.0};

// The whole comparison of the reference loan, goals included; read beside
// BM_OneComputeLoan (the budget is 40 of those). Every table is built into one
// plan, as the program's comparison builds them.
void BM_CompareStrategies(benchmark::State& state) {
  const auto plan = testing::EnterLoan();
  const auto builtInto = std::make_unique<LoanPlan>();
  int tables = 0;
  for (auto _ : state) {
    tables = 0;
    benchmark::DoNotOptimize(
        CompareStrategies(StrategyLoanOf(*plan), kGoals, [&](const ExtraPaymentTable& table) {
          ++tables;
          return BuildStrategy(*plan, table, 8, std::nullopt, *builtInto);
        }));
  }
  state.counters["tables"] = tables;
}
BENCHMARK(BM_CompareStrategies);

void BM_OneComputeLoan(benchmark::State& state) {
  const auto plan = testing::EnterLoan();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeLoan(plan->terms));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OneComputeLoan);

}  // namespace
}  // namespace prepay
