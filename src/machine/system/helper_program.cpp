/*
 * Hands the running process over to a helper program found relative to its own executable. The
 * first candidate that may be executed is the one tried; if its exec fails, the search ends there.
 * Control comes back to the caller only on failure.
 */
#include "machine/system/helper_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace prepay {

std::vector<std::filesystem::path> HelperProgramPlaces(const std::filesystem::path& self,
                                                       std::string_view name) {
  const std::filesystem::path folder = self.parent_path();
  // For /opt/bin/prepay the places are /opt/bin/ and /opt/libexec/prepay/, each followed by the
  // name; the ".." is folded as text, without asking the file system.
  return {folder / name, (folder / ".." / "libexec" / "prepay" / name).lexically_normal()};
}

int RunHelperProgram(std::string_view name, const std::vector<std::string>& args,
                     std::ostream& err) {
  // The running program's own file, never a search of PATH: what runs is
  // what was installed with it.
  std::error_code failure;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure) {
    err << "prepay: cannot find the program " << name << ": " << failure.message() << "\n";
    return 2;
  }
  const std::vector<std::filesystem::path> places = HelperProgramPlaces(self, name);
  for (const std::filesystem::path& place : places) {
    if (access(place.c_str(), X_OK) != 0)
      continue;
    // The pointers borrow from program and args, which must stay alive until execv; the list has
    // to end in a null pointer.
    std::vector<char*> argv;
    std::string program(name);
    argv.push_back(program.data());
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // A successful exec discards this process's memory, and unflushed output with it.
    err.flush();
    execv(place.c_str(), argv.data());
    err << "prepay: cannot run " << place.string() << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  err << "prepay: the program " << name << " is missing (looked for " << places[0].string()
      << " and " << places[1].string() << ")\n";
  return 2;
}

}  // namespace prepay
