#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/client_keeping.h"
#include "app/driver.h"
#include "graphs/graph_saver.h"
#include "platform/helper_program.h"
#include "platform/last_resort.h"
#include "platform/terminal_platform.h"

namespace {

constexpr std::string_view kUsage =
    "usage: prepay [--printer TARGET] [--printer-charset utf8|cp437] [--save-graphs DIR]\n"
    "              [--graphics auto|kitty|sixel|braille] [FILE]\n"
    "       prepay export FILE [options] OUTPUT...   (prepay export --help)\n"
    "\n"
    "  FILE                     the client file (TOML): its loan is loaded before\n"
    "                           the title, and it is written after each data entry\n"
    "                           and summary; created when it does not exist\n"
    "  --printer TARGET         where printed reports go: a file (appended to) or\n"
    "                           |COMMAND (receives the printout on its input);\n"
    "                           default $PREPAY_PRINTER, else prepay-printer.txt\n"
    "  --printer-charset NAME   utf8 (default) or cp437 for a real printer\n"
    "  --save-graphs DIR        also keep each graph shown as DIR/NAME.png\n"
    "  --graphics HOW           graphs as kitty or sixel images, or braille\n"
    "                           characters; auto (default) asks the terminal\n"
    "  --help                   show this help\n"
    "  --version                show the version\n";

struct Options {
  std::string printer;
  prepay::PrinterCharset charset = prepay::PrinterCharset::Utf8;
  std::optional<std::filesystem::path> graphFolder;
  prepay::GraphicsChoice graphics = prepay::GraphicsChoice::Auto;
  std::optional<std::filesystem::path> clientFile;
};

// Help and version output that cannot be written (a full disk, a closed pipe)
// is a failure like any other.
[[noreturn]] void WriteOutAndExit(std::string_view text) {
  std::cout << text << std::flush;
  if (!std::cout) {
    std::cerr << "prepay: cannot write to standard output\n";
    std::exit(1);
  }
  std::exit(0);
}

[[noreturn]] void UsageError(const std::string& message) {
  std::cerr << "prepay: " << message << "\n\n" << kUsage;
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  if (const char* env = std::getenv("PREPAY_PRINTER"); env && *env)
    options.printer = env;
  if (options.printer.empty())
    options.printer = "prepay-printer.txt";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc)
        UsageError(std::string(arg) + " needs a value");
      return argv[++i];
    };
    if (arg == "--help") {
      WriteOutAndExit(kUsage);
    } else if (arg == "--version") {
      WriteOutAndExit(std::string("prepay ") + PREPAY_VERSION + "\n");
    } else if (arg == "--printer") {
      options.printer = value();
    } else if (arg == "--save-graphs") {
      options.graphFolder = value();
    } else if (arg == "--graphics") {
      const std::string name = value();
      const std::optional<prepay::GraphicsChoice> choice = prepay::ParseGraphicsChoice(name);
      if (!choice)
        UsageError("unknown graphics '" + name + "'");
      options.graphics = *choice;
    } else if (arg == "--printer-charset") {
      const std::string name = value();
      if (name == "utf8") {
        options.charset = prepay::PrinterCharset::Utf8;
      } else if (name == "cp437") {
        options.charset = prepay::PrinterCharset::Cp437;
      } else {
        UsageError("unknown printer charset '" + name + "'");
      }
    } else if (arg == "--" && i + 2 == argc) {
      options.clientFile = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && !options.clientFile) {
      options.clientFile = std::string(arg);
    } else if (!arg.empty() && arg[0] != '-') {
      UsageError("only one client file, not '" + std::string(arg) + "' too");
    } else {
      UsageError("unknown option '" + std::string(arg) + "'");
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  // The export needs no terminal and never touches one; it is a program of
  // its own so that a session loads none of the libraries only it needs.
  if (argc >= 2 && std::string_view(argv[1]) == "export")
    return prepay::RunHelperProgram("prepay-export",
                                    std::vector<std::string>(argv + 2, argv + argc), std::cerr);
  const Options options = ParseOptions(argc, argv);
  // A client file that cannot be used stops the program before anything is
  // shown, and is left as it is.
  std::optional<prepay::OpenedClient> client;
  if (options.clientFile) {
    auto opened = prepay::OpenClient(*options.clientFile);
    if (const std::string* problem = std::get_if<std::string>(&opened)) {
      std::cerr << "prepay: " << *problem << "\n";
      return 2;
    }
    client = std::move(std::get<prepay::OpenedClient>(opened));
  }
  if (!prepay::StandardStreamsAreTerminals()) {
    std::cerr << "prepay: needs a terminal (standard input and output must be a tty)\n";
    return 2;
  }
  auto printer = std::make_unique<prepay::PrinterDevice>(
      options.printer, prepay::MakeSinkForTarget(options.printer), options.charset);
  std::unique_ptr<prepay::Platform> platform;
  try {
    prepay::GraphKeeper keepGraph;
    if (options.graphFolder) {
      keepGraph = [saver = prepay::GraphSaver(*options.graphFolder)](const prepay::Screen& screen,
                                                                     const std::string& name) {
        return saver.Save(screen, name);
      };
    }
    platform =
        prepay::MakeTerminalPlatform(std::move(printer), std::move(keepGraph), options.graphics);
  } catch (const std::runtime_error& error) {
    std::cerr << "prepay: " << error.what() << "\n";
    return 2;
  }
  prepay::Run run(*platform);
  if (client)
    prepay::AttachClient(run, std::move(*client));
  return prepay::RunWithLastResort(
      [&] {
        try {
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
