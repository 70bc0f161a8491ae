/*
 * Builds the home owner's PDF and chooses between it and the printer's layout. PlanDocument makes
 * that choice: a printout goes to PlanPdf, while the other layout is turned into figures for
 * ClientEditionPdf, which draws through DrawPdf and has DrawPages set the pages. DrawPages calls
 * back after a page is set, and the callback adds its bookmark and ends the cairo page. The type
 * case is passed down the whole path: a single document makes its own, while PlanDocumentWriter
 * holds one between calls.
 */
#include "client_edition/client_edition.h"

#include <cairo-pdf.h>

#include "client_edition/client_edition_layout.h"
#include "compute/plan_analysis.h"
#include "pdf/pdf_document.h"

namespace prepay {
namespace {

using edition::PageGeometry;
using edition::Typesetter;

// The running head and foot of every page but the cover.
void DrawFrame(Typesetter& set, const ClientEditionFigures& f, const PageGeometry& page, int number,
               int count) {
  edition::TextStyle small{7.5};
  small.red = small.green = small.blue = 0.40;
  set.Line(f.client, small, page.margin, page.headerBaseline, edition::Align::Left);
  set.Line("Personal Optional Payment Plan", small, page.right(), page.headerBaseline,
           edition::Align::Right);
  // Cairo's y grows downwards, so the rule lies 6 points below the head's baseline, and the next
  // one 12 points above the foot's.
  edition::HorizontalRule(set.cr(), page.margin, page.right(), page.headerBaseline + 6, 0.5,
                          edition::kRule);
  edition::HorizontalRule(set.cr(), page.margin, page.right(), page.footerBaseline - 12, 0.5,
                          edition::kRule);
  std::string prepared = "Prepared " + f.prepared;
  // The firm goes before the adviser's own name; with neither, the line ends after the date.
  if (f.adviser.firm)
    prepared += " by " + *f.adviser.firm;
  else if (f.adviser.adviser)
    prepared += " by " + *f.adviser.adviser;
  set.Line(prepared, small, page.margin, page.footerBaseline, edition::Align::Left);
  set.Line("Page " + std::to_string(number) + " of " + std::to_string(count), small, page.right(),
           page.footerBaseline, edition::Align::Right);
}

}  // namespace

namespace edition {

// Gathers the pages of all parts before drawing the first, because the foot of page 2 already
// prints the total. The page functions take `f` by reference, so it must outlive the drawing.
void DrawPages(Typesetter& set, const ClientEditionFigures& f, const PageGeometry& page,
               const PageFinished& finished) {
  std::vector<EditionPage> pages;
  const auto add = [&pages](std::vector<EditionPage> part) {
    for (EditionPage& p : part) pages.push_back(std::move(p));
  };
  // The order of these calls is the order of the parts in the document, and the page numbers
  // follow from it.
  add(CoverPages(f, page));
  add(GlancePages(f, page));
  add(ExplanationPages(f, page, set));
  add(StrategyPages(f, page));
  add(ChartPages(f, page));
  add(AnnualTablePages(f, page));
  add(MonthTablePages(f, page));
  add(SchedulePages(f, page));
  add(ClosingPages(f, page));

  const int count = static_cast<int>(pages.size());
  for (int number = 1; number <= count; ++number) {
    const EditionPage& p = pages[static_cast<std::size_t>(number - 1)];
    p.draw(set);
    // The cover has no frame but is counted, so the page after it reads "Page 2 of" the full
    // total.
    if (number > 1)
      DrawFrame(set, f, page, number, count);
    set.FinishPage();
    // Comes after the frame, because the callback may end the page: what is drawn later would land
    // on the next one.
    finished(number, p.bookmark);
  }
}

}  // namespace edition

Result<std::string> ClientEditionPdf(const ClientEditionFigures& f, const PdfOptions& options) {
  edition::TypeCase types;
  return ClientEditionPdf(f, options, types);
}

// `types` belongs to the caller and outlasts the Typesetter made here, which lives only while
// DrawPdf runs the drawing function.
Result<std::string> ClientEditionPdf(const ClientEditionFigures& f, const PdfOptions& options,
                                     edition::TypeCase& types) {
  const PageSize size = PaperSize(options.paper);
  const PageGeometry page = edition::GeometryFor(size.width, size.height);
  PdfMetadata metadata{"Personal Optional Payment Plan for " + f.client, std::nullopt,
                       "mortgage, prepayment, amortization, optional payment plan"};
  if (f.adviser.adviser || f.adviser.firm)
    metadata.author = f.adviser.adviser.value_or(*f.adviser.firm);
  return DrawPdf(options, metadata, [&](cairo_surface_t* surface, cairo_t* cr) {
    Typesetter set(cr, types);
    edition::DrawPages(set, f, page, [&](int number, const std::string& bookmark) {
      if (!bookmark.empty()) {
        // Cairo finds an outline's target by its page number, counted from 1. That agrees with
        // `number` because cairo_show_page runs once for a page, just below.
        const std::string link = "page=" + std::to_string(number);
        cairo_pdf_surface_add_outline(surface, CAIRO_PDF_OUTLINE_ROOT, bookmark.c_str(),
                                      link.c_str(), static_cast<cairo_pdf_outline_flags_t>(0));
      }
      cairo_show_page(cr);
    });
  });
}

namespace {

Result<std::string> PlanDocument(const LoanPlan& loan, const PlanChoices& choices,
                                 const PlanAnalysis& analysis, PdfLayout layout,
                                 const PdfOptions& options, const AdviserDetails& adviser,
                                 std::unique_ptr<edition::TypeCase>& types) {
  // Returns before `types` is touched, so a caller that asks for printouts alone never makes a
  // type case.
  if (layout == PdfLayout::Printout)
    return PlanPdf(loan, choices, analysis, options);
  if (!types)
    types = std::make_unique<edition::TypeCase>();
  return ClientEditionPdf(
      ClientEditionFiguresOf(loan, analysis, choices, PreparedDate(options), adviser), options,
      *types);
}

}  // namespace

Result<std::string> PlanDocumentPdf(const LoanPlan& loan, const PlanChoices& choices,
                                    const PlanAnalysis& analysis, PdfLayout layout,
                                    const PdfOptions& options, const AdviserDetails& adviser) {
  // Starts empty and is dropped on return, so a type case made here serves this one document.
  std::unique_ptr<edition::TypeCase> types;
  return PlanDocument(loan, choices, analysis, layout, options, adviser, types);
}

// Defined here and not in the header, where TypeCase is only declared: unique_ptr needs the
// complete type to destroy it.
PlanDocumentWriter::PlanDocumentWriter() = default;
PlanDocumentWriter::~PlanDocumentWriter() = default;

Result<std::string> PlanDocumentWriter::operator()(const LoanPlan& loan, const PlanChoices& choices,
                                                   const PlanAnalysis& analysis, PdfLayout layout,
                                                   const PdfOptions& options,
                                                   const AdviserDetails& adviser) {
  return PlanDocument(loan, choices, analysis, layout, options, adviser, types_);
}

}  // namespace prepay
