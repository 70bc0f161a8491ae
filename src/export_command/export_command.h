#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "compute/plan_analysis.h"
#include "export/document_options.h"
#include "export/plan_printout.h"
#include "machine/base/result.h"
#include "model/loan_plan.h"

namespace prepay {

// What --help shows, and a usage error after its line.
std::string ExportUsage();

// Writes a client's PDF (PlanDocumentPdf). Only prepay-export, the program
// that links the PDF libraries, has one: text, CSV and JSON load none of them.
// It may keep what it sets up from one PDF to the next (PlanDocumentWriter).
// The analysis is the plan's at choices.investmentRate, made once for every
// output of the client.
using PdfWriter = std::function<Result<std::string>(
    const LoanPlan& loan, const PlanChoices& choices, const PlanAnalysis& analysis,
    PdfLayout layout, const PdfOptions& options, const AdviserDetails& adviser)>;

// Whether the arguments after "export" ask for a PDF (an output, or a format
// of --to): that export is prepay-export's. False for arguments that are wrong.
bool ExportWritesPdf(const std::vector<std::string>& args);

// `prepay export ...` (the arguments after "export"), with PDFs written by
// `pdf` (without it, a PDF asked for is a failure to write). Returns the exit
// status: 0, 1 when an output could not be written, 2 for a usage error, a bad
// configuration file or an unreadable client file (then nothing is written). With --to, 1 when
// any client was not exported (RunBatchExport).
int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              PdfWriter pdf);

// Replaces the file at `path` with `bytes` through a temporary file in the same
// folder, so a failure leaves the old file whole; a FIFO or a character device
// is written to instead (WriteOutputFile). The error says why it failed.
// A file landing in `flushedLater` leaves the folder's flush to the caller.
Status WriteFileAtomically(const std::string& path, std::string_view bytes,
                           const std::filesystem::path& flushedLater = {});

}  // namespace prepay
