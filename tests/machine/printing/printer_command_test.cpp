#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "machine/printing/printer_device.h"

namespace prepay {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed afterwards.
struct TestFolder {
  TestFolder()
      : path(fs::temp_directory_path() /
             ("prepay-command-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TestFolder() { fs::remove_all(path); }
  std::string Read(const std::string& name) const {
    std::stringstream text;
    text << std::ifstream(path / name, std::ios::binary).rdbuf();
    return text.str();
  }
  fs::path path;
};

std::string ProblemText(PrinterDevice& printer) {
  const std::optional<PrinterProblem> problem = printer.TakeProblem();
  return problem ? problem->Text() : "none";
}

// One report to a command, waited for as the program would.
std::string PrintOneReport(const std::string& target, std::string_view text = "line") {
  PrinterDevice printer(target, MakeSinkForTarget(target), PrinterCharset::Utf8);
  printer.Write(text);
  printer.EndLine();
  printer.FormFeed();
  printer.EndJob();
  printer.WaitWhileBusy(10000);
  EXPECT_FALSE(printer.Busy()) << target;
  return ProblemText(printer);
}

TEST(PrinterCommand, ReceivesTheReportAndEndsWithIt) {
  TestFolder folder;
  EXPECT_EQ(PrintOneReport("|cat > " + (folder.path / "out").string(), "\xCD"), "none");
  EXPECT_EQ(folder.Read("out"), "═\r\n\f\r\n");
}

TEST(PrinterCommand, AFailureIsNamedWithTheLastLineOfItsErrorOutput) {
  const struct {
    const char* target;
    const char* message;
  } cases[] = {
      {"|echo first >&2; echo 'no  printer' >&2; exit 3",
       "Printer |echo first >&2; echo 'no  printer' >&2; exit 3 failed: no  printer"},
      {"|cat > /dev/null; exit 4", "Printer |cat > /dev/null; exit 4 failed: status 4"},
      {"|nosuchcommand-for-prepay",
       "Printer |nosuchcommand-for-prepay failed: sh: 1: nosuchcommand-for-prepay: not found"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintOneReport(c.target), c.message);
}

TEST(PrinterCommand, ItsOutputNeverReachesTheTerminal) {
  TestFolder folder;
  const fs::path captured = folder.path / "terminal";
  const int savedOut = ::dup(STDOUT_FILENO);
  const int savedErr = ::dup(STDERR_FILENO);
  const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(file, STDOUT_FILENO);
  ::dup2(file, STDERR_FILENO);
  const std::string problem = PrintOneReport("|cat; echo written >&2");
  ::dup2(savedOut, STDOUT_FILENO);
  ::dup2(savedErr, STDERR_FILENO);
  for (int fd : {file, savedOut, savedErr}) ::close(fd);
  EXPECT_EQ(problem, "none");
  EXPECT_EQ(folder.Read("terminal"), "");
}

// The program ignores SIGPIPE and may hold signals back; the command must not
// inherit either.
TEST(PrinterCommand, StartsWithDefaultSignalsAndNoneBlocked) {
  TestFolder folder;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  sigaction(SIGPIPE, &ignore, &previous);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, &blocked, &mask);
  const std::string problem =
      PrintOneReport("|cat > /dev/null; grep -E '^Sig(Ign|Blk)' " +
                     std::string("/proc/self/status > ") + (folder.path / "signals").string());
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  sigaction(SIGPIPE, &previous, nullptr);
  EXPECT_EQ(problem, "none");
  // Lines "SigBlk:\tHEX" and "SigIgn:\tHEX".
  std::istringstream lines(folder.Read("signals"));
  std::string name;
  std::string hex;
  int seen = 0;
  while (lines >> name >> hex) {
    const unsigned long long set = std::stoull(hex, nullptr, 16);
    ++seen;
    if (name == "SigIgn:") {
      EXPECT_EQ(set & (1ull << (SIGPIPE - 1)), 0u) << hex;
    } else {
      EXPECT_EQ(set, 0u) << name << hex;
    }
  }
  EXPECT_EQ(seen, 2);
}

// A command that does not read: the report is kept for it, and nothing waits.
TEST(PrinterCommand, ABusyCommandNeverHoldsTheProgram) {
  const auto start = std::chrono::steady_clock::now();
  PrinterDevice printer("|sleep 100", MakeSinkForTarget("|sleep 100"), PrinterCharset::Utf8);
  for (int line = 0; line < 20000; ++line) {
    printer.Write("a line of a long report that the command never reads");
    printer.EndLine();
  }
  printer.FormFeed();
  printer.EndJob();
  printer.WaitWhileBusy(100);
  EXPECT_TRUE(printer.Busy());
  printer.StopCommands();
  EXPECT_FALSE(printer.Busy());
  EXPECT_EQ(ProblemText(printer),
            "Printer |sleep 100 was ended: the last report may be incomplete");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// Several commands still at work when they are ended are counted, not told
// as one report.
TEST(PrinterCommand, SeveralEndedJobsAreCounted) {
  PrinterDevice printer("|sleep 100", MakeSinkForTarget("|sleep 100"), PrinterCharset::Utf8);
  for (int report = 0; report < 3; ++report) {
    printer.Write("report");
    printer.FormFeed();
    printer.EndJob();
  }
  printer.StopCommands();
  EXPECT_EQ(ProblemText(printer),
            "Printer |sleep 100 was ended: the last 3 reports may be incomplete");
}

// The process a command wrote into `file`, once it has.
pid_t PidWrittenTo(const fs::path& file) {
  for (int tries = 0; tries < 500; ++tries) {
    pid_t pid = 0;
    if (std::ifstream(file) >> pid && pid > 0)
      return pid;
    ::poll(nullptr, 0, 10);
  }
  return 0;
}

// Gone or a zombie: whoever adopted it has yet to reap it.
bool EndsSoon(pid_t pid) {
  for (int tries = 0; tries < 500; ++tries) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string number, name, state;
    if (!(stat >> number >> name >> state) || state == "Z")
      return true;
    ::poll(nullptr, 0, 10);
  }
  return false;
}

// Ending a command waits for it as long as it takes to end, and a command
// that ignores SIGTERM is killed after the grace.
TEST(PrinterCommand, EndingWaitsOnlyAsLongAsTheCommandTakes) {
  TestFolder folder;
  const fs::path pidFile = folder.path / "pid";
  for (const auto& [trap, least, most] : {std::tuple{"", 0, 400}, {"trap '' TERM; ", 450, 1500}}) {
    fs::remove(pidFile);
    const std::string target =
        std::string("|") + trap + "echo $$ > " + pidFile.string() + "; sleep 100";
    PrinterDevice printer(target, MakeSinkForTarget(target), PrinterCharset::Utf8);
    printer.Write("report");
    printer.EndJob();
    ASSERT_GT(PidWrittenTo(pidFile), 0) << target;
    const auto start = std::chrono::steady_clock::now();
    printer.StopCommands();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    EXPECT_FALSE(printer.Busy()) << target;
    EXPECT_GE(took, least) << target;
    EXPECT_LE(took, most) << target;
  }
}

// A command dies with prepay, even when prepay is killed outright.
TEST(PrinterCommand, TheCommandDiesWithTheProgram) {
  TestFolder folder;
  const fs::path pidFile = folder.path / "pid";
  const pid_t program = ::fork();
  if (program == 0) {
    const std::string target = "|echo $$ > " + pidFile.string() + "; exec sleep 100";
    PrinterDevice printer(target, MakeSinkForTarget(target), PrinterCharset::Utf8);
    printer.Write("report");
    printer.EndJob();
    // The shell creates the file before it writes the number: killed in
    // between, the command would die with no number left to check.
    while (PidWrittenTo(pidFile) == 0) {
    }
    std::raise(SIGKILL);
  }
  ::waitpid(program, nullptr, 0);
  const pid_t command = PidWrittenTo(pidFile);
  ASSERT_GT(command, 0);
  EXPECT_TRUE(EndsSoon(command));
}

// What a command leaves running in the background ends with its job.
TEST(PrinterCommand, AJobEndsWithEverythingItStarted) {
  TestFolder folder;
  const fs::path pidFile = folder.path / "pid";
  const std::string target = "|sleep 100 & echo $! > " + pidFile.string() + "; cat > /dev/null";
  EXPECT_EQ(PrintOneReport(target), "none");
  const pid_t background = PidWrittenTo(pidFile);
  ASSERT_GT(background, 0);
  EXPECT_TRUE(EndsSoon(background));
}

}  // namespace
}  // namespace prepay
