#pragma once

#include <ctime>
#include <string>

#include "export/plan_printout.h"
#include "machine/base/result.h"
#include "model/loan_plan.h"

namespace prepay {

enum class Paper { Letter, A4 };

struct PdfOptions {
  Paper paper = Paper::Letter;
  // The date prepared in every footer, and the document's dates when fixed.
  std::time_t prepared = 0;
  // True when the moment is given from outside (SOURCE_DATE_EPOCH): the
  // document's creation and change dates are then that moment, so that the
  // same inputs give the same bytes. Times are then taken in UTC.
  bool fixedDates = false;
};

inline constexpr const char* kPdfFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The client's document: the cover sheet as a title page, then every report
// and graph in menu order, each printer page one page, graphs drawn as vector
// lines from their drawing steps. The error says why when the font is missing
// or cairo fails.
Result<std::string> PlanPdf(const LoanPlan& loan, const PlanChoices& choices,
                            const PdfOptions& options);

// The document's moment for its metadata: "2023-11-14T22:13:20Z".
std::string PdfDate(const PdfOptions& options);
// The date prepared as the client reads it: "November 14, 2023".
std::string PreparedDate(const PdfOptions& options);

// The lines of a printout split into printer pages: a page ends after 66
// lines or at a form feed (which is not a line of it).
std::vector<std::vector<std::string>> PrinterPages(const std::string& bytes);

}  // namespace prepay
