#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "machine/base/result.h"
#include "machine/pictures/graphics_detection.h"
#include "machine/printing/printer_device.h"

namespace prepay {

// A session's options as the command line gives them.
struct SessionOptions {
  // The option, else $PREPAY_PRINTER; empty for the configuration's.
  std::string printer;
  PrinterCharset charset = PrinterCharset::Utf8;
  std::optional<std::filesystem::path> graphFolder;
  GraphicsChoice graphics = GraphicsChoice::Auto;
  // The FILE or DIR named, not yet told apart.
  std::optional<std::filesystem::path> clientFile;

  bool operator==(const SessionOptions&) const = default;
};

// `prepay export ...`: the arguments after "export", the export's own to read.
struct ExportArguments {
  std::vector<std::string> args;

  bool operator==(const ExportArguments&) const = default;
};

// What --help or --version asks to be written instead of running.
struct Reply {
  std::string text;

  bool operator==(const Reply&) const = default;
};

using Invocation = std::variant<SessionOptions, ExportArguments, Reply>;

// What --help shows, and a usage error after its line.
std::string_view PrepayUsage();

// What the arguments after the program's name ask for; `environmentPrinter`
// is $PREPAY_PRINTER ("" when unset). The error is the usage error's line.
Result<Invocation> ReadCommandLine(const std::vector<std::string>& args,
                                   std::string_view environmentPrinter);

}  // namespace prepay
