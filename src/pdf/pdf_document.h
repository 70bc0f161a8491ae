#pragma once

#include <cairo.h>

#include <functional>
#include <optional>
#include <string>

#include "machine/base/result.h"
#include "pdf/pdf_export.h"

namespace prepay {

struct PageSize {
  double width;
  double height;
};
PageSize PaperSize(Paper paper);

// What the document says of itself beside the program's own subject, creator
// and (when fixed) dates.
struct PdfMetadata {
  std::string title;
  std::optional<std::string> author;
  std::optional<std::string> keywords;
};

// A PDF document made in memory on the paper of `options`: `draw` draws its
// pages on one context, with the surface at hand for bookmarks. The error is
// cairo's when drawing or finishing fails.
Result<std::string> DrawPdf(const PdfOptions& options, const PdfMetadata& metadata,
                            const std::function<void(cairo_surface_t*, cairo_t*)>& draw);

}  // namespace prepay
