// cairo's own floor for the client edition: each page's glyphs and paths,
// drawn once beforehand onto a recording of the page (text laid out by
// pango, words shaped, glyphs looked up, curves built), handed to cairo's
// PDF surface with no work of ours in between. BM_ExportClientEdition
// against this is what the layout adds.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <string>
#include <vector>

#include "client_edition/client_edition_layout.h"
#include "compute/plan_analysis.h"
#include "export/client_edition_figures.h"
#include "pdf/pdf_document.h"
#include "support/loan.h"

namespace prepay {
namespace {

cairo_status_t Discard(void* closure, const unsigned char*, unsigned int length) {
  *static_cast<std::size_t*>(closure) += length;
  return CAIRO_STATUS_SUCCESS;
}

struct RecordedPage {
  cairo_pattern_t* drawing;
  std::string bookmark;
};

// The reference loan's document, each page in a recording of its own.
std::vector<RecordedPage> RecordedEdition(const PageSize& size) {
  const auto model = testing::EnterLoan();
  const PlanChoices choices{8, SchedulePlans::Optional};
  const PdfOptions options{Paper::Letter, 0, true};
  const ClientEditionFigures figures = ClientEditionFiguresOf(
      *model, AnalysePlan(*model, choices.investmentRate), choices, PreparedDate(options), {});
  const cairo_rectangle_t bounds{0, 0, size.width, size.height};
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &bounds);
  cairo_t* cr = cairo_create(recording);
  std::vector<RecordedPage> pages;
  {
    edition::TypeCase types;
    edition::Typesetter set(cr, types);
    cairo_push_group(cr);
    edition::DrawPages(set, figures, edition::GeometryFor(size.width, size.height),
                       [&](int, const std::string& bookmark) {
                         pages.push_back({cairo_pop_group(cr), bookmark});
                         cairo_push_group(cr);
                       });
    cairo_pattern_destroy(cairo_pop_group(cr));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(recording);
  return pages;
}

void BM_ClientEditionCairoFloor(benchmark::State& state) {
  const PageSize size = PaperSize(Paper::Letter);
  const std::vector<RecordedPage> pages = RecordedEdition(size);
  std::size_t written = 0;
  for (auto _ : state) {
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(Discard, &written, size.width, size.height);
    cairo_t* cr = cairo_create(surface);
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (!pages[i].bookmark.empty()) {
        const std::string link = "page=" + std::to_string(i + 1);
        cairo_pdf_surface_add_outline(surface, CAIRO_PDF_OUTLINE_ROOT, pages[i].bookmark.c_str(),
                                      link.c_str(), static_cast<cairo_pdf_outline_flags_t>(0));
      }
      cairo_set_source(cr, pages[i].drawing);
      cairo_paint(cr);
      cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
  }
  benchmark::DoNotOptimize(written);
  state.counters["pages"] = static_cast<double>(pages.size());
  for (const RecordedPage& page : pages) cairo_pattern_destroy(page.drawing);
}
BENCHMARK(BM_ClientEditionCairoFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace prepay
