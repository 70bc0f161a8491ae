/*
 * Matches a command's arguments against a table of options, and turns answers and usage errors
 * into output with an exit status. ReadOptions leaves arguments outside the table to its callback,
 * which can refuse one by returning UnknownOption.
 */
#include "machine/base/option_reader.h"

#include <algorithm>

namespace prepay {

Status ReadOptions(const std::vector<std::string>& args, const std::vector<CommandOption>& options,
                   const std::function<Status(const std::string& arg, std::size_t left)>& other) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto option = std::find_if(options.begin(), options.end(),
                                     [&](const CommandOption& o) { return o.name == arg; });
    if (option == options.end()) {
      if (Status handled = other(arg, args.size() - i - 1); !handled)
        return handled;
      continue;
    }
    std::string value;
    if (option->takesValue) {
      if (i + 1 >= args.size())
        return Error{arg + " needs a value"};
      // Steps past the value, so that the loop does not read it again; a value that looks like an
      // option is taken as it stands.
      value = args[++i];
    }
    if (Status applied = option->apply(value); !applied)
      return applied;
    if (option->endsReading)
      break;
  }
  return Done{};
}

Error UnknownOption(const std::string& arg) {
  return Error{"unknown option '" + arg + "'"};
}

int WriteAnswer(std::string_view text, std::ostream& out, std::ostream& err) {
  // The flush brings a write error out before the stream is tested.
  out << text << std::flush;
  if (!out) {
    err << "prepay: cannot write to standard output\n";
    return 1;
  }
  return 0;
}

int RefuseUsage(const Error& error, std::string_view usage, std::ostream& err) {
  err << "prepay: " << error.message << "\n\n" << usage;
  return 2;
}

}  // namespace prepay
