// The real binary on client files, lock files and outputs that are not what
// they seem: FIFOs, folders, devices behind links, the input as output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/export_files.h"

namespace prepay {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // -1: still running after the time allowed (then killed)
  std::string errors;
};

// Runs the binary with no terminal; its standard output on `outputFd` (or
// /dev/null).
Outcome RunPrepay(const std::vector<std::string>& arguments, int outputFd = -1,
                  double seconds = 10) {
  int errors[2];
  if (::pipe2(errors, O_CLOEXEC) != 0)
    return {};
  const pid_t child = ::fork();
  if (child == 0) {
    const int nothing = ::open("/dev/null", O_RDWR);
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(outputFd >= 0 ? outputFd : nothing, STDOUT_FILENO);
    ::dup2(errors[1], STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(PREPAY_BINARY)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(PREPAY_BINARY, argv.data());
    _exit(127);
  }
  ::close(errors[1]);
  Outcome outcome;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  int status = 0;
  for (;;) {
    if (::waitpid(child, &status, WNOHANG) == child) {
      outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    pollfd readable{errors[0], POLLIN, 0};
    if (::poll(&readable, 1, 20) > 0) {
      char buffer[4096];
      const ssize_t got = ::read(errors[0], buffer, sizeof buffer);
      if (got > 0)
        outcome.errors.append(buffer, static_cast<std::size_t>(got));
    }
  }
  char buffer[4096];
  ::fcntl(errors[0], F_SETFL, O_NONBLOCK);
  for (ssize_t got; (got = ::read(errors[0], buffer, sizeof buffer)) > 0;)
    outcome.errors.append(buffer, static_cast<std::size_t>(got));
  ::close(errors[0]);
  return outcome;
}

class HostileFiles : public ::testing::Test {
 protected:
  HostileFiles() { testing::WriteFile(client, testing::ClientFile({}, "investment_rate = 8\n")); }
  std::string In(const std::string& name) const { return (folder / name).string(); }
  fs::path folder = testing::ExportFolder();
  std::string client = In("client.toml");
};

// Only a regular file is read: a FIFO is never waited on, a folder or a device
// behind a link never read, a huge file never taken in. Both the program and
// the export stop at once with status 2 and one line saying why.
TEST_F(HostileFiles, OnlyARegularFileIsReadAsAClientFile) {
  ASSERT_EQ(::mkfifo(In("fifo.toml").c_str(), 0600), 0);
  fs::create_directory(In("folder.toml"));
  fs::create_symlink("/dev/zero", In("zero.toml"));
  { std::ofstream(In("huge.toml")) << "# a client file\n"; }
  fs::resize_file(In("huge.toml"), (16u << 20) + 1);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"fifo.toml", "not a regular file"},
               {"folder.toml", "Is a directory"},
               {"zero.toml", "not a regular file"},
               {"huge.toml", "larger than 16 MiB"}};
  for (const auto& c : cases) {
    for (const bool exporting : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (exporting ? " export" : ""));
      const Outcome outcome =
          exporting ? RunPrepay({"export", In(c.name), In("out.json")}) : RunPrepay({In(c.name)});
      EXPECT_EQ(outcome.status, 2);
      EXPECT_EQ(outcome.errors, "prepay: cannot read " + In(c.name) + ": " + c.reason + "\n");
      EXPECT_FALSE(fs::exists(In("out.json")));
    }
  }
}

// An output that is the client file, by its own name or another, is refused
// before anything is written.
TEST_F(HostileFiles, AnOutputThatIsTheClientFileIsRefused) {
  const std::string plan = In("plan.txt");
  fs::copy_file(client, plan);
  fs::create_symlink(plan, In("link.txt"));
  fs::create_hard_link(plan, In("hard.txt"));
  const std::string before = testing::FileBytes(plan);
  for (const std::string& output : {plan, In("link.txt"), In("hard.txt")}) {
    SCOPED_TRACE(output);
    const Outcome outcome = RunPrepay({"export", plan, In("first.csv"), output});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.errors, "prepay: " + output + " is the client file " + plan +
                                  "; give the output another name\n");
    EXPECT_EQ(testing::FileBytes(plan), before);
    EXPECT_FALSE(fs::exists(In("first.csv")));
  }
}

// Standard output whose reader has gone is one failed output, with a message;
// the outputs after it are still written.
TEST_F(HostileFiles, AClosedStandardOutputFailsOnlyThatOutput) {
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  ::close(pipe[0]);
  const Outcome outcome = RunPrepay({"export", client, "-", In("plan.json")}, pipe[1]);
  ::close(pipe[1]);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors, "prepay: cannot write -: standard output is closed\n");
  EXPECT_GT(fs::file_size(In("plan.json")), 0u);
}

}  // namespace
}  // namespace prepay
