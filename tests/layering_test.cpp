// The layers of src/ include only downward: the machine's concerns (base <- system,
// screen <- printing, pictures <- platform <- terminal) <- model <- compute <- console,
// client_files <- data_entry, reports, graphs <- app, export <- client_edition <-
// export_command <- main.cpp. Layers of one rank stand side by side and never include
// one another. fuzz/ and bench/ stand above them all, as main.cpp does: they may include any
// layer. The run object stays with the app: no file outside src/app/ sees it, directly
// or through other headers, or declares it for itself; only the drivers of whole
// sessions (main.cpp, the session fuzzer) hold one, as they must to run the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace prepay {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, int>& LayerRanks() {
  static const std::map<std::string, int> ranks = {
      {"machine/base", 0},
      {"machine/system", 1},
      {"machine/screen", 1},
      {"machine/printing", 2},
      {"machine/pictures", 2},
      {"machine/platform", 3},
      {"machine/terminal", 4},
      {"model", 5},
      {"compute", 6},
      {"console", 7},
      {"client_files", 7},
      {"data_entry", 8},
      {"reports", 8},
      {"graphs", 8},
      {"app", 9},
      {"export", 9},
      {"client_edition", 10},
      {"export_command", 11},
      {"main.cpp", 12},
      {"export_main.cpp", 12},
  };
  return ranks;
}

// The files besides src/ that the rules hold for, and the ones among them
// that, like main.cpp, run a whole session and so hold a run object.
const std::vector<std::string> kCheckedFolders = {"src", "fuzz", "bench"};
const std::set<std::string> kSessionDrivers = {"src/main.cpp", "fuzz/session_fuzzer.cpp"};

// The layer a path under src/ belongs to: its first component, or its first
// two in the machine, whose concerns are layers of their own.
std::string LayerOf(const fs::path& relative) {
  auto part = relative.begin();
  const std::string first = part->string();
  if (first != "machine" || ++part == relative.end())
    return first;
  return first + "/" + part->string();
}

struct Include {
  int line = 0;
  std::string target;
  bool angled = false;
};

std::vector<Include> IncludesOf(const fs::path& file) {
  static const std::regex include(R"re(^\s*#\s*include\s*([<"])([^">]+)[">])re");
  std::vector<Include> found;
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::smatch match;
    if (std::regex_search(line, match, include))
      found.push_back({number, match[2].str(), match[1] == "<"});
  }
  return found;
}

std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder))
    return files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Every include of a higher layer, or of a sibling, as "file:line: includes x".
std::vector<std::string> UpwardIncludes(const fs::path& sourceRoot) {
  std::vector<std::string> found;
  for (const fs::path& path : FilesUnder(sourceRoot)) {
    const fs::path relative = fs::relative(path, sourceRoot);
    const std::string own = LayerOf(relative);
    const auto ownRank = LayerRanks().find(own);
    if (ownRank == LayerRanks().end()) {
      found.push_back(relative.string() + ": not in any layer");
      continue;
    }
    for (const Include& include : IncludesOf(path)) {
      const std::string target = LayerOf(fs::path(include.target));
      const auto targetRank = LayerRanks().find(target);
      if (targetRank == LayerRanks().end() || target == own)
        continue;
      if (targetRank->second >= ownRank->second) {
        found.push_back(relative.string() + ":" + std::to_string(include.line) + ": includes " +
                        include.target);
      }
    }
  }
  return found;
}

// Whether a path names a header of the project's own (src/ or the tests' support).
bool IsProjectPath(const std::string& target) {
  const std::string first = LayerOf(fs::path(target));
  return LayerRanks().count(first) != 0 || first == "support";
}

// The file a quoted include names: beside the including file, in src/, or in
// tests/ (the fixtures bench/ shares); nothing when it is none of the project's.
std::optional<fs::path> Resolve(const fs::path& projectRoot, const fs::path& from,
                                const std::string& target) {
  for (const fs::path& base : {from.parent_path(), projectRoot / "src", projectRoot / "tests"}) {
    const fs::path candidate = base / target;
    if (fs::is_regular_file(candidate))
      return fs::weakly_canonical(candidate);
  }
  return std::nullopt;
}

// Whether a header brings in src/app/run.h, itself or through any chain of
// headers; the answers so far are kept (a header met again on its own chain
// counts as not reaching it).
class RunReach {
 public:
  explicit RunReach(const fs::path& projectRoot)
      : root_(projectRoot), run_(fs::weakly_canonical(projectRoot / "src" / "app" / "run.h")) {}

  bool From(const fs::path& header) {
    if (header == run_)
      return true;
    if (const auto known = known_.find(header); known != known_.end())
      return known->second;
    known_[header] = false;
    bool reaches = false;
    for (const Include& include : IncludesOf(header)) {
      const auto next = Resolve(root_, header, include.target);
      if (next && From(*next)) {
        reaches = true;
        break;
      }
    }
    known_[header] = reaches;
    return reaches;
  }

 private:
  fs::path root_;
  fs::path run_;
  std::map<fs::path, bool> known_;
};

// What the include check alone lets through, as "file:line: what", with paths
// from the project root: <...> includes of project headers, ../ in an include,
// the run object reached outside the app (directly or through other headers)
// and the run object declared outside the app.
std::vector<std::string> HouseRuleBreaks(const fs::path& projectRoot) {
  static const std::regex declaresRun(R"re(^\s*(struct|class)\s+Run\s*;)re");
  std::vector<std::string> found;
  RunReach reach(projectRoot);
  for (const std::string& folder : kCheckedFolders) {
    for (const fs::path& path : FilesUnder(projectRoot / folder)) {
      const std::string relative = fs::relative(path, projectRoot).generic_string();
      const bool inApp = relative.rfind("src/app/", 0) == 0;
      const auto where = [&](int line) { return relative + ":" + std::to_string(line) + ": "; };
      for (const Include& include : IncludesOf(path)) {
        if (include.angled && IsProjectPath(include.target))
          found.push_back(where(include.line) + "<" + include.target + "> is a project header");
        if (include.target.find("..") != std::string::npos)
          found.push_back(where(include.line) + "\"" + include.target + "\" climbs with ../");
        if (inApp || kSessionDrivers.count(relative) != 0)
          continue;
        const auto header = Resolve(projectRoot, path, include.target);
        if (header && reach.From(*header))
          found.push_back(where(include.line) + include.target + " brings in the run object");
      }
      if (inApp)
        continue;
      std::ifstream in(path);
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        if (std::regex_search(line, declaresRun))
          found.push_back(where(number) + "declares the run object");
      }
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

fs::path ProjectRoot() {
  return fs::path(PREPAY_SOURCE_DIR).parent_path();
}

TEST(Layering, NoFileOfSrcIncludesAHigherOrSiblingLayer) {
  const std::vector<std::string> found = UpwardIncludes(PREPAY_SOURCE_DIR);
  for (const std::string& include : found) ADD_FAILURE() << include;
}

TEST(Layering, IncludesAreQuotedAndTheRunObjectStaysWithTheApp) {
  for (const std::string& problem : HouseRuleBreaks(ProjectRoot())) ADD_FAILURE() << problem;
}

TEST(Layering, TheCheckNamesAnUpwardIncludeAndASiblingInclude) {
  const fs::path root = prepay::testing::TestFolder("layering");
  fs::remove_all(root);
  fs::create_directories(root / "console");
  fs::create_directories(root / "reports");
  fs::create_directories(root / "machine" / "screen");
  std::ofstream(root / "console" / "text.h") << "#pragma once\n#include \"app/run.h\"\n";
  std::ofstream(root / "machine" / "screen" / "screen.h")
      << "#pragma once\n#include \"machine/base/result.h\"\n"
         "#include \"machine/printing/printer_device.h\"\n";
  std::ofstream(root / "reports" / "table.cpp")
      << "#include \"reports/table.h\"\n#include \"console/text.h\"\n#include \"graphs/x.h\"\n";
  std::vector<std::string> found = UpwardIncludes(root);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "console/text.h:2: includes app/run.h",
                       "machine/screen/screen.h:3: includes machine/printing/printer_device.h",
                       "reports/table.cpp:3: includes graphs/x.h"}));
  fs::remove_all(root);
}

// Each hole on a small project of its own: the files written, what is named.
TEST(Layering, TheHouseRulesNameEachWayAroundTheIncludeCheck) {
  const std::string kRun = "#pragma once\nnamespace prepay { struct Run {}; }\n";
  const std::string kKeeping = "#pragma once\n#include \"app/run.h\"\n";
  const std::string kDriver = "#pragma once\n#include \"app/client_keeping.h\"\n";
  const struct {
    const char* what;
    std::map<std::string, std::string> files;
    std::vector<std::string> named;
  } cases[] = {
      {"a project header in angle brackets",
       {{"src/console/text.h",
         "#pragma once\n#include <vector>\n#include <machine/screen/screen.h>\n"},
        {"src/machine/screen/screen.h", "#pragma once\n"}},
       {"src/console/text.h:3: <machine/screen/screen.h> is a project header"}},
      {"a ../ path",
       {{"src/reports/table.cpp", "#include \"../console/text.h\"\n"},
        {"src/console/text.h", "#pragma once\n"}},
       {"src/reports/table.cpp:1: \"../console/text.h\" climbs with ../"}},
      {"the run object through an app header, two headers deep",
       {{"src/app/run.h", kRun},
        {"src/app/client_keeping.h", kKeeping},
        {"src/app/driver.h", kDriver},
        {"src/app/driver.cpp", "#include \"app/driver.h\"\n"},
        {"src/export_command/export_command.cpp", "#include \"app/driver.h\"\n"},
        {"src/main.cpp", "#include \"app/driver.h\"\n"}},
       {"src/export_command/export_command.cpp:1: app/driver.h brings in the run object"}},
      {"the run object declared outside the app",
       {{"src/app/run.h", kRun},
        {"src/app/driver.h", "#pragma once\nnamespace prepay {\nstruct Run;\n}\n"},
        {"src/client_files/client_file.h", "#pragma once\nnamespace prepay {\nstruct Run;\n}\n"}},
       {"src/client_files/client_file.h:3: declares the run object"}},
      {"fuzz and bench files, the session driver apart",
       {{"src/app/run.h", kRun},
        {"src/app/client_keeping.h", kKeeping},
        {"src/export/pdf.h", "#pragma once\n"},
        {"bench/bench.cpp", "#include <export/pdf.h>\n#include \"app/client_keeping.h\"\n"},
        {"fuzz/file_fuzzer.cpp", "class Run;\n#include \"../src/export/pdf.h\"\n"},
        {"fuzz/session_fuzzer.cpp", "#include \"app/client_keeping.h\"\n"}},
       {"bench/bench.cpp:1: <export/pdf.h> is a project header",
        "bench/bench.cpp:2: app/client_keeping.h brings in the run object",
        "fuzz/file_fuzzer.cpp:1: declares the run object",
        "fuzz/file_fuzzer.cpp:2: \"../src/export/pdf.h\" climbs with ../"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path root = prepay::testing::TestFolder("house-rules");
    fs::remove_all(root);
    for (const auto& [path, text] : c.files) {
      fs::create_directories((root / path).parent_path());
      std::ofstream(root / path) << text;
    }
    EXPECT_EQ(HouseRuleBreaks(root), c.named);
    fs::remove_all(root);
  }
}

}  // namespace
}  // namespace prepay
