#pragma once

#include <string>

#include "client_edition/client_edition_figures.h"
#include "export/pdf_export.h"
#include "machine/base/result.h"

namespace prepay {

// The document for the home owner, laid out from its figures: cover, the
// plan at a glance, the explanation, charts, the annual and monthly tables
// and the amortization schedules, with bookmarks for each part. The error is
// cairo's when the document cannot be made.
Result<std::string> ClientEditionPdf(const ClientEditionFigures& figures,
                                     const PdfOptions& options);

}  // namespace prepay
