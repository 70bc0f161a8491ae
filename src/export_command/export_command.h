#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "export/document_options.h"
#include "export/plan_printout.h"
#include "machine/base/result.h"
#include "model/loan_plan.h"

namespace prepay {

inline constexpr std::string_view kExportUsage =
    "usage: prepay export FILE [options] OUTPUT...\n"
    "       prepay export --to DIR [--jobs N] [--format KINDS] [options] FILE...\n"
    "       prepay export --book DIR book.csv|book.json\n"
    "\n"
    "Writes the plan of the client in FILE to each OUTPUT, no terminal needed:\n"
    ".pdf the document, .txt the printout of reports 2, 4, 5, 7, 8 and 9,\n"
    ".csv the schedule, .json the figures, .html the interactive plan,\n"
    "- the printout on standard output.\n"
    "With --to, each FILE's outputs go into DIR named after it (lee.toml: lee.pdf).\n"
    "With --book, one row per client file of DIR: the book of clients at a glance.\n"
    "\n"
    "  --investment-rate R           the summary's rate, 0 to 25 (else the file's)\n"
    "  --plan optional|traditional|both  amortization schedules (optional)\n"
    "  --paper letter|a4             PDF paper size (letter, or the configuration's)\n"
    "  --layout client|printout      PDF for the client (client), or the printer's pages\n"
    "  --printer-charset utf8|cp437  bytes of the text outputs (utf8)\n"
    "  --home-price D                the home's price, for mortgage insurance\n"
    "  --appraised-value D           its appraised value\n"
    "  --refinanced yes|no           a refinance: the appraisal is the value (no)\n"
    "  --pmi-monthly D               the insurance premium with each payment\n"
    "  --pmi-request yes|no          cancellation asked for when allowed (yes)\n"
    "  --recast-month YYYY-MM        recast after the payment of that month\n"
    "  --recast-fee D                the lender's fee for the recast (0)\n"
    "  --to DIR                      write each FILE's outputs into DIR\n"
    "  --format KINDS                with --to: some of pdf,txt,csv,json,html (pdf)\n"
    "  --jobs N                      with --to: clients at once (one a core)\n"
    "  --book DIR                    one row per client file of DIR (.csv or .json)\n"
    "  --help                        show this help\n"
    "\n"
    "SOURCE_DATE_EPOCH fixes the date prepared (the same PDF and HTML bytes).\n"
    "$XDG_CONFIG_HOME/prepay/config.toml (else ~/.config/prepay/config.toml) may\n"
    "set adviser, firm, phone and email for the client's document, and paper and\n"
    "printer defaults; options on the command line win.\n"
    "man prepay tells all.\n";

// Writes a client's PDF (PlanDocumentPdf). Only prepay-export, the program
// that links the PDF libraries, has one: text, CSV and JSON load none of them.
using PdfWriter = Result<std::string> (*)(const LoanPlan& loan, const PlanChoices& choices,
                                          PdfLayout layout, const PdfOptions& options,
                                          const AdviserDetails& adviser);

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
// folder, so a failure leaves the old file whole. The error says why it failed.
// A file landing in `flushedLater` leaves the folder's flush to the caller.
Status WriteFileAtomically(const std::string& path, std::string_view bytes,
                           const std::filesystem::path& flushedLater = {});

}  // namespace prepay
