#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace prepay {
namespace {

struct Outcome {
  int status = -1;
  std::string errors;
};

// Runs the binary with its standard output on `outputPath` (closed when null).
Outcome RunWithOutputTo(std::vector<const char*> args, const char* outputPath) {
  args.insert(args.begin(), PREPAY_BINARY);
  args.push_back(nullptr);
  int errors[2];
  if (pipe(errors) != 0)
    return {};
  const pid_t child = fork();
  if (child == 0) {
    if (outputPath == nullptr) {
      close(STDOUT_FILENO);
    } else {
      const int output = open(outputPath, O_WRONLY);
      if (output < 0)
        _exit(126);
      dup2(output, STDOUT_FILENO);
    }
    dup2(errors[1], STDERR_FILENO);
    close(errors[0]);
    execv(PREPAY_BINARY, const_cast<char* const*>(args.data()));
    _exit(127);
  }
  close(errors[1]);
  Outcome outcome;
  char buffer[512];
  for (ssize_t got; (got = read(errors[0], buffer, sizeof buffer)) > 0;) {
    outcome.errors.append(buffer, static_cast<std::size_t>(got));
  }
  close(errors[0]);
  int status = 0;
  waitpid(child, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

// To a full disk or a closed standard output, the export's help too.
TEST(CommandLine, HelpAndVersionThatCannotBeWrittenFail) {
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{"--help"}, {"--version"}, {"export", "--help"}}) {
    const std::string option = std::string(args.front()) + (args.size() > 1 ? " --help" : "");
    const Outcome written = RunWithOutputTo(args, "/dev/null");
    EXPECT_EQ(written.status, 0) << option;
    EXPECT_EQ(written.errors, "") << option;
    for (const char* output : {"/dev/full", static_cast<const char*>(nullptr)}) {
      const Outcome failed = RunWithOutputTo(args, output);
      EXPECT_EQ(failed.status, 1) << option;
      EXPECT_EQ(failed.errors, "prepay: cannot write to standard output\n") << option;
    }
  }
}

// A second client file is refused however it is given, "--" before it too.
TEST(CommandLine, OnlyOneClientFile) {
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{"a.toml", "b.toml"}, {"a.toml", "--", "b.toml"}}) {
    const Outcome outcome = RunWithOutputTo(args, "/dev/null");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.errors.rfind("prepay: only one client file, not 'b.toml' too\n\nusage:", 0),
              0u)
        << outcome.errors;
  }
}

// The configuration is read before the terminal is needed: a bad one stops
// the program at once, naming its file and line, while --help still answers.
TEST(CommandLine, ABadConfigurationStopsTheProgramWithItsLine) {
  const std::filesystem::path home = testing::TestFolder("config");
  std::filesystem::create_directories(home / "prepay");
  std::ofstream(home / "prepay" / "config.toml") << "adviser = \"A\"\nprinter = 7\n";
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  const Outcome bad = RunWithOutputTo({"no-such-client.toml"}, "/dev/null");
  const Outcome help = RunWithOutputTo({"--help"}, "/dev/null");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.errors.find((home / "prepay" / "config.toml").string() +
                            ":2: printer must be a string in quotes"),
            std::string::npos)
      << bad.errors;
  EXPECT_EQ(help.status, 0) << help.errors;
}

}  // namespace
}  // namespace prepay
