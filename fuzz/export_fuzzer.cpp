// Runs `prepay export` on a client file with the arguments the input names:
// its first line is the arguments, split at blanks, with @ standing for the
// export's own folder (which holds the rest of the input as client.toml, and
// a copy as clients/a.toml for --book); every output, option, --to and --book
// can be asked for. Fails on a crash, an escaping exception, a status other
// than 0, 1 or 2, a single export that ended with 0 and left an output
// missing or empty, a JSON output that does not parse, or a client file
// changed by its own export.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "client_edition/client_edition.h"
#include "export_command/export_command.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what, std::string_view input) {
  std::fprintf(stderr, "prepay fuzz: %s\n--- input ---\n%.*s\n", what.c_str(),
               static_cast<int>(input.size()), input.data());
  std::abort();
}

std::string FileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The folder every input starts afresh in (memory, not disk).
const fs::path& Folder() {
  static const fs::path folder =
      fs::path("/dev/shm") / ("prepay-export-fuzz-" + std::to_string(::getpid()));
  return folder;
}

std::vector<std::string> Arguments(std::string_view line) {
  std::vector<std::string> args;
  std::string word;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ' ') {
      if (!word.empty())
        args.push_back(word);
      word.clear();
    } else if (line[i] == '@') {
      word += Folder().string();
    } else {
      word += line[i];
    }
  }
  return args;
}

bool IsOutput(const std::string& arg) {
  const std::string kind = fs::path(arg).extension().string();
  return arg.rfind(Folder().string(), 0) == 0 &&
         (kind == ".txt" || kind == ".csv" || kind == ".json" || kind == ".pdf" || kind == ".html");
}

// The export's working folder for one input: libFuzzer reads its corpus
// folders again by the relative paths it was given, so it gets its own back.
class WorkingFolder {
 public:
  WorkingFolder(const fs::path& folder, std::string_view input) : before_(fs::current_path()) {
    if (::chdir(folder.c_str()) != 0)
      Fail("cannot enter " + folder.string(), input);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  ~WorkingFolder() {
    if (::chdir(before_.c_str()) != 0)
      std::abort();
  }

 private:
  fs::path before_;
};

}  // namespace

// fontconfig's memory behind pango's font map lives as long as the process
// (tests/lsan.supp says the same for the tests).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The date prepared and the configuration are the same at every run.
  ::setenv("SOURCE_DATE_EPOCH", "1800000000", 1);
  ::setenv("XDG_CONFIG_HOME", (Folder() / "config").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\n');
  // A command line holds no NUL.
  if (end == std::string_view::npos || end > 400 || size > 8192 ||
      input.substr(0, end).find('\0') != std::string_view::npos)
    return -1;
  std::vector<std::string> args = Arguments(input.substr(0, end));
  const std::string_view client = input.substr(end + 1);
  if (args.size() > 24)
    return -1;
  // Nothing is written outside the folder: a path is one of its own, and a
  // name alone lands in it (the working folder).
  const std::string inside = Folder().string() + "/";
  for (const std::string& arg : args) {
    if (arg.find("..") != std::string::npos ||
        (arg.find('/') != std::string::npos && arg.rfind(inside, 0) != 0))
      return -1;
  }
  // A few workers at most: more run the same code again.
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--jobs" && args[i + 1].size() > 1)
      args[i + 1] = "2";
  }

  std::error_code ignored;
  fs::remove_all(Folder(), ignored);
  fs::create_directories(Folder() / "clients");
  fs::create_directories(Folder() / "config");
  WriteBytes(Folder() / "client.toml", client);
  WriteBytes(Folder() / "clients" / "a.toml", client);
  const WorkingFolder inFolder(Folder(), input);

  // A PDF costs some 30 ms: one input in 16 writes them; the others export
  // without a PDF writer, as prepay itself does.
  const std::size_t hash = std::hash<std::string_view>()(input);
  const prepay::PdfWriter pdf = hash % 16 == 0 ? prepay::PlanDocumentPdf : nullptr;
  std::ostringstream out;
  std::ostringstream err;
  int status = -1;
  try {
    status = prepay::RunExport(args, out, err, pdf);
  } catch (const std::exception& error) {
    Fail(std::string("escaping exception: ") + error.what(), input);
  } catch (...) {
    Fail("escaping exception", input);
  }
  if (status < 0 || status > 2)
    Fail("exit status " + std::to_string(status), input);
  if (FileBytes(Folder() / "client.toml") != client)
    Fail("the client file was changed", input);
  const auto given = [&](const char* option) {
    return std::find(args.begin(), args.end(), option) != args.end();
  };
  // --help writes only the help; --to and --book name their outputs themselves.
  const bool many = given("--to") || given("--book") || given("--help");
  for (const std::string& arg : args) {
    if (!IsOutput(arg))
      continue;
    // A single export that ended well wrote every output it was given.
    if (status == 0 && !many && (fs::file_size(arg, ignored) == 0 || ignored))
      Fail("status 0 without " + arg, input);
    if (fs::path(arg).extension() == ".json" && fs::is_regular_file(arg, ignored)) {
      const std::string text = FileBytes(arg);
      if (!text.empty() && !nlohmann::json::accept(text))
        Fail(arg + " is not JSON", input);
    }
  }
  return 0;
}
