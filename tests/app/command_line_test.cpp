/*
 * Checks how ReadCommandLine turns arguments and the environment's printer into an invocation, or
 * into an error message. Both tests walk a table: one row is one command line with the result
 * expected of it. The first table holds accepted lines, whose result is session options, a reply
 * to print or the arguments of an export; the second holds refused lines with their exact message.
 * Session builds expected options from the defaults, so a row states only what its arguments
 * change.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace prepay {
namespace {

// Session options changed from the defaults by `change`.
Invocation Session(const std::function<void(SessionOptions&)>& change) {
  SessionOptions options;
  change(options);
  return options;
}

// The arguments as a shell would take them, for a failure's message.
std::string Quoted(const std::vector<std::string>& args) {
  std::string quoted;
  // The quotes keep an empty argument visible: a single "" gives " ''".
  for (const std::string& arg : args) quoted += " '" + arg + "'";
  return quoted;
}

// The printer rows show the precedence: "|lpr" from the environment is taken when no option is
// given, but "--printer out.txt" beats it.
TEST(ReadCommandLine, GivesWhatTheArgumentsAskFor) {
  const Invocation defaults = SessionOptions{};
  const Invocation version = Reply{std::string("prepay ") + PREPAY_VERSION + "\n"};
  const Invocation help = Reply{std::string(PrepayUsage())};
  const struct {
    std::vector<std::string> args;
    std::string environmentPrinter;
    Invocation invocation;
  } cases[] = {
      {{}, "", defaults},
      {{}, "|lpr", Session([](SessionOptions& o) { o.printer = "|lpr"; })},
      {{"--printer", "out.txt"}, "|lpr", Session([](SessionOptions& o) { o.printer = "out.txt"; })},
      {{"--printer-charset", "cp437"}, "", Session([](SessionOptions& o) {
         o.charset = PrinterCharset::Cp437;
       })},
      {{"--printer-charset", "utf8"}, "", defaults},
      {{"--graphics", "sixel"}, "", Session([](SessionOptions& o) {
         o.graphics = GraphicsChoice::Sixel;
       })},
      {{"--save-graphs", "pictures"}, "", Session([](SessionOptions& o) {
         o.graphFolder = "pictures";
       })},
      {{"lee.toml", "--graphics", "braille"}, "", Session([](SessionOptions& o) {
         o.clientFile = "lee.toml";
         o.graphics = GraphicsChoice::Braille;
       })},
      {{"clients"}, "", Session([](SessionOptions& o) { o.clientFile = "clients"; })},
      {{"--", "-lee.toml"}, "", Session([](SessionOptions& o) { o.clientFile = "-lee.toml"; })},
      {{"--", "--"}, "", Session([](SessionOptions& o) { o.clientFile = "--"; })},
      {{"--help"}, "", help},
      {{"--version"}, "", version},
      // Reading ends at --help: what follows it is not looked at.
      {{"--help", "--bogus"}, "", help},
      {{"--printer", "p.txt", "--version", "a", "b"}, "", version},
      {{"export"}, "", ExportArguments{}},
      {{"export", "lee.toml", "lee.pdf", "--bogus"},
       "",
       ExportArguments{{"lee.toml", "lee.pdf", "--bogus"}}},
  };
  for (const auto& c : cases) {
    const Result<Invocation> read = ReadCommandLine(c.args, c.environmentPrinter);
    // Stops the test at a refused row, since the next line needs a value to look at.
    ASSERT_TRUE(read) << Quoted(c.args) << ": " << read.error().message;
    // Comparing inside EXPECT_TRUE makes a failure name the row by its arguments instead of
    // printing both values.
    EXPECT_TRUE(*read == c.invocation) << Quoted(c.args);
  }
}

// Order matters in these rows. "--bogus" before "--help" is an error, though the reverse order
// gives the help. "export" is a command only as the first argument; after "lee.toml" it counts as
// a second client file.
TEST(ReadCommandLine, RefusesWithTheUsageErrorsLine) {
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--bogus", "--help"}, "unknown option '--bogus'"},
      {{"-lee.toml"}, "unknown option '-lee.toml'"},
      {{""}, "unknown option ''"},
      // "--" only just before the last argument.
      {{"--", "lee.toml", "x"}, "unknown option '--'"},
      {{"a.toml", "b.toml"}, "only one client file, not 'b.toml' too"},
      {{"a.toml", "--", "b.toml"}, "only one client file, not 'b.toml' too"},
      {{"lee.toml", "export"}, "only one client file, not 'export' too"},
      {{"--printer"}, "--printer needs a value"},
      {{"--graphics", "ascii"}, "unknown graphics 'ascii'"},
      {{"--printer-charset", "latin1"}, "unknown printer charset 'latin1'"},
  };
  for (const auto& c : cases) {
    const Result<Invocation> read = ReadCommandLine(c.args, "");
    ASSERT_FALSE(read) << Quoted(c.args);
    EXPECT_EQ(read.error().message, c.error) << Quoted(c.args);
  }
}

}  // namespace
}  // namespace prepay
