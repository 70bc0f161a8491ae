// `prepay export --to DIR FILE...` through the real binary: the clients that
// fail are told one line each on standard error, and a terminal sees the
// count of clients done rewritten on one line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/export_files.h"

namespace prepay {
namespace {

namespace fs = std::filesystem;

struct Finished {
  int status = -1;
  std::string err;
};

// Runs `prepay args...` with standard error on `errFd` (a pipe's or a
// terminal's end), read from `readFd` until it closes.
Finished RunWithErrorOn(const std::vector<std::string>& args, int errFd, int readFd) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int nothing = ::open("/dev/null", O_RDWR);
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(nothing, STDOUT_FILENO);
    ::dup2(errFd, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(PREPAY_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(PREPAY_BINARY, argv.data());
    _exit(127);
  }
  ::close(errFd);
  Finished finished;
  char buffer[4096];
  for (;;) {
    pollfd readable{readFd, POLLIN, 0};
    if (::poll(&readable, 1, 30000) <= 0)
      break;
    const ssize_t got = ::read(readFd, buffer, sizeof buffer);
    if (got <= 0)  // end of the pipe, or EIO once a terminal has no writer left
      break;
    finished.err.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(readFd);
  int status = 0;
  ::waitpid(child, &status, 0);
  finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return finished;
}

class BatchExportProgram : public ::testing::Test {
 protected:
  BatchExportProgram() {
    for (const char* name : {"lee.toml", "ann.toml", "kim.toml"})
      testing::WriteFile(folder / name, testing::ClientFile({}, "investment_rate = 8\n"));
    testing::WriteFile(folder / "bad.toml", "term_months = 12\n");
  }
  std::vector<std::string> Args(const std::vector<std::string>& names) const {
    std::vector<std::string> args = {"export", "--to", out.string(), "--format", "pdf,csv"};
    for (const std::string& name : names) args.push_back((folder / name).string());
    return args;
  }
  fs::path folder = testing::ExportFolder();
  fs::path out = folder / "plans";
};

TEST_F(BatchExportProgram, ABadClientIsOneLineAndTheOthersAreWritten) {
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  const Finished finished =
      RunWithErrorOn(Args({"lee.toml", "bad.toml", "ann.toml"}), err[1], err[0]);
  EXPECT_EQ(finished.status, 1);
  EXPECT_EQ(finished.err,
            "prepay: " + (folder / "bad.toml").string() + ":1: original_balance is missing\n")
      << "no progress line when standard error is no terminal";
  for (const char* name : {"lee.pdf", "lee.csv", "ann.pdf", "ann.csv"})
    EXPECT_GT(fs::file_size(out / name), 0u) << name;
  EXPECT_FALSE(fs::exists(out / "bad.pdf"));
}

// One client at a time, so the order is known: a failure takes the count's
// line and the count goes on below it.
TEST_F(BatchExportProgram, ATerminalSeesTheCountOfClientsDoneOnOneLine) {
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const int side = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(side, 0);
  std::vector<std::string> args = Args({"lee.toml", "bad.toml", "ann.toml"});
  args.insert(args.begin() + 1, {"--jobs", "1"});
  const Finished finished = RunWithErrorOn(args, side, terminal);
  EXPECT_EQ(finished.status, 1);
  // The terminal turns each "\n" into "\r\n".
  EXPECT_EQ(finished.err, "\r0/3 clients\r1/3 clients\rprepay: " + (folder / "bad.toml").string() +
                              ":1: original_balance is missing\r\n\r2/3 clients\r3/3 clients\r\n");
  EXPECT_GT(fs::file_size(out / "ann.pdf"), 0u);
}

}  // namespace
}  // namespace prepay
