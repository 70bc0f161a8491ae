/*
 * Checks what StartSession makes of the command line's options and the configuration together:
 * which printer is used, and whether a folder of clients is listed, one client file is opened, or
 * neither. The tests are tables of cases run against real files made under the folder that
 * ClientFolder returns. Started covers the cases that vary only the named path and the configured
 * folder. The last test covers starts that must fail, and checks that a refused file keeps its
 * bytes.
 */
#include "app/session_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/client_files.h"

namespace prepay {
namespace {

using testing::ClientFolder;
using testing::FileBytes;
using testing::WriteFile;

// A complete client file, used wherever a file has to be accepted; bad.toml in the last test is
// the contrast.
constexpr const char* kLoan =
    "client = \"Jane Doe\"\noriginal_balance = 200000\nterm_months = 360\n"
    "interest_rate = 7\npayments_made = 24\nnext_payment = \"2027-01-15\"\n";

// The start with a file or folder named and a folder of clients configured.
Result<SessionStart> Started(const std::optional<std::filesystem::path>& named,
                             const std::optional<std::string>& clients) {
  SessionOptions options;
  options.clientFile = named;
  PrepayConfig config;
  config.clients = clients;
  return StartSession(options, config);
}

// An empty option counts as not given, so the second row falls through to the configured "out.txt"
// and the third, with nothing configured, to the built-in name.
TEST(StartSession, ThePrinterIsTheCommandLinesElseTheConfigurations) {
  const struct {
    std::string option;
    std::optional<std::string> configured;
    std::string printer;
  } cases[] = {
      {"|lpr", "out.txt", "|lpr"},
      {"", "out.txt", "out.txt"},
      {"", std::nullopt, "prepay-printer.txt"},
  };
  for (const auto& c : cases) {
    SessionOptions options;
    options.printer = c.option;
    PrepayConfig config;
    config.printer = c.configured;
    const Result<SessionStart> start = StartSession(options, config);
    ASSERT_TRUE(start) << start.error().message;
    EXPECT_EQ(start->printer, c.printer) << c.option;
  }
}

// A folder named, or configured when no file is named, is listed; a file named
// is opened, the configured folder left alone.
TEST(StartSession, AFolderIsListedAndAFileOpened) {
  // Each folder holds one file with a name of its own, so the first name listed tells which folder
  // was read: lee.toml for the named one, pat.toml for the configured one.
  const std::filesystem::path home = ClientFolder();
  std::filesystem::create_directories(home / "book");
  std::filesystem::create_directories(home / "configured");
  WriteFile(home / "book" / "lee.toml", kLoan);
  WriteFile(home / "configured" / "pat.toml", kLoan);
  WriteFile(home / "jane.toml", kLoan);
  const std::string configured = (home / "configured").string();
  const struct {
    std::optional<std::filesystem::path> named;
    std::optional<std::string> clients;
    std::optional<std::filesystem::path> folder;
    std::string listed;  // the first file listed
    bool opened;
  } cases[] = {
      {home / "book", std::nullopt, home / "book", "lee.toml", false},
      {home / "book", configured, home / "book", "lee.toml", false},
      {std::nullopt, configured, home / "configured", "pat.toml", false},
      {home / "jane.toml", configured, std::nullopt, "", true},
      // A new client's file, not there yet.
      {home / "new.toml", std::nullopt, std::nullopt, "", true},
      {std::nullopt, std::nullopt, std::nullopt, "", false},
  };
  for (const auto& c : cases) {
    const std::string named = c.named ? c.named->string() : "(none)";
    const Result<SessionStart> start = Started(c.named, c.clients);
    ASSERT_TRUE(start) << named << ": " << start.error().message;
    EXPECT_EQ(start->folder, c.folder) << named;
    // The list is empty when no folder is used, and front() on an empty list is undefined, so ""
    // stands for that case.
    EXPECT_EQ(start->listed.empty() ? "" : start->listed.front().fileName, c.listed) << named;
    EXPECT_EQ(start->client.has_value(), c.opened) << named;
  }
}

// A folder whose name ends in .toml is taken as a client file, and refused as one.
TEST(StartSession, WhatCannotBeUsedStopsTheStartAndIsLeftAsItIs) {
  const std::filesystem::path home = ClientFolder();
  std::filesystem::create_directories(home / "odd.toml");
  WriteFile(home / "bad.toml", "client = \"Jane\"\nterm_months = \"long\"\n");
  const struct {
    std::optional<std::filesystem::path> named;
    std::optional<std::string> clients;
    // Only a part of the message is compared, so its remaining wording may change without breaking
    // a row.
    std::string error;  // what the message holds
  } cases[] = {
      {home / "bad.toml", std::nullopt, (home / "bad.toml").string() + ":1: original_balance"},
      {home / "odd.toml", std::nullopt, "cannot read " + (home / "odd.toml").string()},
      {std::nullopt, (home / "missing").string(), (home / "missing").string()},
  };
  for (const auto& c : cases) {
    const Result<SessionStart> start = Started(c.named, c.clients);
    ASSERT_FALSE(start) << c.error;
    EXPECT_NE(start.error().message.find(c.error), std::string::npos) << start.error().message;
  }
  EXPECT_EQ(FileBytes(home / "bad.toml"), "client = \"Jane\"\nterm_months = \"long\"\n");
}

}  // namespace
}  // namespace prepay
