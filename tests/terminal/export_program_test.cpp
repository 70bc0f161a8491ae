// `prepay export` runs an export program of its own for a PDF, and the programs
// load only the libraries they need: an interactive session, --version and
// the text, CSV and JSON exports map no library that only the PDF uses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "machine/system/helper_program.h"
#include "support/export_files.h"
#include "terminal/pty_terminal.h"

namespace prepay::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExportProgram = fs::path(PREPAY_BINARY).parent_path() / "prepay-export";

// Libraries only the PDF export needs.
const std::vector<std::string> kExportLibraries = {
    "libcairo", "libfontconfig", "libfreetype", "libpango", "libX11", "libxcb", "libpixman"};

struct Finished {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  return text;
}

Finished RunProgram(const fs::path& program, const std::vector<std::string>& args) {
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0)
    return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(err[0]);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  Finished finished;
  // The outputs here are small: one after the other cannot block the child.
  finished.out = ReadAll(out[0]);
  finished.err = ReadAll(err[0]);
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(child, &status, 0);
  finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return finished;
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ExportLibrariesMapped(const std::string& maps) {
  std::vector<std::string> found;
  for (const std::string& library : kExportLibraries) {
    if (maps.find("/" + library) != std::string::npos)
      found.push_back(library);
  }
  return found;
}

char ProcessState(pid_t pid) {
  const std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t end = stat.rfind(')');
  return end == std::string::npos || end + 2 >= stat.size() ? '?' : stat[end + 2];
}

// The memory map of `program` run with `option`, read while the program is
// stopped in writing its answer to a pipe that is already full.
std::string MapsWhileAnswering(const fs::path& program, const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0)
    return {};
  fcntl(out[1], F_SETFL, O_NONBLOCK);
  const std::string filler(4096, 'x');
  while (write(out[1], filler.data(), filler.size()) > 0) {
  }
  fcntl(out[1], F_SETFL, 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  // The loader never sleeps; a sleeping program is blocked in its write.
  std::string maps;
  for (int tries = 0; tries < 500; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ProcessState(child) == 'S') {
      maps = FileText("/proc/" + std::to_string(child) + "/maps");
      break;
    }
  }
  ReadAll(out[0]);
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program << " " << args.front();
  return maps;
}

TEST(ExportProgram, IsLookedForBesideTheProgramThenInItsLibexecFolder) {
  EXPECT_EQ(HelperProgramPlaces("/opt/prepay/bin/prepay", "prepay-export"),
            (std::vector<fs::path>{"/opt/prepay/bin/prepay-export",
                                   "/opt/prepay/libexec/prepay/prepay-export"}));
}

TEST(ExportProgram, PrepayExportRunsItWithTheSameArgumentsAndStatus) {
  const Finished help = RunProgram(PREPAY_BINARY, {"export", "--help"});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.out.rfind("usage: prepay export FILE", 0), 0u) << help.out;
  const Finished direct = RunProgram(kExportProgram, {"--help"});
  EXPECT_EQ(help.out, direct.out);

  // A PDF is written by the export program, the rest by prepay itself: the
  // same either way.
  for (const char* output : {"x.pdf", "x.txt"}) {
    const Finished missing =
        RunProgram(PREPAY_BINARY, {"export", "/nonexistent/client.toml", output});
    const Finished missingDirect = RunProgram(kExportProgram, {"/nonexistent/client.toml", output});
    EXPECT_EQ(missing.status, 2) << output;
    EXPECT_EQ(missing.status, missingDirect.status) << output;
    EXPECT_EQ(missing.err, missingDirect.err) << output;
    EXPECT_EQ(missing.err.rfind("prepay: ", 0), 0u) << missing.err;
  }
}

class InstalledLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::copy_file(PREPAY_BINARY, root / "bin" / "prepay");
  }
  void TearDown() override { fs::remove_all(root); }
  // One folder a test: tests run side by side.
  fs::path root = fs::path(::testing::TempDir()) /
                  ("prepay-layout-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(InstalledLayout, TheExportProgramIsFoundInLibexec) {
  fs::create_directories(root / "libexec" / "prepay");
  fs::copy_file(kExportProgram, root / "libexec" / "prepay" / "prepay-export");
  // It read the client file, so it ran.
  const Finished pdf =
      RunProgram(root / "bin" / "prepay", {"export", "/nonexistent/client.toml", "x.pdf"});
  EXPECT_EQ(pdf.status, 2) << pdf.err;
  EXPECT_NE(pdf.err.find("/nonexistent/client.toml"), std::string::npos) << pdf.err;
}

// Only a PDF needs it: the help and the other exports do without.
TEST_F(InstalledLayout, AMissingExportProgramIsSaidAndExitsWith2) {
  const Finished pdf =
      RunProgram(root / "bin" / "prepay", {"export", "/nonexistent/client.toml", "x.pdf"});
  EXPECT_EQ(pdf.status, 2);
  EXPECT_EQ(pdf.out, "");
  EXPECT_EQ(pdf.err.rfind("prepay: the program prepay-export is missing", 0), 0u) << pdf.err;
  EXPECT_NE(pdf.err.find((root / "libexec" / "prepay" / "prepay-export").string()),
            std::string::npos)
      << pdf.err;
  EXPECT_EQ(pdf.err.find('\n'), pdf.err.size() - 1) << pdf.err;
  const Finished help = RunProgram(root / "bin" / "prepay", {"export", "--help"});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.out.rfind("usage: prepay export FILE", 0), 0u) << help.out;
}

TEST(ExportLibraries, VersionHelpAndTheExportsButPdfMapNone) {
  const fs::path folder = TestFolder("export-libraries");
  const std::string client = (folder / "client.toml").string();
  std::ofstream(client) << ClientFile({}, "investment_rate = 8\n");
  // The printout on standard output stands for text, CSV and JSON: one path.
  const std::vector<std::vector<std::string>> runs = {
      {"--version"}, {"--help"}, {"export", "--help"}, {"export", client, "-"}};
  for (const std::vector<std::string>& args : runs) {
    const std::string maps = MapsWhileAnswering(PREPAY_BINARY, args);
    ASSERT_NE(maps.find("libc.so"), std::string::npos) << args.back();
    EXPECT_EQ(ExportLibrariesMapped(maps), std::vector<std::string>{}) << args.back();
  }
  // The way of looking sees them where they are.
  const std::string exportMaps = MapsWhileAnswering(kExportProgram, {"--help"});
  EXPECT_NE(exportMaps.find("/libcairo"), std::string::npos);
}

TEST(ExportLibraries, AnInteractiveSessionMapsNone) {
  PtyTerminal terminal;
  ASSERT_TRUE(terminal.WaitForRow(8, "Optional Payment Plan Calculation"));
  const std::string maps = FileText("/proc/" + std::to_string(terminal.pid()) + "/maps");
  ASSERT_NE(maps.find("libc.so"), std::string::npos);
  EXPECT_EQ(ExportLibrariesMapped(maps), std::vector<std::string>{});
}

}  // namespace
}  // namespace prepay::testing
