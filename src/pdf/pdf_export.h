#pragma once

#include <string>

#include "export/document_options.h"
#include "export/plan_printout.h"
#include "machine/base/result.h"
#include "model/loan_plan.h"

namespace prepay {

inline constexpr const char* kPdfFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The client's document: the cover sheet as a title page, then every report
// and graph in menu order, each printer page one page, graphs drawn as vector
// lines from their drawing steps. The error says why when the font is missing
// or cairo fails.
// The analysis is the plan's at choices.investmentRate; the form without it
// makes it.
Result<std::string> PlanPdf(const LoanPlan& loan, const PlanChoices& choices,
                            const PlanAnalysis& analysis, const PdfOptions& options);
Result<std::string> PlanPdf(const LoanPlan& loan, const PlanChoices& choices,
                            const PdfOptions& options);

// The lines of a printout split into printer pages: a page ends after 66
// lines or at a form feed (which is not a line of it).
std::vector<std::vector<std::string>> PrinterPages(const std::string& bytes);

}  // namespace prepay
