#include "pdf/pdf_export.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <variant>

#include "machine/screen/cp437.h"
#include "machine/screen/screen.h"
#include "pdf/pdf_document.h"

namespace prepay {
namespace {

constexpr int kPrinterPageLines = 66;
constexpr double kMargin = 54;       // points, left and right
constexpr double kTopMargin = 40;    // above the first printer line
constexpr double kFooterSpace = 56;  // below the last printer line
constexpr double kLargestFontSize = 9.5;
constexpr double kFooterFontSize = 7.5;
constexpr double kCaptionFontSize = 14;
// The picture's proportions: 640 x 200 pixels shown twice as tall.
constexpr double kGraphWidth = 640;
constexpr double kGraphHeight = 400;
constexpr double kPixelHeight = kGraphHeight / kCanvasHeight;

struct TextPage {
  std::vector<std::string> lines;
  int firstLine = 0;  // printer line on which the first line stands
};
using Page = std::variant<TextPage, const DrawingRecord*>;

struct CairoDeleter {
  void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};

std::size_t CodePoints(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The words of a picture's top row of text cells, as they are left at the end.
std::string FirstRowText(const DrawingRecord& drawing) {
  std::string cp437(kScreenColumns, ' ');
  for (const DrawingStep& step : drawing.steps()) {
    if (step.kind == DrawingStep::Kind::Character && step.row == 1 && step.column >= 1 &&
        step.column <= kScreenColumns)
      cp437[static_cast<std::size_t>(step.column - 1)] = static_cast<char>(step.code);
  }
  // Rules drawn with dashes beside the title are left to the picture.
  std::istringstream in(cp437);
  std::string words;
  for (std::string word; in >> word;) {
    if (word.find_first_not_of('-') != std::string::npos)
      words += (words.empty() ? "" : " ") + word;
  }
  return Cp437ToUtf8(words);
}

// The code point that starts at byte `at` of valid UTF-8; `at` moves past it.
char32_t NextCodePoint(const std::string& utf8, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(utf8[at++]);
  const int more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  char32_t ch = more == 0 ? lead : lead & (0x3F >> more);
  for (int i = 0; i < more && at < utf8.size(); ++i)
    ch = (ch << 6) | (static_cast<unsigned char>(utf8[at++]) & 0x3F);
  return ch;
}

Result<std::unique_ptr<cairo_font_face_t, CairoDeleter>> LoadFont() {
  if (!std::filesystem::exists(kPdfFontFile))
    return Error{std::string("font missing: ") + kPdfFontFile};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(kPdfFontFile));
  FcPatternAddInteger(pattern, FC_INDEX, 0);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
  std::unique_ptr<cairo_font_face_t, CairoDeleter> font(face);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS)
    return Error{std::string("font cannot be used: ") + kPdfFontFile};
  return font;
}

// Draws the document page by page on one cairo context.
class PdfWriter {
 public:
  PdfWriter(cairo_t* cr, cairo_font_face_t* font, double width, double height, int widestLine)
      : cr_(cr), width_(width), height_(height) {
    cairo_set_font_face(cr_, font);
    cairo_font_options_t* fontOptions = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr_, fontOptions);
    cairo_font_options_destroy(fontOptions);
    cairo_set_font_size(cr_, 1);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, "M", &extents);
    advancePerPoint_ = extents.x_advance;
    // Every line whole: the widest line fits between the margins.
    fontSize_ = std::min(kLargestFontSize,
                         (width_ - 2 * kMargin) / (std::max(widestLine, 80) * advancePerPoint_));
    lineHeight_ = (height_ - kTopMargin - kFooterSpace) / kPrinterPageLines;
  }

  // A page's lines as one run of glyphs: cairo's PDF surface pays for every
  // call and every text-to-glyph conversion, and a monospace page needs
  // neither, each character standing in its own column.
  void Text(const TextPage& page) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_font_size(cr_, fontSize_);
    const double advance = advancePerPoint_ * fontSize_;
    std::vector<cairo_glyph_t> glyphs;
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
      const double baseline =
          kTopMargin + (static_cast<double>(page.firstLine + i) + 0.8) * lineHeight_;
      const std::string& line = page.lines[i];
      int column = 0;
      for (std::size_t at = 0; at < line.size(); ++column) {
        const char32_t ch = NextCodePoint(line, at);
        glyphs.push_back({GlyphIndex(ch), kMargin + column * advance, baseline});
      }
    }
    if (!glyphs.empty())
      cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
  }

  void Graph(const DrawingRecord& drawing) {
    // The picture across the text area, centred in its height below a
    // caption: the graph's own title, its first row of text.
    const double scale = (width_ - 2 * kMargin) / kGraphWidth;
    const std::string caption = FirstRowText(drawing);
    const double captionHeight = caption.empty() ? 0 : 3 * kCaptionFontSize;
    const double areaHeight = height_ - kTopMargin - kFooterSpace;
    const double top =
        kTopMargin + (areaHeight - captionHeight - kGraphHeight * scale) / 2 + captionHeight;
    if (!caption.empty()) {
      cairo_set_source_rgb(cr_, 0, 0, 0);
      cairo_set_font_size(cr_, kCaptionFontSize);
      const double captionWidth =
          static_cast<double>(CodePoints(caption)) * advancePerPoint_ * kCaptionFontSize;
      cairo_move_to(cr_, (width_ - captionWidth) / 2, top - 1.5 * kCaptionFontSize);
      cairo_show_text(cr_, caption.c_str());
    }
    cairo_save(cr_);
    cairo_translate(cr_, kMargin, top);
    cairo_scale(cr_, scale, scale);
    cairo_rectangle(cr_, 0, 0, kGraphWidth, kGraphHeight);
    cairo_clip(cr_);
    const std::vector<DrawingStep>& steps = drawing.steps();
    for (std::size_t i = 0; i < steps.size();) {
      const DrawingStep::Kind kind = steps[i].kind;
      // A run of lines, or of characters written one after another along a row.
      std::size_t end = i + 1;
      while (end < steps.size() && steps[end].kind == kind &&
             (kind == DrawingStep::Kind::Line ||
              (steps[end].row == steps[i].row && steps[end].column == steps[end - 1].column + 1))) {
        ++end;
      }
      const auto first = steps.begin() + static_cast<std::ptrdiff_t>(i);
      const auto last = steps.begin() + static_cast<std::ptrdiff_t>(end);
      if (kind == DrawingStep::Kind::Line) {
        Lines(first, last);
      } else {
        Label(first, last);
      }
      i = end;
    }
    cairo_restore(cr_);
  }

  void Footer(const std::string& client, const std::string& prepared, int number, int count) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_font_size(cr_, kFooterFontSize);
    const double baseline = height_ - kFooterSpace / 2;
    const std::string left = client;
    const std::string middle = "Prepared " + prepared;
    const std::string right = "page " + std::to_string(number) + " of " + std::to_string(count);
    const double advance = advancePerPoint_ * kFooterFontSize;
    cairo_move_to(cr_, kMargin, baseline);
    cairo_show_text(cr_, left.c_str());
    cairo_move_to(cr_, (width_ - static_cast<double>(CodePoints(middle)) * advance) / 2, baseline);
    cairo_show_text(cr_, middle.c_str());
    cairo_move_to(cr_, width_ - kMargin - static_cast<double>(CodePoints(right)) * advance,
                  baseline);
    cairo_show_text(cr_, right.c_str());
  }

 private:
  struct Segment {
    double x1, y1, x2, y2;
  };

  // Leaves out every segment drawn before, keeping the order; `eitherWay`
  // when a segment drawn backwards is the same line.
  static void DropRepeats(std::vector<Segment>& segments, bool eitherWay) {
    std::set<std::array<double, 4>> seen;
    std::erase_if(segments, [&](const Segment& s) {
      std::array<double, 4> key{s.x1, s.y1, s.x2, s.y2};
      if (eitherWay && std::pair(s.x2, s.y2) < std::pair(s.x1, s.y1))
        key = {s.x2, s.y2, s.x1, s.y1};
      return !seen.insert(key).second;
    });
  }

  // Solid lines that continue one another are chained, in whatever order they
  // were drawn (the graphs draw their curves side by side, a step of each in
  // turn), and each chain is one polyline as far as its corners allow: the
  // PDF pays for every point and every line end.
  void StrokePolylines(std::vector<Segment>& segments) {
    DropRepeats(segments, true);
    using Point = std::pair<double, double>;
    std::vector<std::vector<Point>> polylines;
    // The open end of each polyline, by where it stands.
    std::map<Point, std::size_t> ends;
    for (const Segment& s : segments) {
      const Point from{s.x1, s.y1};
      const Point to{s.x2, s.y2};
      auto end = ends.find(from);
      Point next = to;
      if (end == ends.end()) {
        end = ends.find(to);
        next = from;
      }
      if (end == ends.end()) {
        polylines.push_back({from, to});
        ends[to] = polylines.size() - 1;
        continue;
      }
      const std::size_t line = end->second;
      ends.erase(end);
      polylines[line].push_back(next);
      ends[next] = line;
    }
    for (const std::vector<Point>& polyline : polylines) {
      cairo_move_to(cr_, polyline.front().first, polyline.front().second);
      for (std::size_t i = 1; i < polyline.size(); ++i) {
        if (i >= 2 && !JoinLooksLikeCaps(polyline[i - 2], polyline[i - 1], polyline[i]))
          cairo_move_to(cr_, polyline[i - 1].first, polyline[i - 1].second);
        cairo_line_to(cr_, polyline[i].first, polyline[i].second);
      }
    }
    cairo_stroke(cr_);
  }

  // Whether the corner a-b-c drawn as a joint covers what the two lines'
  // square ends cover: straight on, or a right angle (the mitre fills the
  // same square). Any other corner is two lines meeting, as drawn.
  static bool JoinLooksLikeCaps(std::pair<double, double> a, std::pair<double, double> b,
                                std::pair<double, double> c) {
    const double x1 = b.first - a.first;
    const double y1 = b.second - a.second;
    const double x2 = c.first - b.first;
    const double y2 = c.second - b.second;
    const double dot = x1 * x2 + y1 * y2;
    const double cross = x1 * y2 - y1 * x2;
    return dot == 0 || (cross == 0 && dot > 0);
  }

  // Lines in canvas pixels, drawn in a space one pixel wide and two units
  // tall so that the pen has the pixel's shape. Black over black looks the
  // same in any order, so a run of lines between labels is a few paths, not
  // one per line: every stroke costs the PDF surface a pass of its own.
  void Lines(std::vector<DrawingStep>::const_iterator first,
             std::vector<DrawingStep>::const_iterator last) {
    std::vector<Segment> solid;
    std::vector<Segment> dots;
    // Dotted lines by dash pattern, which follows each line's slope.
    std::vector<std::pair<std::vector<double>, std::vector<Segment>>> dashed;
    for (auto step = first; step != last; ++step) {
      const double x1 = static_cast<double>(step->x1) + 0.5;
      const double y1 = static_cast<double>(step->y1) + 0.5;
      const double x2 = static_cast<double>(step->x2) + 0.5;
      const double y2 = static_cast<double>(step->y2) + 0.5;
      const double steps = static_cast<double>(
          std::max(std::abs(step->x2 - step->x1), std::abs(step->y2 - step->y1)));
      if (steps == 0) {
        if ((step->style & 0x8000) != 0)
          dots.push_back({x1, y1, x2, y2});
        continue;
      }
      if (step->style == 0xFFFF) {
        solid.push_back({x1, y1, x2, y2});
        continue;
      }
      // The style's runs of set and unset bits as dashes, one pixel step a
      // bit, each dash centred on its pixels.
      const double length = std::hypot(x2 - x1, y2 - y1);
      const double stepLength = length / steps;
      std::vector<double> dashes;
      bool on = true;
      double run = 0;
      for (int bit = 15; bit >= 0; --bit) {
        if ((((step->style >> bit) & 1) != 0) != on) {
          dashes.push_back(run);
          run = 0;
          on = !on;
        }
        run += stepLength;
      }
      dashes.push_back(run);
      if (dashes.size() % 2 != 0)
        dashes.push_back(0);
      const double ux = (x2 - x1) / length * stepLength / 2;
      const double uy = (y2 - y1) / length * stepLength / 2;
      auto group = std::find_if(dashed.begin(), dashed.end(),
                                [&](const auto& g) { return g.first == dashes; });
      if (group == dashed.end())
        group = dashed.insert(dashed.end(), {std::move(dashes), {}});
      group->second.push_back({x1 - ux, y1 - uy, x2 + ux, y2 + uy});
    }

    cairo_save(cr_);
    cairo_scale(cr_, 1, kPixelHeight);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_line_width(cr_, 1);
    for (const Segment& dot : dots) cairo_rectangle(cr_, dot.x1 - 0.5, dot.y1 - 0.5, 1, 1);
    if (!dots.empty())
      cairo_fill(cr_);
    if (!solid.empty()) {
      cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
      cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
      StrokePolylines(solid);
    }
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    for (auto& [dashes, segments] : dashed) {
      cairo_set_dash(cr_, dashes.data(), static_cast<int>(dashes.size()), 0);
      // A dotted line's pattern starts at its own first pixel, so each stays
      // a path of its own; only one drawn twice is left out.
      DropRepeats(segments, false);
      for (const Segment& s : segments) {
        cairo_move_to(cr_, s.x1, s.y1);
        cairo_line_to(cr_, s.x2, s.y2);
      }
      cairo_stroke(cr_);
    }
    cairo_restore(cr_);
  }

  // Characters replace their whole cells: white first, over any line there.
  void Label(std::vector<DrawingStep>::const_iterator first,
             std::vector<DrawingStep>::const_iterator last) {
    const double cellWidth = 8;
    const double cellHeight = 8 * kPixelHeight;
    const double left = cellWidth * (first->column - 1);
    const double top = cellHeight * (first->row - 1);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_rectangle(cr_, left, top, cellWidth * static_cast<double>(last - first), cellHeight);
    cairo_fill(cr_);
    std::string text;
    for (auto step = first; step != last; ++step) AppendUtf8(text, Cp437ToUnicode(step->code));
    if (text.find_first_not_of(' ') == std::string::npos)
      return;
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_font_size(cr_, cellWidth / advancePerPoint_);
    cairo_font_extents_t font;
    cairo_font_extents(cr_, &font);
    cairo_move_to(cr_, left, top + (cellHeight + font.ascent - font.descent) / 2);
    cairo_show_text(cr_, text.c_str());
  }

  // The font's glyph for a character, looked up once per document.
  unsigned long GlyphIndex(char32_t ch) {
    if (const auto known = glyphIndex_.find(ch); known != glyphIndex_.end())
      return known->second;
    std::string utf8;
    AppendUtf8(utf8, ch);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    unsigned long index = 0;
    if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr_), 0, 0, utf8.data(),
                                         static_cast<int>(utf8.size()), &glyphs, &count, nullptr,
                                         nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1)
      index = glyphs[0].index;
    cairo_glyph_free(glyphs);
    glyphIndex_.emplace(ch, index);
    return index;
  }

  cairo_t* cr_;
  std::unordered_map<char32_t, unsigned long> glyphIndex_;
  double width_;
  double height_;
  double advancePerPoint_ = 0.6;
  double fontSize_ = kLargestFontSize;
  double lineHeight_ = 10;
};

void AddPrinterPages(std::vector<Page>& pages, const std::string& bytes) {
  for (std::vector<std::string>& lines : PrinterPages(bytes))
    pages.emplace_back(TextPage{std::move(lines)});
}

}  // namespace

std::vector<std::vector<std::string>> PrinterPages(const std::string& bytes) {
  std::vector<std::vector<std::string>> pages(1);
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos)
      end = bytes.size();
    const std::string line = bytes.substr(start, end - start);
    start = end + 2;
    if (line == "\f") {
      pages.emplace_back();
      continue;
    }
    if (pages.back().size() == kPrinterPageLines)
      pages.emplace_back();
    pages.back().push_back(line);
  }
  if (pages.back().empty())
    pages.pop_back();
  return pages;
}

Result<std::string> PlanPdf(const LoanPlan& loan, const PlanChoices& choices,
                            const PlanAnalysis& analysis, const PdfOptions& options) {
  const std::vector<PrintedReport> reports =
      PrintReports(loan, choices, analysis, PrinterCharset::Utf8);
  const DrawingRecord homeEquity = RecordGraph(loan, PlanGraph::HomeEquity);
  const DrawingRecord interest = RecordGraph(loan, PlanGraph::InterestPayments);

  // Menu order: the title page, then the explanation (report 2), the graph of
  // choice 3, the tables of 4 and 5, the graph of 6, then 7, 8 and 9.
  std::vector<Page> pages;
  pages.emplace_back(TextPage{CoverSheetLines(loan), 6});
  for (std::size_t i = 0; i < reports.size(); ++i) {
    if (i == 1)
      pages.emplace_back(&homeEquity);
    if (i == 3)
      pages.emplace_back(&interest);
    AddPrinterPages(pages, reports[i].bytes);
  }

  int widest = 0;
  for (const Page& page : pages) {
    if (const TextPage* text = std::get_if<TextPage>(&page)) {
      for (const std::string& line : text->lines)
        widest = std::max(widest, static_cast<int>(CodePoints(line)));
    }
  }

  const PageSize size = PaperSize(options.paper);
  const std::string client = loan.terms.clientName;
  const Result<std::unique_ptr<cairo_font_face_t, CairoDeleter>> font = LoadFont();
  if (!font)
    return font.error();
  return DrawPdf(options, {"Personal Optional Payment Plan for " + client, {}, {}},
                 [&](cairo_surface_t*, cairo_t* cr) {
                   PdfWriter writer(cr, font->get(), size.width, size.height, widest);
                   const std::string prepared = PreparedDate(options);
                   const int count = static_cast<int>(pages.size());
                   for (int number = 1; number <= count; ++number) {
                     const Page& page = pages[static_cast<std::size_t>(number - 1)];
                     if (const TextPage* text = std::get_if<TextPage>(&page)) {
                       writer.Text(*text);
                     } else {
                       writer.Graph(*std::get<const DrawingRecord*>(page));
                     }
                     writer.Footer(client, prepared, number, count);
                     cairo_show_page(cr);
                   }
                 });
}

Result<std::string> PlanPdf(const LoanPlan& loan, const PlanChoices& choices,
                            const PdfOptions& options) {
  return PlanPdf(loan, choices, AnalysePlan(loan, choices.investmentRate), options);
}

}  // namespace prepay
