/*
 * Makes a PDF in memory: cairo hands its output to a callback that appends it to a string, and the
 * caller's function draws the pages in between. The order is fixed: metadata, drawing, context
 * released, surface finished, and only then are the bytes a whole document.
 */
#include "pdf/pdf_document.h"

#include <cairo-pdf.h>

#include <memory>

namespace prepay {
namespace {

struct CairoDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Cairo may deliver the document in many pieces, so each is added to the end of the string behind
// `closure`.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void SetMetadata(cairo_surface_t* surface, const PdfMetadata& metadata, const PdfOptions& options) {
  const std::string creator = std::string("prepay ") + PREPAY_VERSION;
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, metadata.title.c_str());
  if (metadata.author)
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, metadata.author->c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT, "Mortgage prepayment plan");
  if (metadata.keywords) {
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_KEYWORDS,
                                   metadata.keywords->c_str());
  }
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
  // Both dates get the same text; without fixed dates neither is set here.
  if (options.fixedDates) {
    const std::string date = PdfDate(options);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, date.c_str());
  }
}

}  // namespace

PageSize PaperSize(Paper paper) {
  // In points, 72 to the inch: 612 / 72 = 8.5 by 792 / 72 = 11 inches for any paper but A4.
  return paper == Paper::A4 ? PageSize{595.28, 841.89} : PageSize{612, 792};
}

Result<std::string> DrawPdf(const PdfOptions& options, const PdfMetadata& metadata,
                            const std::function<void(cairo_surface_t*, cairo_t*)>& draw) {
  const PageSize size = PaperSize(options.paper);
  // Declared before the surface so that it outlives it: after an early error return, destroying
  // the unfinished surface can still write here.
  std::string bytes;
  std::unique_ptr<cairo_surface_t, CairoDeleter> surface(
      cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, size.width, size.height));
  SetMetadata(surface.get(), metadata, options);
  {
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    draw(surface.get(), cr.get());
    // A context keeps its first error, so one check covers all the drawing.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
      return Error{cairo_status_to_string(cairo_status(cr.get()))};
  }
  // Finishing writes what cairo still holds, so its status is read afterwards.
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    return Error{cairo_status_to_string(cairo_surface_status(surface.get()))};
  return bytes;
}

}  // namespace prepay
