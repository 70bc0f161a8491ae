#include <benchmark/benchmark.h>

#include "compute/loan_computation.h"
#include "export/csv_export.h"
#include "export/json_export.h"
#include "export/pdf_export.h"
#include "export/plan_printout.h"

namespace prepay {
namespace {

// The reference loan: 100,000.00 at 10 % over 360 months, 100 extra a month.
std::unique_ptr<MortgageModel> ReferenceLoan() {
  auto model = std::make_unique<MortgageModel>();
  MortgageRecord& record = model->record;
  record.originalBalance = 100000;
  record.interestRate = 10;
  record.termMonths = 360;
  record.entryMonth = 12;
  record.entryDay = 15;
  record.entryYear = 1995;
  record.clientName = "Pat Homeowner";
  record.streetAddress = "12 Elm Street";
  record.optionalExtraPayment = 100;
  record.lumpSumAnswer = "N";
  SpreadExtraPayment(*model, 100);
  ComputeLoan(*model, BalanceSource::RollForward);
  return model;
}

const PlanChoices kChoices{8, SchedulePlans::Optional};

void BM_ExportText(benchmark::State& state) {
  const auto model = ReferenceLoan();
  for (auto _ : state)
    benchmark::DoNotOptimize(PlanPrintout(*model, kChoices, PrinterCharset::Utf8));
}
BENCHMARK(BM_ExportText)->Unit(benchmark::kMillisecond);

void BM_ExportPdf(benchmark::State& state) {
  const auto model = ReferenceLoan();
  for (auto _ : state)
    benchmark::DoNotOptimize(PlanPdf(*model, kChoices, {Paper::Letter, 0, true}));
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);

void BM_ExportCsv(benchmark::State& state) {
  const auto model = ReferenceLoan();
  for (auto _ : state) benchmark::DoNotOptimize(ScheduleCsv(*model));
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

void BM_ExportJson(benchmark::State& state) {
  const auto model = ReferenceLoan();
  for (auto _ : state) benchmark::DoNotOptimize(PlanJson(*model, kChoices));
}
BENCHMARK(BM_ExportJson)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace prepay
