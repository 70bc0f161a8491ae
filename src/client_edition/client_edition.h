#pragma once

#include <string>

#include "export/client_edition_figures.h"
#include "machine/base/result.h"
#include "pdf/pdf_export.h"

namespace prepay {

// The document for the home owner, laid out from its figures: cover, the
// plan at a glance, the explanation, charts, the annual and monthly tables
// and the amortization schedules, with bookmarks for each part. The error is
// cairo's when the document cannot be made.
Result<std::string> ClientEditionPdf(const ClientEditionFigures& figures,
                                     const PdfOptions& options);

// A client's PDF in the layout asked for: this document, or the printer's
// pages (PlanPdf).
Result<std::string> PlanDocumentPdf(const LoanPlan& loan, const PlanChoices& choices,
                                    PdfLayout layout, const PdfOptions& options,
                                    const AdviserDetails& adviser);

}  // namespace prepay
