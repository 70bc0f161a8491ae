// cairo's own floor for the client's document: the same pages' glyphs and
// lines handed to cairo's PDF surface with no work of ours in between (text
// laid out and glyphs looked up beforehand, each graph's solid lines one
// polyline per curve). BM_ExportPdf against this is what the export adds.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <string>
#include <vector>

#include "export/plan_printout.h"
#include "machine/screen/cp437.h"
#include "pdf/pdf_export.h"
#include "support/loan.h"

namespace prepay {
namespace {

// A page made ready before timing starts, in points from the top left corner, so that the timed
// loop only hands coordinates to cairo.
struct FloorPage {
  std::vector<cairo_glyph_t> glyphs;
  // Graph pages: each polyline's points, and the dotted lines' segments.
  std::vector<std::vector<std::pair<double, double>>> polylines;
  // Points go in by twos, so entries 0 and 1 are one segment, 2 and 3 the next.
  std::vector<std::pair<double, double>> dotted;
};

// The caller owns the face returned. The pattern can go at once, since cairo keeps what it needs
// of it.
cairo_font_face_t* LoadFace() {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(kPdfFontFile));
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
  return face;
}

// Remembers the glyph index of each character, so cairo is asked once per distinct character. The
// font is borrowed and must outlive the table.
class GlyphTable {
 public:
  explicit GlyphTable(cairo_scaled_font_t* font) : font_(font) {}
  unsigned long operator()(char32_t ch) {
    if (auto known = index_.find(ch); known != index_.end())
      return known->second;
    std::string utf8;
    AppendUtf8(utf8, ch);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    // A null array makes cairo allocate one, which cairo_glyph_free releases. The position is 0, 0
    // because only the index is used.
    cairo_scaled_font_text_to_glyphs(font_, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                     &glyphs, &count, nullptr, nullptr, nullptr);
    // Anything but exactly one glyph is stored as index 0, the font's missing glyph.
    const unsigned long index = count == 1 ? glyphs[0].index : 0;
    cairo_glyph_free(glyphs);
    return index_[ch] = index;
  }

 private:
  cairo_scaled_font_t* font_;
  std::map<char32_t, unsigned long> index_;
};

// Places one glyph per code point, with y as the baseline and x moving by the same advance each
// time.
void AddLine(FloorPage& page, GlyphTable& glyph, const std::string& utf8, double x, double y,
             double advance) {
  for (std::size_t at = 0; at < utf8.size(); x += advance) {
    const auto lead = static_cast<unsigned char>(utf8[at++]);
    // The lead byte tells how many bytes follow and which of its own bits count. For E2 82 AC,
    // more is 2 and the mask 0x0F, leaving 2; the next bytes make it 0x82 and then 0x20AC.
    const int more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t ch = more == 0 ? lead : lead & (0x3F >> more);
    // The second condition stops a sequence cut short at the end of the string from reading past
    // it.
    for (int i = 0; i < more && at < utf8.size(); ++i)
      ch = (ch << 6) | (static_cast<unsigned char>(utf8[at++]) & 0x3F);
    page.glyphs.push_back({glyph(ch), x, y});
  }
}

// Joins segments into polylines as they come: ends maps the last point of each open polyline to
// its index.
FloorPage GraphPage(const DrawingRecord& record, GlyphTable& glyph) {
  FloorPage page;
  std::map<std::pair<double, double>, std::size_t> ends;
  for (const DrawingStep& step : record.steps()) {
    if (step.kind == DrawingStep::Kind::Character) {
      // A character cell is 6.4 by 12.8 points, eight drawing units of 0.8 by 1.6 each way, so
      // text and lines share one scale. Column 1 starts at x 54. The advance is 0 because the
      // string holds one character.
      AddLine(page, glyph, Cp437ToUtf8(std::string(1, static_cast<char>(step.code))),
              54 + 8 * 0.8 * (step.column - 1), 200 + 8 * 1.6 * step.row, 0);
      continue;
    }
    const std::pair<double, double> from{54 + 0.8 * step.x1, 200 + 1.6 * step.y1};
    const std::pair<double, double> to{54 + 0.8 * step.x2, 200 + 1.6 * step.y2};
    if (from == to)
      continue;
    if (step.style != 0xFFFF) {
      page.dotted.push_back(from);
      page.dotted.push_back(to);
      continue;
    }
    // A segment that starts where a polyline ends extends it. After (0,0)-(10,0), the segment
    // (10,0)-(10,5) finds polyline 0, adds a third point and moves its end to (10,5). Exact
    // comparison of doubles works because equal step coordinates go through the same arithmetic.
    if (auto end = ends.find(from); end != ends.end()) {
      const std::size_t line = end->second;
      ends.erase(end);
      page.polylines[line].push_back(to);
      ends[to] = line;
    } else {
      page.polylines.push_back({from, to});
      ends[to] = page.polylines.size() - 1;
    }
  }
  return page;
}

// Counts the bytes and drops them, which keeps file writing out of the time.
cairo_status_t Discard(void* closure, const unsigned char*, unsigned int length) {
  *static_cast<std::size_t*>(closure) += length;
  return CAIRO_STATUS_SUCCESS;
}

void BM_PdfCairoFloor(benchmark::State& state) {
  const auto model = testing::EnterLoan();
  const PlanChoices choices{8, SchedulePlans::Optional};
  cairo_font_face_t* face = LoadFace();
  cairo_font_options_t* options = cairo_font_options_create();
  // With hinting off, the advance measured below is not rounded to whole units.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_matrix_t size;
  cairo_matrix_init_scale(&size, 8, 8);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
  GlyphTable glyph(font);
  // Glyphs at the font's own advance, as the export sets them: any other
  // spacing costs the PDF surface a position for every glyph.
  cairo_text_extents_t m;
  // One letter's advance serves for all the text, which relies on a font with a single character
  // width.
  cairo_scaled_font_text_extents(font, "M", &m);
  const double advance = m.x_advance;

  // The pages in the export's order, each with its footer.
  std::vector<FloorPage> pages;
  auto addText = [&](const std::vector<std::string>& lines) {
    FloorPage page;
    for (std::size_t i = 0; i < lines.size(); ++i)
      AddLine(page, glyph, lines[i], 54, 40 + 10.4 * (static_cast<double>(i) + 0.8), advance);
    pages.push_back(std::move(page));
  };
  addText(CoverSheetLines(*model));
  const std::vector<PrintedReport> reports = PrintReports(*model, choices, PrinterCharset::Utf8);
  const DrawingRecord equity = RecordGraph(*model, PlanGraph::HomeEquity);
  const DrawingRecord interest = RecordGraph(*model, PlanGraph::InterestPayments);
  // The equity graph goes in before the second report and the interest graph before the fourth.
  for (std::size_t i = 0; i < reports.size(); ++i) {
    if (i == 1)
      pages.push_back(GraphPage(equity, glyph));
    if (i == 3)
      pages.push_back(GraphPage(interest, glyph));
    for (const std::vector<std::string>& lines : PrinterPages(reports[i].bytes)) addText(lines);
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    AddLine(pages[i], glyph, "Pat Homeowner", 54, 764, advance);
    AddLine(pages[i], glyph, "Prepared November 14, 2023", 250, 764, advance);
    AddLine(pages[i], glyph, "page " + std::to_string(i + 1) + " of 20", 500, 764, advance);
  }

  std::size_t written = 0;
  // Creating and finishing the surface are timed too, since a document written pays for both.
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Discard, &written, 612, 792);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, face);
    cairo_set_font_options(cr, options);
    cairo_set_font_size(cr, 8);
    cairo_set_line_width(cr, 0.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    for (const FloorPage& page : pages) {
      cairo_show_glyphs(cr, page.glyphs.data(), static_cast<int>(page.glyphs.size()));
      if (!page.polylines.empty()) {
        for (const auto& polyline : page.polylines) {
          cairo_move_to(cr, polyline.front().first, polyline.front().second);
          for (std::size_t i = 1; i < polyline.size(); ++i)
            cairo_line_to(cr, polyline[i].first, polyline[i].second);
        }
        cairo_stroke(cr);
        const double dash[] = {0.8, 0.8};
        cairo_set_dash(cr, dash, 2, 0);
        // Square caps would lengthen each 0.8 dash by 0.4 at both ends and close the 0.8 gaps, so
        // the dotted lines need butt caps.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        for (std::size_t i = 0; i + 1 < page.dotted.size(); i += 2) {
          cairo_move_to(cr, page.dotted[i].first, page.dotted[i].second);
          cairo_line_to(cr, page.dotted[i + 1].first, page.dotted[i + 1].second);
        }
        cairo_stroke(cr);
        // Dash and cap outlast the page, so without this the next graph's solid lines would come
        // out dotted.
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
      }
      cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the document through Discard, so written must still be
    // alive here.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
  }
  benchmark::DoNotOptimize(written);
  state.counters["pages"] = static_cast<double>(pages.size());
  cairo_scaled_font_destroy(font);
  cairo_font_options_destroy(options);
  cairo_font_face_destroy(face);
}
BENCHMARK(BM_PdfCairoFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace prepay
