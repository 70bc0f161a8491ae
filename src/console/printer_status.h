#pragma once

#include <string>
#include <string_view>

#include "console/text_console.h"
#include "machine/printing/printer_device.h"

namespace prepay {

// How long prepay waits at exit for a command still printing.
inline constexpr double kExitPrintingWaitSeconds = 5.0;

// A row-24 line naming the printer: "Printer TARGET" + rest + hint, within
// `width` columns. The target gives way first (shortened in its middle), then
// the rest; the hint always shows.
std::string FitPrinterLine(const std::string& target, const std::string& rest,
                           std::string_view hint, std::size_t width = 79);

// Shows each printer failure not yet shown on row 24 and waits for a key
// after each, so the user knows which printout is incomplete; the row is put
// back afterwards. Nothing is shown when all went well.
void ShowPrinterProblem(TextConsole& console, PrinterDevice& printer);

// After a job: waits for the command to take it, saying on row 24 while it is
// still printing; a key goes on without it. Then shows any failure.
void AwaitPrinter(TextConsole& console, PrinterDevice& printer);

// At exit: waits at most kExitPrintingWaitSeconds for a command still
// printing, saying so, then ends it; shows any failure.
void FinishPrinting(TextConsole& console, PrinterDevice& printer);

}  // namespace prepay
