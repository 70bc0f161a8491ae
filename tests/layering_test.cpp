// The layers of src/ include only downward:
// platform <- model <- compute <- shell <- entry, reports, graphs <- files <- app, export
// <- main.cpp. Layers of one rank stand side by side and never include one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace prepay {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, int>& LayerRanks() {
  static const std::map<std::string, int> ranks = {
      {"platform", 0}, {"model", 1},   {"compute", 2},  {"shell", 3},
      {"entry", 4},    {"reports", 4}, {"graphs", 4},   {"files", 5},
      {"app", 6},      {"export", 6},  {"main.cpp", 7}, {"export_main.cpp", 7},
  };
  return ranks;
}

// The layer a path under src/ belongs to: its first component.
std::string LayerOf(const fs::path& relative) {
  return relative.begin()->string();
}

// Every include of a higher layer, or of a sibling, as "file:line: includes x".
std::vector<std::string> UpwardIncludes(const fs::path& sourceRoot) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sourceRoot)) {
    if (!entry.is_regular_file())
      continue;
    const fs::path relative = fs::relative(entry.path(), sourceRoot);
    const std::string own = LayerOf(relative);
    const auto ownRank = LayerRanks().find(own);
    if (ownRank == LayerRanks().end()) {
      found.push_back(relative.string() + ": not in any layer");
      continue;
    }
    std::ifstream file(entry.path());
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include))
        continue;
      const std::string target = LayerOf(fs::path(match[1].str()));
      const auto targetRank = LayerRanks().find(target);
      if (targetRank == LayerRanks().end() || target == own)
        continue;
      if (targetRank->second >= ownRank->second) {
        found.push_back(relative.string() + ":" + std::to_string(number) + ": includes " +
                        match[1].str());
      }
    }
  }
  return found;
}

TEST(Layering, NoFileOfSrcIncludesAHigherOrSiblingLayer) {
  const std::vector<std::string> found = UpwardIncludes(PREPAY_SOURCE_DIR);
  for (const std::string& include : found) ADD_FAILURE() << include;
}

// The run object belongs to the app and main.cpp: what stands above the app
// (the export) is given only app headers that do not bring the run with them.
TEST(Layering, OnlyTheAppAndMainSeeTheRunObject) {
  static const std::regex include(R"re(^\s*#\s*include\s*"(app/[^"]+)")re");
  const fs::path root = PREPAY_SOURCE_DIR;
  const auto includesRun = [&](const std::string& header) {
    std::ifstream file(root / header);
    std::string line;
    std::smatch match;
    while (std::getline(file, line)) {
      if (std::regex_search(line, match, include) && match[1] == "app/run.h")
        return true;
    }
    return header == "app/run.h";
  };
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const fs::path relative = fs::relative(entry.path(), root);
    if (!entry.is_regular_file() || LayerOf(relative) == "app" || LayerOf(relative) == "main.cpp")
      continue;
    std::ifstream file(entry.path());
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
      std::smatch match;
      if (std::regex_search(line, match, include) && includesRun(match[1].str()))
        ADD_FAILURE() << relative.string() << ":" << number << ": brings in the run object";
    }
  }
}

TEST(Layering, TheCheckNamesAnUpwardIncludeAndASiblingInclude) {
  const fs::path root = fs::path(::testing::TempDir()) / "layering";
  fs::remove_all(root);
  fs::create_directories(root / "shell");
  fs::create_directories(root / "reports");
  std::ofstream(root / "shell" / "console.h") << "#pragma once\n#include \"app/run.h\"\n";
  std::ofstream(root / "reports" / "table.cpp")
      << "#include \"reports/table.h\"\n#include \"shell/console.h\"\n#include \"graphs/x.h\"\n";
  std::vector<std::string> found = UpwardIncludes(root);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"reports/table.cpp:3: includes graphs/x.h",
                                             "shell/console.h:2: includes app/run.h"}));
  fs::remove_all(root);
}

}  // namespace
}  // namespace prepay
