#include <benchmark/benchmark.h>

#include <memory>

#include "allocation_counter.h"
#include "compute/loan_computation.h"
#include "compute/monthly_interest.h"
#include "compute/payment_solver.h"
#include "compute/savings_analysis.h"
#include "compute/schedule_builder.h"
#include "support/loan.h"

namespace prepay {
namespace {

// 100,000.00 at 10 % over 360 months with 100 extra a month: 361 traditional and 231
// optional months.
std::unique_ptr<LoanPlan> LoanWithExtras() {
  return testing::EnterLoan();
}

// Cent-rounded interest steps one whole computation chains: five solver passes over
// the term, then the traditional and the optional months of the schedule.
int64_t InterestStepsOf(const LoanPlan& model) {
  return 5 * model.terms.termMonths + model.scheduleLength + model.optionalPayoffMonth;
}

void AllocationsPerIteration(benchmark::State& state, int64_t before) {
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_PaymentSolver(benchmark::State& state) {
  auto model = LoanWithExtras();
  for (auto _ : state) {
    benchmark::DoNotOptimize(LevelPayment(model->terms));
  }
}
BENCHMARK(BM_PaymentSolver);

void BM_ScheduleBuilder(benchmark::State& state) {
  auto model = LoanWithExtras();
  const int64_t before = bench::AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScheduleBuilder(model->terms, model->monthlyPayment));
    benchmark::ClobberMemory();
  }
  AllocationsPerIteration(state, before);
}
BENCHMARK(BM_ScheduleBuilder);

void BM_SavingsAnalysis(benchmark::State& state) {
  auto model = LoanWithExtras();
  const int64_t before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(SavingsAnalysis(*model, 8));
  AllocationsPerIteration(state, before);
}
BENCHMARK(BM_SavingsAnalysis);

void BM_WholeComputation(benchmark::State& state) {
  auto model = LoanWithExtras();
  const int64_t before = bench::AllocationCount();
  for (auto _ : state) {
    const Result<LoanPlan> plan = ComputeLoan(model->terms);
    benchmark::DoNotOptimize(SavingsAnalysis(plan.value(), 8));
    benchmark::ClobberMemory();
  }
  AllocationsPerIteration(state, before);
  state.counters["steps"] = static_cast<double>(InterestStepsOf(*model));
}
BENCHMARK(BM_WholeComputation);

// The limit: as many dependent cent-rounded interest steps as the whole computation
// chains, with nothing else around them.
void BM_BareInterestSteps(benchmark::State& state) {
  const auto model = LoanWithExtras();
  const int64_t steps = InterestStepsOf(*model);
  const double payment = model->monthlyPayment;
  const double rate = model->terms.interestRate;
  for (auto _ : state) {
    double balance = model->terms.originalBalance;
    for (int64_t step = 0; step < steps; ++step) {
      balance = balance - (payment - MonthlyInterest(balance, rate));
    }
    benchmark::DoNotOptimize(balance);
  }
  state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_BareInterestSteps);

}  // namespace
}  // namespace prepay
