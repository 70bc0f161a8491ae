#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace prepay {

// Where a program shipped with prepay may stand, first to last: beside the
// running program `self` (a build folder), then in ../libexec/prepay/ from it
// (an installed layout).
std::vector<std::filesystem::path> HelperProgramPlaces(const std::filesystem::path& self,
                                                       std::string_view name);

// Replaces this process with the helper program `name`, found beside the
// running program, given `args`. Returns only when it cannot: then one line
// saying why is on `err` and the exit status is 2.
int RunHelperProgram(std::string_view name, const std::vector<std::string>& args,
                     std::ostream& err);

}  // namespace prepay
