// The layers of src/ use only the layers below them. Which layers there are, their
// ranks and what each links come from the build (cmake/layers.cmake writes them
// to layers.txt); what each file really includes comes from the compiler's own
// dependency files, of every source and of every header compiled alone, so that
// no spelling of an include (./, a macro, a path through another folder) gets
// past. A layer reaches only what it links, links only layers of a lower rank,
// and links nothing it does not include; the build links every layer alone
// (its link check), so a function of a layer above, declared by hand, fails to
// link. Beside that, the text of src/, fuzz/ and bench/ keeps the house rules:
// project headers in quotes, no ../, and the run object with the app: no file
// outside src/app/ sees it, directly or through other headers, or declares it
// for itself; only the drivers of whole sessions (main.cpp, the session fuzzer)
// hold one, as they must to run the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace prepay {
namespace {

namespace fs = std::filesystem;

// The files besides src/ that the rules hold for, and the ones among them
// that, like main.cpp, run a whole session and so hold a run object.
const std::vector<std::string> kCheckedFolders = {"src", "fuzz", "bench"};
const std::set<std::string> kSessionDrivers = {"src/main.cpp", "fuzz/session_fuzzer.cpp"};

// The files whose text is C++, where an include or a declaration can stand.
const std::set<std::string> kSourceExtensions = {".h", ".hpp", ".cpp", ".cc", ".inc"};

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

// A layer as the build declares it, and the objects compiled of it. A program
// (main.cpp, the report tests) is named by its path from the project root.
struct Layer {
  int rank = 0;
  bool program = false;
  std::vector<std::string> links;
  std::vector<fs::path> objects;
};

// layers.txt: "layer NAME RANK LINKS...", "program PATH RANK LINKS..." and
// "objects NAME OBJECT...".
std::map<std::string, Layer> ReadLayers(const fs::path& manifest) {
  std::map<std::string, Layer> layers;
  std::ifstream in(manifest);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    std::string name;
    words >> kind >> name;
    Layer& layer = layers[name];
    if (kind == "layer" || kind == "program") {
      layer.program = kind == "program";
      words >> layer.rank;
      for (std::string link; words >> link;) layer.links.push_back(link);
    } else if (kind == "objects") {
      for (std::string object; words >> object;) layer.objects.emplace_back(object);
    }
  }
  return layers;
}

// The file a dependency file was written for and every file it reaches, from
// the first rule of a make-style dependency file (paths relative to the
// folder the compiler ran in, blanks in names escaped).
std::vector<fs::path> ReadDependencyFile(const fs::path& file, const fs::path& base) {
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<fs::path> paths;
  std::string word;
  bool target = true;
  const auto end = [&] {
    if (word.empty())
      return;
    if (target) {
      target = word.back() != ':';
    } else {
      const fs::path path(word);
      paths.push_back(fs::weakly_canonical(path.is_absolute() ? path : base / path));
    }
    word.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\n')) {
      if (text[i + 1] == ' ')
        word += ' ';
      else
        end();
      ++i;
    } else if (c == ' ' || c == '\t') {
      end();
    } else if (c == '\n') {
      end();
      if (!target)
        break;  // the first rule is the whole of what it reaches
    } else {
      word += c;
    }
  }
  end();
  return paths;
}

std::set<std::string> StoodOn(const std::map<std::string, Layer>& layers, const std::string& name) {
  std::set<std::string> below;
  std::vector<std::string> next = {name};
  while (!next.empty()) {
    const std::string layer = next.back();
    next.pop_back();
    const auto found = layers.find(layer);
    if (found == layers.end())
      continue;
    for (const std::string& link : found->second.links) {
      if (below.insert(link).second)
        next.push_back(link);
    }
  }
  return below;
}

// Whether a path names a header of the project's own (src/ or the tests' support).
bool IsProjectPath(const fs::path& projectRoot, const std::string& target) {
  const std::string first = fs::path(target).begin()->string();
  return first == "support" || fs::is_directory(projectRoot / "src" / first);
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

// The sources of a layer as the project holds them: those of its folder (not
// of the folders below it), or a program's file or folder.
std::vector<fs::path> FilesOfLayer(const fs::path& projectRoot, const std::string& name,
                                   const Layer& layer) {
  const fs::path place = layer.program ? projectRoot / name : projectRoot / "src" / name;
  if (!fs::is_directory(place))
    return fs::is_regular_file(place) ? std::vector<fs::path>{place} : std::vector<fs::path>{};
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(place)) {
    if (entry.is_regular_file() && kSourceExtensions.count(entry.path().extension().string()) != 0)
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Every use of a layer that the layer does not stand on, as "file: what", with
// paths from the project root: a file reaching a header of a layer it does not
// link (directly or through the layers it links), a header of no layer, the run
// object outside the app, and each link line that names a layer of no lower
// rank. `build` is the folder the compiler ran in; headers compiled alone stand
// in layer_headers/ there. Beside that, from the text of the layer's files, the
// link line names exactly the layers they include: one a file includes by name
// and the layer reaches only through another link, and one linked that none of
// its files includes, are named too.
std::vector<std::string> DependencyBreaks(const fs::path& projectRoot, const fs::path& build,
                                          const std::map<std::string, Layer>& layers) {
  const fs::path root = fs::weakly_canonical(projectRoot);
  const fs::path source = root / "src";
  const fs::path alone = fs::weakly_canonical(build / "layer_headers");
  const auto under = [](const fs::path& path, const fs::path& folder) -> std::optional<fs::path> {
    const fs::path relative = path.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..")
      return std::nullopt;
    return relative;
  };
  std::vector<std::string> found;
  for (const auto& [name, layer] : layers) {
    const std::set<std::string> below = StoodOn(layers, name);
    const bool holdsRun = name == "app" || kSessionDrivers.count(name) != 0;
    for (const fs::path& object : layer.objects) {
      const fs::path depFile = object.string() + ".d";
      if (!fs::exists(depFile)) {
        found.push_back(depFile.string() + ": missing (is the build complete?)");
        continue;
      }
      const std::vector<fs::path> paths = ReadDependencyFile(depFile, build);
      if (paths.empty())
        continue;
      // The unit: the source compiled, or the header a unit of layer_headers/ holds.
      std::string unit = paths.front().string();
      if (const auto header = under(paths.front(), alone))
        unit = "src/" + fs::path(*header).replace_extension().generic_string();
      else if (const auto file = under(paths.front(), root))
        unit = file->generic_string();
      // The unit itself first, then what it reaches.
      for (auto path = paths.begin() + 1; path != paths.end(); ++path) {
        const auto relative = under(*path, source);
        if (!relative)
          continue;
        const std::string header = relative->generic_string();
        const std::string target = LayerOf(*relative);
        if (header == "app/run.h" && !holdsRun)
          found.push_back(unit + ": brings in the run object");
        if (target == name)
          continue;
        if (layers.count(target) == 0)
          found.push_back(unit + ": includes " + header + ", which is in no layer");
        else if (below.count(target) == 0)
          found.push_back(unit + ": includes " + header + ", which " + name + " does not stand on");
      }
    }
    const std::vector<fs::path> files = FilesOfLayer(root, name, layer);
    std::set<std::string> included;
    for (const fs::path& file : files) {
      for (const Include& include : IncludesOf(file)) {
        const auto header = Resolve(root, file, include.target);
        const auto relative = header ? under(*header, source) : std::nullopt;
        if (!relative || LayerOf(*relative) == name)
          continue;
        const std::string target = LayerOf(*relative);
        included.insert(target);
        const bool linked =
            std::find(layer.links.begin(), layer.links.end(), target) != layer.links.end();
        // One it does not stand on at all is named above, from the compiler's view.
        if (!linked && below.count(target) != 0)
          found.push_back(under(file, root)->generic_string() + ":" + std::to_string(include.line) +
                          ": includes " + include.target + ", but " + name + " does not link " +
                          target);
      }
    }
    for (const std::string& link : layer.links) {
      const auto linked = layers.find(link);
      if (linked == layers.end() || linked->second.rank >= layer.rank)
        found.push_back(name + ": links " + link + ", which is not below it");
      else if (!files.empty() && included.count(link) == 0)
        found.push_back(name + ": links " + link + ", which none of its files includes");
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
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

// The text with its comments blanked out, line breaks kept, so that a match
// still falls on its line.
std::string WithoutComments(std::string text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t stop = 0;
    if (text.compare(i, 2, "//") == 0)
      stop = std::min(text.find('\n', i), text.size());
    else if (text.compare(i, 2, "/*") == 0)
      stop = std::min(text.find("*/", i + 2), text.size() - 2) + 2;
    else
      stop = ++i;
    for (; i < stop; ++i) {
      if (text[i] != '\n')
        text[i] = ' ';
    }
  }
  return text;
}

// What the include check alone lets through, as "file:line: what", with paths
// from the project root: <...> includes of project headers, ../ in an include,
// the run object reached outside the app (directly or through other headers)
// and the run object declared outside the app.
std::vector<std::string> HouseRuleBreaks(const fs::path& projectRoot) {
  static const std::regex declaresRun(R"re(\b(struct|class)\s+Run\b)re");
  std::vector<std::string> found;
  RunReach reach(projectRoot);
  for (const std::string& folder : kCheckedFolders) {
    for (const fs::path& path : FilesUnder(projectRoot / folder)) {
      const std::string relative = fs::relative(path, projectRoot).generic_string();
      const bool inApp = relative.rfind("src/app/", 0) == 0;
      const auto where = [&](int line) { return relative + ":" + std::to_string(line) + ": "; };
      for (const Include& include : IncludesOf(path)) {
        if (include.angled && IsProjectPath(projectRoot, include.target))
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
      if (kSourceExtensions.count(path.extension().string()) == 0)
        continue;
      std::ifstream in(path);
      const std::string text = WithoutComments(
          std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
      for (auto match = std::sregex_iterator(text.begin(), text.end(), declaresRun);
           match != std::sregex_iterator(); ++match) {
        const auto start = text.begin() + match->position();
        found.push_back(where(1 + static_cast<int>(std::count(text.begin(), start, '\n'))) +
                        "declares the run object");
      }
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

fs::path ProjectRoot() {
  return fs::path(PREPAY_SOURCE_DIR).parent_path();
}

TEST(Layering, EveryLayerUsesOnlyTheLayersItStandsOn) {
  const fs::path build = PREPAY_BUILD_DIR;
  const std::map<std::string, Layer> layers = ReadLayers(build / "layers.txt");
  ASSERT_GT(layers.size(), 10u) << "no layers in " << build / "layers.txt";
  for (const std::string& problem : DependencyBreaks(ProjectRoot(), build, layers))
    ADD_FAILURE() << problem;
}

// The client file is read and written from the terms and the plan alone: no
// screen, report or graph stands under it.
TEST(Layering, TheClientFilesStandOnComputeAndModelAlone) {
  const std::map<std::string, Layer> layers = ReadLayers(fs::path(PREPAY_BUILD_DIR) / "layers.txt");
  ASSERT_EQ(layers.count("client_files"), 1u);
  std::set<std::string> besidesTheMachine;
  for (const std::string& layer : StoodOn(layers, "client_files")) {
    if (layer.rfind("machine/", 0) != 0)
      besidesTheMachine.insert(layer);
  }
  EXPECT_EQ(besidesTheMachine, (std::set<std::string>{"compute", "model"}));
}

TEST(Layering, IncludesAreQuotedAndTheRunObjectStaysWithTheApp) {
  for (const std::string& problem : HouseRuleBreaks(ProjectRoot())) ADD_FAILURE() << problem;
}

std::string RunCommand(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, got);
  status = ::pclose(pipe);
  return output;
}

// A project of four layers and a program built with the build's own layer
// rules, every way of reaching upward written into it once: each is named, and
// the hand-written declaration fails the lowest layer's link check; so is a
// layer included by name but not linked, and one linked but not included.
TEST(Layering, EachKindOfUpwardUseIsNamedOrFailsToLink) {
  const fs::path root = prepay::testing::TestFolder("layer-fixture");
  const std::map<std::string, std::string> files = {
      {"CMakeLists.txt",
       "cmake_minimum_required(VERSION 3.25)\nproject(fixture CXX)\n"
       "set(CMAKE_CXX_STANDARD 20)\nset(PREPAY_LAYER_CHECKS ON)\n"
       "include(" +
           (ProjectRoot() / "cmake" / "layers.cmake").string() +
           ")\n"
           "prepay_layer(low RANK 0)\nprepay_layer(mid RANK 1 LINKS low)\n"
           "prepay_layer(high RANK 2 LINKS mid)\nprepay_layer(app RANK 3 LINKS high)\n"
           "add_executable(tool src/tool.cpp)\n"
           "prepay_layer_program(tool src/tool.cpp RANK 1 LINKS low)\n"
           "prepay_write_layer_manifest()\n"},
      {"src/low/low.h", "#pragma once\nint Low();\n"},
      {"src/low/low.cpp", "#include \"low/low.h\"\nint Low() { return 1; }\n"},
      {"src/low/dot_path.cpp", "#include \"./high/high.h\"\n"},
      {"src/low/angled.cpp", "#include <high/high.h>\n"},
      {"src/low/absolute.cpp", "#include \"" + (root / "src/high/high.h").string() + "\"\n"},
      {"src/low/macro.cpp", "#define HIGH_HEADER \"high/high.h\"\n#include HIGH_HEADER\n"},
      {"src/low/through.h", "#pragma once\n#include \"low/../mid/mid.h\"\n"},
      {"src/low/declared.cpp",
       "namespace fixture { int High(); }\nint UsesHigh() { return fixture::High(); }\n"},
      {"src/mid/mid.h", "#pragma once\nint Mid();\n"},
      {"src/mid/mid.cpp",
       "#include \"mid/mid.h\"\n#include \"low/low.h\"\nint Mid() { return Low(); }\n"},
      {"src/high/high.h", "#pragma once\nnamespace fixture { int High(); }\n"},
      {"src/high/high.cpp",
       "#include \"high/high.h\"\n#include \"app/run.h\"\nint fixture::High() { return 3; }\n"},
      {"src/app/run.h", "#pragma once\nstruct Run {};\n"},
      {"src/app/app.cpp",
       "#include \"app/run.h\"\n#include \"high/high.h\"\n#include \"low/low.h\"\n"},
      {"src/tool.cpp",
       "#include \"low/low.h\"\n#include \"mid/mid.h\"\nint main() { return Low(); }\n"},
  };
  for (const auto& [path, text] : files) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  }
  const fs::path build = root / "build";
  int status = 0;
  const std::string configured =
      RunCommand(std::string(PREPAY_CMAKE) + " -S " + root.string() + " -B " + build.string() +
                     " -DCMAKE_CXX_COMPILER=" + PREPAY_CXX,
                 status);
  ASSERT_EQ(status, 0) << configured;
  const std::string built =
      RunCommand(std::string(PREPAY_CMAKE) + " --build " + build.string() + " -j 4 -- -k", status);
  EXPECT_NE(status, 0) << built;
  EXPECT_NE(built.find("declared.cpp"), std::string::npos) << built;
  EXPECT_NE(built.find("undefined reference to `fixture::High()'"), std::string::npos) << built;
  EXPECT_EQ(DependencyBreaks(root, build, ReadLayers(build / "layers.txt")),
            (std::vector<std::string>{
                "high: links mid, which none of its files includes",
                "src/app/app.cpp:3: includes low/low.h, but app does not link low",
                "src/high/high.cpp: brings in the run object",
                "src/high/high.cpp: includes app/run.h, which high does not stand on",
                "src/low/absolute.cpp: includes high/high.h, which low does not stand on",
                "src/low/angled.cpp: includes high/high.h, which low does not stand on",
                "src/low/dot_path.cpp: includes high/high.h, which low does not stand on",
                "src/low/macro.cpp: includes high/high.h, which low does not stand on",
                "src/low/through.h: includes mid/mid.h, which low does not stand on",
                "src/tool.cpp: includes mid/mid.h, which src/tool.cpp does not stand on",
            }));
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
      {"the run object declared outside the app: on one line with its namespace, over lines, in "
       "use",
       {{"src/app/run.h", kRun},
        {"src/app/driver.h", "#pragma once\nnamespace prepay {\nstruct Run;\n}\n"},
        {"src/client_files/client_file.h", "#pragma once\nnamespace prepay {\nstruct Run;\n}\n"},
        {"src/reports/table.h", "#pragma once\nnamespace prepay { struct Run; }  // Run\n"},
        {"src/reports/row.h", "#pragma once\n// struct Run; is the app's\nstruct Runway;\n"},
        {"src/graphs/graph.h",
         "#pragma once\n/* class Run; */ namespace prepay {\nclass  // the session\n  Run;\n}\n"},
        {"src/console/console.h", "#pragma once\nnamespace prepay { class Run* run; }\n"},
        {"src/reports/README.md", "The struct Run is the app's.\n"}},
       {"src/client_files/client_file.h:3: declares the run object",
        "src/console/console.h:2: declares the run object",
        "src/graphs/graph.h:3: declares the run object",
        "src/reports/table.h:2: declares the run object"}},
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
