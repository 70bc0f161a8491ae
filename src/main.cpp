/*
 * Answers a command line at once, writes an export, or runs an interactive session on the
 * terminal. A session is prepared from its options first, then the standard streams are checked,
 * then the printer is handed to the terminal platform; a refusal at a checked step returns 2. The
 * run works on the platform by reference, so it sits in an inner block that closes before the
 * final reset. Its status, or that of the signal that ended it, becomes the exit status.
 */
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/client_chooser.h"
#include "app/client_keeping.h"
#include "app/command_line.h"
#include "app/driver.h"
#include "app/session_start.h"
#include "export_command/export_command.h"
#include "graphs/graph_saver.h"
#include "machine/base/option_reader.h"
#include "machine/base/result.h"
#include "machine/system/helper_program.h"
#include "machine/system/last_resort.h"
#include "machine/terminal/terminal_platform.h"
#include "machine/terminal/terminal_signals.h"

int main(int argc, char** argv) {
  const char* environmentPrinter = std::getenv("PREPAY_PRINTER");
  // The program's own name, argv[0], is left out, and an unset PREPAY_PRINTER is passed as an
  // empty string.
  const prepay::Result<prepay::Invocation> invocation =
      prepay::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                              environmentPrinter ? environmentPrinter : "");
  if (!invocation)
    return prepay::RefuseUsage(invocation.error(), prepay::PrepayUsage(), std::cerr);
  if (const auto* reply = std::get_if<prepay::Reply>(&*invocation))
    return prepay::WriteAnswer(reply->text, std::cout, std::cerr);
  // The export needs no terminal and never touches one. A PDF is the program
  // prepay-export's, so that a session, text, CSV and JSON load none of the
  // libraries only the PDF needs.
  if (const auto* exporting = std::get_if<prepay::ExportArguments>(&*invocation)) {
    if (prepay::ExportWritesPdf(exporting->args))
      return prepay::RunHelperProgram("prepay-export", exporting->args, std::cerr);
    return prepay::RunExport(exporting->args, std::cout, std::cerr, nullptr);
  }
  // Replies and exports have returned by now; std::get would throw if the invocation held anything
  // but session options.
  const prepay::SessionOptions& options = std::get<prepay::SessionOptions>(*invocation);
  prepay::Result<prepay::SessionStart> start = prepay::StartSession(options);
  if (!start) {
    std::cerr << "prepay: " << start.error().message << "\n";
    return 2;
  }
  if (!prepay::StandardStreamsAreTerminals()) {
    std::cerr << "prepay: needs a terminal (standard input and output must be a tty)\n";
    return 2;
  }
  auto printer = std::make_unique<prepay::PrinterDevice>(
      start->printer, prepay::MakeSinkForTarget(start->printer), options.charset);
  prepay::Result<std::unique_ptr<prepay::Platform>> made =
      prepay::MakeTerminalPlatform(std::move(printer), options.graphics);
  if (!made) {
    std::cerr << "prepay: " << made.error().message << "\n";
    return 2;
  }
  std::unique_ptr<prepay::Platform> platform = std::move(*made);
  int status = 0;
  {
    prepay::Run run(*platform);
    if (options.graphFolder)
      run.graphKeeper = std::make_unique<prepay::GraphSaver>(*options.graphFolder);
    if (start->client)
      prepay::AttachClient(run, std::move(*start->client));
    status = prepay::RunWithLastResort(
        [&] {
          try {
            if (start->folder)
              return prepay::RunClientChooser(run, *start->folder, std::move(start->listed));
            return prepay::RunProgram(run);
          } catch (const prepay::SessionEnded& ended) {
            // A caught signal arrives here as an exception, so the run is still ended before its
            // status is returned: SIGINT, number 2, gives 128 + 2 = 130.
            prepay::EndRun(run);
            return ended.exitStatus;
          }
        },
        [&] {
          try {
            prepay::EndRun(run);
          } catch (...) {
          }
          // Nothing uses the platform after this: its end restores the terminal.
          platform.reset();
        },
        std::cerr);
  }
  // The terminal must be restored first, because status 131 raises SIGQUIT next and no destructor
  // would run after that. Resetting an already empty pointer does nothing.
  platform.reset();
  prepay::EndAsTheSignalWould(status);
  return status;
}
