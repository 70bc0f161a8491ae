/*
 * Times the exports of one reference loan, each as its own benchmark reported in milliseconds. The
 * loan is entered before the timed loop, so entering it is not part of the figure, and every
 * result goes through DoNotOptimize so that the compiler must keep the work. Apart from the CSV,
 * which takes the loan alone, the exports share one set of choices. The client edition is timed
 * twice, with and without a writer that lives across iterations.
 */
#include <benchmark/benchmark.h>

#include "client_edition/client_edition.h"
#include "compute/plan_analysis.h"
#include "export/client_edition_figures.h"
#include "export/csv_export.h"
#include "export/json_export.h"
#include "export/plan_printout.h"
#include "pdf/pdf_export.h"
#include "support/loan.h"

namespace prepay {
namespace {

// The reference loan: 100,000.00 at 10 % over 360 months, 100 extra a month.
std::unique_ptr<LoanPlan> ReferenceLoan() {
  return testing::EnterLoan();
}

// Shared so that the times differ by the format written, not by the choices asked for.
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
    benchmark::DoNotOptimize(PlanPdf(*model, kChoices, {Paper::Letter, 0, true}).value());
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);

// The figures gathered and the document laid out, as the export does it.
void BM_ExportClientEdition(benchmark::State& state) {
  const auto model = ReferenceLoan();
  const PdfOptions options{Paper::Letter, 0, true};
  for (auto _ : state) {
    // The analysis is inside the loop here and in BM_ExportClientEditionKept, so the gap between
    // the two comes from the writing and not from the computing.
    const ClientEditionFigures figures = ClientEditionFiguresOf(
        *model, AnalysePlan(*model, kChoices.investmentRate), kChoices, PreparedDate(options), {});
    benchmark::DoNotOptimize(ClientEditionPdf(figures, options).value());
  }
}
BENCHMARK(BM_ExportClientEdition)->Unit(benchmark::kMillisecond);

// The same with the fonts and words kept from the document before, as a
// batch's worker writes its clients after the first.
void BM_ExportClientEditionKept(benchmark::State& state) {
  const auto model = ReferenceLoan();
  const PdfOptions options{Paper::Letter, 0, true};
  // Built once, outside the loop: a writer made per iteration would start with nothing kept, and
  // this would measure a first document each time.
  PlanDocumentWriter writer;
  for (auto _ : state) {
    const PlanAnalysis analysis = AnalysePlan(*model, kChoices.investmentRate);
    benchmark::DoNotOptimize(
        writer(*model, kChoices, analysis, PdfLayout::Client, options, {}).value());
  }
}
BENCHMARK(BM_ExportClientEditionKept)->Unit(benchmark::kMillisecond);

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
