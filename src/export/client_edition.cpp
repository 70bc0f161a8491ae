/*
 * Builds a complete PDF in memory and returns its bytes as a string. The parts of the document are
 * first gathered as a list of pages that can draw themselves, because the page total must be known
 * before the first footer is written. Each page is then drawn, framed, bookmarked and emitted in
 * turn on one cairo context. Cairo sends its output through a callback that appends to the string,
 * and the surface must be finished before that string is complete.
 */
#include "export/client_edition.h"

#include <cairo-pdf.h>

#include <memory>
#include <stdexcept>

#include "export/client_edition_layout.h"

namespace prepay {
namespace {

using edition::EditionPage;
using edition::PageGeometry;
using edition::Typesetter;

// One deleter serves both cairo handles; the pointer type picks the overload.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Cairo may call this many times, so it appends. The closure is the string whose address was given
// when the surface was created.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void SetMetadata(cairo_surface_t* surface, const ClientEditionFigures& f,
                 const PdfOptions& options) {
  const std::string title = "Personal Optional Payment Plan for " + f.client;
  const std::string creator = std::string("prepay ") + PREPAY_VERSION;
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  if (f.adviser.adviser || f.adviser.firm) {
    const std::string author = f.adviser.adviser.value_or(*f.adviser.firm);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, author.c_str());
  }
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT, "Mortgage prepayment plan");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_KEYWORDS,
                                 "mortgage, prepayment, amortization, optional payment plan");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
  // Without fixed dates cairo stamps the file with a time of its own, so two runs on the same
  // input could differ in their bytes.
  if (options.fixedDates) {
    const std::string date = PdfDate(options);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, date.c_str());
  }
}

// The running head and foot of every page but the cover.
void DrawFrame(Typesetter& set, const ClientEditionFigures& f, const PageGeometry& page, int number,
               int count) {
  edition::TextStyle small{7.5};
  small.red = small.green = small.blue = 0.40;
  set.Line(f.client, small, page.margin, page.headerBaseline, edition::Align::Left);
  set.Line("Personal Optional Payment Plan", small, page.right(), page.headerBaseline,
           edition::Align::Right);
  edition::HorizontalRule(set.cr(), page.margin, page.right(), page.headerBaseline + 6, 0.5,
                          edition::kRule);
  edition::HorizontalRule(set.cr(), page.margin, page.right(), page.footerBaseline - 12, 0.5,
                          edition::kRule);
  // The firm is named in preference to the adviser; with neither, the line ends after the date.
  std::string prepared = "Prepared " + f.prepared;
  if (f.adviser.firm)
    prepared += " by " + *f.adviser.firm;
  else if (f.adviser.adviser)
    prepared += " by " + *f.adviser.adviser;
  set.Line(prepared, small, page.margin, page.footerBaseline, edition::Align::Left);
  set.Line("Page " + std::to_string(number) + " of " + std::to_string(count), small, page.right(),
           page.footerBaseline, edition::Align::Right);
}

}  // namespace

std::string ClientEditionPdf(const ClientEditionFigures& f, const PdfOptions& options) {
  const bool a4 = options.paper == Paper::A4;
  // Sizes are in points, 72 to the inch: 612 by 792 is 8.5 by 11 inches. Any paper other than A4
  // gets that size.
  const PageGeometry page = edition::GeometryFor(a4 ? 595.28 : 612, a4 ? 841.89 : 792);
  // Declared before the surface so that it is destroyed after it; the surface holds its address
  // and may write to it until finished.
  std::string bytes;
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, page.width, page.height));
  SetMetadata(surface.get(), f, options);
  {
    // The inner scope releases the drawing context before the surface is finished.
    std::unique_ptr<cairo_t, SurfaceDeleter> cr(cairo_create(surface.get()));
    Typesetter set(cr.get());
    std::vector<EditionPage> pages;
    const auto add = [&pages](std::vector<EditionPage> part) {
      for (EditionPage& p : part) pages.push_back(std::move(p));
    };
    // The order of these calls is the order of the pages and of the bookmarks. The cover must stay
    // first, since the loop below leaves the frame off page 1.
    add(edition::CoverPages(f, page));
    add(edition::GlancePages(f, page));
    add(edition::ExplanationPages(f, page, set));
    add(edition::ChartPages(f, page));
    add(edition::AnnualTablePages(f, page));
    add(edition::MonthTablePages(f, page));
    add(edition::SchedulePages(f, page));

    const int count = static_cast<int>(pages.size());
    for (int number = 1; number <= count; ++number) {
      const EditionPage& p = pages[static_cast<std::size_t>(number - 1)];
      p.draw(set);
      if (number > 1)
        DrawFrame(set, f, page, number, count);
      if (!p.bookmark.empty()) {
        // Cairo's link attributes count pages from 1, as this loop does, so the third page is
        // "page=3".
        const std::string link = "page=" + std::to_string(number);
        cairo_pdf_surface_add_outline(surface.get(), CAIRO_PDF_OUTLINE_ROOT, p.bookmark.c_str(),
                                      link.c_str(), static_cast<cairo_pdf_outline_flags_t>(0));
      }
      set.FinishPage();
      // Emits the page and starts a blank one, so everything belonging to this page must be drawn
      // before it.
      cairo_show_page(cr.get());
    }
    // A cairo context keeps its first error and ignores later drawing, so one check after the loop
    // covers every page.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error(cairo_status_to_string(cairo_status(cr.get())));
  }
  // Finishing writes out what cairo still holds, including the end of the PDF. The status is read
  // afterwards so that a failure in this last step is caught too.
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(cairo_status_to_string(cairo_surface_status(surface.get())));
  return bytes;
}

}  // namespace prepay
