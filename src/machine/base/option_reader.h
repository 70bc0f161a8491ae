#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "machine/base/result.h"

namespace prepay {

// One option of a command line.
struct CommandOption {
  std::string_view name;
  // Handed the option's value (the argument after it), or "" when it takes none.
  std::function<Status(const std::string& value)> apply;
  bool takesValue = true;
  // The arguments after this option are not read (--help, --version).
  bool endsReading = false;
};

// Reads a command's arguments in order: an option of the list is applied to
// its value ("NAME needs a value" when none follows); every other argument is
// handed to `other`, with how many arguments are left after it. Stops at the
// first error and gives it.
Status ReadOptions(const std::vector<std::string>& args, const std::vector<CommandOption>& options,
                   const std::function<Status(const std::string& arg, std::size_t left)>& other);

// The error for an argument that looks like an option and is none.
Error UnknownOption(const std::string& arg);

// Writes what --help or --version answers. Output that cannot be written (a
// full disk, a closed pipe) is a failure like any other: status 1, else 0.
int WriteAnswer(std::string_view text, std::ostream& out, std::ostream& err);

// A usage error on `err`: its line, a blank line and the usage; status 2.
int RefuseUsage(const Error& error, std::string_view usage, std::ostream& err);

}  // namespace prepay
