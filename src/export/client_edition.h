#pragma once

#include <string>

#include "export/client_edition_figures.h"
#include "export/pdf_export.h"

namespace prepay {

// The document for the home owner, laid out from its figures: cover, the
// plan at a glance, the explanation, charts, the annual and monthly tables
// and the amortization schedules, with bookmarks for each part. Throws
// std::runtime_error when cairo fails.
std::string ClientEditionPdf(const ClientEditionFigures& figures, const PdfOptions& options);

}  // namespace prepay
