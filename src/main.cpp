#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/client_chooser.h"
#include "app/client_keeping.h"
#include "app/driver.h"
#include "client_files/client_folder.h"
#include "client_files/prepay_config.h"
#include "export_command/export_command.h"
#include "graphs/graph_saver.h"
#include "machine/base/option_reader.h"
#include "machine/base/result.h"
#include "machine/system/helper_program.h"
#include "machine/system/last_resort.h"
#include "machine/terminal/terminal_platform.h"
#include "machine/terminal/terminal_signals.h"

namespace {

constexpr std::string_view kUsage =
    "usage: prepay [options] [FILE|DIR]\n"
    "       prepay export FILE [options] OUTPUT...\n"
    "\n"
    "  FILE                    client file (TOML), loaded first and saved as you go\n"
    "  DIR                     a folder of client files to choose from\n"
    "  --printer TARGET        reports to a file or |COMMAND (else $PREPAY_PRINTER,\n"
    "                          else the configuration's printer)\n"
    "  --printer-charset NAME  utf8 (default), or cp437 for a real printer\n"
    "  --save-graphs DIR       also keep each graph shown as DIR/NAME.png\n"
    "  --graphics HOW          auto (default), kitty, sixel or braille\n"
    "  --help                  show this help\n"
    "  --version               show the version\n"
    "\n"
    "$XDG_CONFIG_HOME/prepay/config.toml (else ~/.config/prepay/config.toml) may\n"
    "set printer, clients (the folder prepay opens without FILE), and adviser,\n"
    "firm, phone, email and paper for exports.\n"
    "prepay export --help lists the export's options; man prepay tells all.\n";

struct Options {
  std::string printer;
  prepay::PrinterCharset charset = prepay::PrinterCharset::Utf8;
  std::optional<std::filesystem::path> graphFolder;
  prepay::GraphicsChoice graphics = prepay::GraphicsChoice::Auto;
  std::optional<std::filesystem::path> clientFile;
  // What --help or --version asks to be written instead of running.
  std::optional<std::string> answer;
};

// The printer is the option, else $PREPAY_PRINTER; left empty for the
// configuration when neither says.
prepay::Result<Options> ParseOptions(const std::vector<std::string>& args) {
  Options options;
  if (const char* env = std::getenv("PREPAY_PRINTER"); env && *env)
    options.printer = env;
  const auto answer = [&](std::string text) {
    return [&options, text](const std::string&) -> prepay::Status {
      options.answer = text;
      return prepay::Done{};
    };
  };
  const std::vector<prepay::CommandOption> known = {
      {"--help", answer(std::string(kUsage)), false, true},
      {"--version", answer(std::string("prepay ") + PREPAY_VERSION + "\n"), false, true},
      {"--printer",
       [&](const std::string& value) -> prepay::Status {
         options.printer = value;
         return prepay::Done{};
       }},
      {"--save-graphs",
       [&](const std::string& value) -> prepay::Status {
         options.graphFolder = value;
         return prepay::Done{};
       }},
      {"--graphics",
       [&](const std::string& value) -> prepay::Status {
         const std::optional<prepay::GraphicsChoice> choice = prepay::ParseGraphicsChoice(value);
         if (!choice)
           return prepay::Error{"unknown graphics '" + value + "'"};
         options.graphics = *choice;
         return prepay::Done{};
       }},
      {"--printer-charset",
       [&](const std::string& value) -> prepay::Status {
         if (value == "utf8") {
           options.charset = prepay::PrinterCharset::Utf8;
         } else if (value == "cp437") {
           options.charset = prepay::PrinterCharset::Cp437;
         } else {
           return prepay::Error{"unknown printer charset '" + value + "'"};
         }
         return prepay::Done{};
       }},
  };
  // "--" just before the last argument lets a file name start with '-'.
  bool fileFollows = false;
  const auto clientFile = [&](const std::string& arg, std::size_t left) -> prepay::Status {
    if (arg == "--" && left == 1 && !fileFollows) {
      fileFollows = true;
      return prepay::Done{};
    }
    if (!fileFollows && (arg.empty() || arg[0] == '-'))
      return prepay::UnknownOption(arg);
    fileFollows = false;
    if (options.clientFile)
      return prepay::Error{"only one client file, not '" + arg + "' too"};
    options.clientFile = arg;
    return prepay::Done{};
  };
  if (prepay::Status read = prepay::ReadOptions(args, known, clientFile); !read)
    return read.error();
  return options;
}

// Help and version output that cannot be written (a full disk, a closed pipe)
// is a failure like any other.
int WriteOut(std::string_view text) {
  std::cout << text << std::flush;
  if (!std::cout) {
    std::cerr << "prepay: cannot write to standard output\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The export needs no terminal and never touches one. A PDF is the program
  // prepay-export's, so that a session, text, CSV and JSON load none of the
  // libraries only the PDF needs.
  if (argc >= 2 && std::string_view(argv[1]) == "export") {
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (prepay::ExportWritesPdf(args))
      return prepay::RunHelperProgram("prepay-export", args, std::cerr);
    return prepay::RunExport(args, std::cout, std::cerr, nullptr);
  }
  const prepay::Result<Options> parsed =
      ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed) {
    std::cerr << "prepay: " << parsed.error().message << "\n\n" << kUsage;
    return 2;
  }
  Options options = *parsed;
  if (options.answer)
    return WriteOut(*options.answer);
  const prepay::Result<prepay::PrepayConfig> config = prepay::ReadConfig();
  if (!config) {
    std::cerr << "prepay: " << config.error().message << "\n";
    return 2;
  }
  if (options.printer.empty())
    options.printer = config->printer.value_or("prepay-printer.txt");
  // A folder, named or configured, is a book of clients to choose from.
  std::optional<std::filesystem::path> folder;
  std::error_code notFolder;
  // A name ending in .toml is a client file's, whatever stands there.
  if (options.clientFile && options.clientFile->extension() != ".toml" &&
      std::filesystem::is_directory(*options.clientFile, notFolder))
    folder = *std::exchange(options.clientFile, std::nullopt);
  else if (!options.clientFile && config->clients)
    folder = prepay::ClientsFolder(*config->clients);
  std::vector<prepay::FolderClient> listed;
  if (folder) {
    prepay::Result<std::vector<prepay::FolderClient>> listing = prepay::ListClientFolder(*folder);
    if (!listing) {
      std::cerr << "prepay: " << listing.error().message << "\n";
      return 2;
    }
    listed = std::move(*listing);
  }
  // A client file that cannot be used stops the program before anything is
  // shown, and is left as it is.
  std::optional<prepay::OpenedClient> client;
  if (options.clientFile) {
    prepay::Result<prepay::OpenedClient> opened = prepay::OpenClient(*options.clientFile);
    if (!opened) {
      std::cerr << "prepay: " << opened.error().message << "\n";
      return 2;
    }
    client = std::move(*opened);
  }
  if (!prepay::StandardStreamsAreTerminals()) {
    std::cerr << "prepay: needs a terminal (standard input and output must be a tty)\n";
    return 2;
  }
  auto printer = std::make_unique<prepay::PrinterDevice>(
      options.printer, prepay::MakeSinkForTarget(options.printer), options.charset);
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
    if (client)
      prepay::AttachClient(run, std::move(*client));
    status = prepay::RunWithLastResort(
        [&] {
          try {
            if (folder)
              return prepay::RunClientChooser(run, *folder, std::move(listed));
            return prepay::RunProgram(run);
          } catch (const prepay::SessionEnded& ended) {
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
  platform.reset();
  prepay::EndAsTheSignalWould(status);
  return status;
}
