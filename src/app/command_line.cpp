/*
 * Turns the arguments into one of three requests: an export, whose arguments are passed on unread,
 * a text to print, or the options of a session. For a session, a table of option handlers and a
 * handler for the remaining arguments go to ReadOptions, and they fill the same local options and
 * reply. A failed reading returns only its message, and no file is opened here.
 */
#include "app/command_line.h"

#include "machine/base/option_reader.h"

namespace prepay {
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

Result<Invocation> ReadSessionOptions(const std::vector<std::string>& args,
                                      std::string_view environmentPrinter) {
  SessionOptions options;
  // The environment's printer goes in first, so that a --printer option overwrites it.
  options.printer = environmentPrinter;
  std::optional<Reply> reply;
  // Makes a handler that ignores its value and stores the text. The handler holds `reply` by
  // reference, so it must not outlive this call.
  const auto replying = [&reply](std::string text) {
    return [&reply, text](const std::string&) -> Status {
      reply = Reply{text};
      return Done{};
    };
  };
  const std::vector<CommandOption> known = {
      {"--help", replying(std::string(kUsage)), false, true},
      {"--version", replying(std::string("prepay ") + PREPAY_VERSION + "\n"), false, true},
      {"--printer",
       [&](const std::string& value) -> Status {
         options.printer = value;
         return Done{};
       }},
      {"--save-graphs",
       [&](const std::string& value) -> Status {
         options.graphFolder = value;
         return Done{};
       }},
      {"--graphics",
       [&](const std::string& value) -> Status {
         const std::optional<GraphicsChoice> choice = ParseGraphicsChoice(value);
         if (!choice)
           return Error{"unknown graphics '" + value + "'"};
         options.graphics = *choice;
         return Done{};
       }},
      {"--printer-charset",
       [&](const std::string& value) -> Status {
         // The match is exact: UTF8 in capitals is refused.
         if (value == "utf8") {
           options.charset = PrinterCharset::Utf8;
         } else if (value == "cp437") {
           options.charset = PrinterCharset::Cp437;
         } else {
           return Error{"unknown printer charset '" + value + "'"};
         }
         return Done{};
       }},
  };
  // "--" just before the last argument lets a file name start with '-'.
  bool fileFollows = false;
  // Takes what is not a known option; `left` counts the arguments still to come. With `--
  // -a.toml`, the "--" arrives with one left and sets the flag, so -a.toml is then taken as the
  // file; without the flag its dash makes it an unknown option. A "--" at the very end has none
  // left and is refused as well.
  const auto clientFile = [&](const std::string& arg, std::size_t left) -> Status {
    if (arg == "--" && left == 1 && !fileFollows) {
      fileFollows = true;
      return Done{};
    }
    if (!fileFollows && (arg.empty() || arg[0] == '-'))
      return UnknownOption(arg);
    fileFollows = false;
    if (options.clientFile)
      return Error{"only one client file, not '" + arg + "' too"};
    options.clientFile = arg;
    return Done{};
  };
  if (Status read = ReadOptions(args, known, clientFile); !read)
    return read.error();
  // Tested after the read error, so a reply is given only when the reading succeeded; the session
  // options gathered are then dropped.
  if (reply)
    return Invocation(*reply);
  return Invocation(options);
}

}  // namespace

std::string_view PrepayUsage() {
  return kUsage;
}

Result<Invocation> ReadCommandLine(const std::vector<std::string>& args,
                                   std::string_view environmentPrinter) {
  // Only the first argument is compared, so `./export` still names a client file called export.
  // The test for emptiness has to come before front().
  if (!args.empty() && args.front() == "export")
    return Invocation(ExportArguments{{args.begin() + 1, args.end()}});
  return ReadSessionOptions(args, environmentPrinter);
}

}  // namespace prepay
