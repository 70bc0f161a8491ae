/*
 * Runs ReadOptions on short command lines and compares a text trace of what happened with the
 * expected one. The option callbacks and the callback for other arguments append to one string in
 * Read. An error that ends the reading is added last.
 */
#include "machine/base/option_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace prepay {
namespace {

// What a reading did, as one line per step: "--name=value", "other arg/left",
// and the error it stopped with.
std::string Read(const std::vector<std::string>& args) {
  std::string steps;
  // The inner callback outlives this call, so it copies name and refers only to steps, which lasts
  // as long as Read.
  const auto record = [&](std::string name) {
    return [&steps, name](const std::string& value) -> Status {
      if (value == "bad")
        return Error{name + " refuses bad"};
      steps += name + "=" + value + " ";
      return Done{};
    };
  };
  const std::vector<CommandOption> options = {
      {"--size", record("--size")},
      {"--quiet", record("--quiet"), false},
      {"--help", record("--help"), false, true},
  };
  const Status read = ReadOptions(args, options, [&](const std::string& arg, std::size_t left) {
    // A lone "-" has size 1 and so passes as an ordinary argument, as in "other -/0".
    if (arg.size() > 1 && arg[0] == '-')
      return Status(UnknownOption(arg));
    steps += "other " + arg + "/" + std::to_string(left) + " ";
    return Status(Done{});
  });
  if (!read)
    steps += "error: " + read.error().message;
  return steps;
}

TEST(OptionReader, ReadsOptionsAndOtherArgumentsInOrderAndStopsAtTheFirstError) {
  const struct {
    std::vector<std::string> args;
    std::string steps;
  } cases[] = {
      {{}, ""},
      {{"--size", "3", "file", "--quiet", "-"}, "--size=3 other file/2 --quiet= other -/0 "},
      // A value is the next argument, whatever it looks like.
      {{"--size", "--help", "x"}, "--size=--help other x/0 "},
      {{"a", "--size"}, "other a/1 error: --size needs a value"},
      {{"--size", "bad", "--quiet"}, "error: --size refuses bad"},
      {{"--bogus", "--help"}, "error: unknown option '--bogus'"},
      {{"--help", "--bogus"}, "--help= "},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.args), c.steps) << ::testing::PrintToString(c.args);
}

}  // namespace
}  // namespace prepay
