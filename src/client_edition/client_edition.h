#pragma once

#include <memory>
#include <string>

#include "export/client_edition_figures.h"
#include "machine/base/result.h"
#include "pdf/pdf_export.h"

namespace prepay {

namespace edition {
class TypeCase;
}

// The document for the home owner, laid out from its figures: cover, the
// plan at a glance, the explanation, charts, the annual and monthly tables
// and the amortization schedules, with bookmarks for each part. The error is
// cairo's when the document cannot be made.
Result<std::string> ClientEditionPdf(const ClientEditionFigures& figures,
                                     const PdfOptions& options);
// The same set in fonts made before, and kept for the next.
Result<std::string> ClientEditionPdf(const ClientEditionFigures& figures, const PdfOptions& options,
                                     edition::TypeCase& types);

// A client's PDF in the layout asked for: this document, or the printer's
// pages (PlanPdf). The analysis is the plan's at choices.investmentRate.
Result<std::string> PlanDocumentPdf(const LoanPlan& loan, const PlanChoices& choices,
                                    const PlanAnalysis& analysis, PdfLayout layout,
                                    const PdfOptions& options, const AdviserDetails& adviser);

// Writes clients' PDFs one after another (PlanDocumentPdf), the client
// edition's fonts set up for the first and kept for the next: a batch's
// worker pays for them once. Made in a process before it starts workers,
// it sets nothing up until its first document.
class PlanDocumentWriter {
 public:
  PlanDocumentWriter();
  ~PlanDocumentWriter();
  PlanDocumentWriter(const PlanDocumentWriter&) = delete;
  PlanDocumentWriter& operator=(const PlanDocumentWriter&) = delete;

  Result<std::string> operator()(const LoanPlan& loan, const PlanChoices& choices,
                                 const PlanAnalysis& analysis, PdfLayout layout,
                                 const PdfOptions& options, const AdviserDetails& adviser);

 private:
  std::unique_ptr<edition::TypeCase> types_;
};

}  // namespace prepay
