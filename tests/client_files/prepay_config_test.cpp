/*
 * Checks how configuration text becomes optional settings, how a bad line is reported, and how the
 * paths for the clients folder and the configuration file are worked out. Parsing keeps a leading
 * tilde as written; ClientsFolder expands it later from HOME. The path tests change environment
 * variables, which the whole process shares, so they read the earlier values first and set them
 * again at the end.
 */
#include "client_files/prepay_config.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace prepay {
namespace {

TEST(PrepayConfig, ReadsEveryKeyAndLeavesAbsentOnesOut) {
  const Result<PrepayConfig> full = ParseConfig(
      "adviser = \"Jordan Reyes\"\nfirm = \"Reyes Home Finance\"\nphone = \"555-0142\"\n"
      "email = \"j@example.com\"\npaper = \"a4\"\nprinter = \"|lpr\"\nclients = \"~/clients\"\n",
      "config.toml");
  ASSERT_TRUE(full) << full.error().message;
  EXPECT_EQ(full->adviser, "Jordan Reyes");
  EXPECT_EQ(full->firm, "Reyes Home Finance");
  EXPECT_EQ(full->phone, "555-0142");
  EXPECT_EQ(full->email, "j@example.com");
  EXPECT_EQ(full->paper, "a4");
  EXPECT_EQ(full->printer, "|lpr");
  EXPECT_EQ(full->clients, "~/clients");
  const Result<PrepayConfig> some =
      ParseConfig("# only a name\nadviser = \"A\"\nfirm = \"\"\n", "c");
  ASSERT_TRUE(some);
  EXPECT_EQ(some->adviser, "A");
  EXPECT_FALSE(some->firm);  // empty is as absent
  EXPECT_FALSE(some->paper);
  EXPECT_FALSE(some->printer);
}

TEST(PrepayConfig, AProblemNamesTheFileAndTheLine) {
  // The first entry gives only the file and line, because the words after them come from the TOML
  // parser; the others fix the start of the program's own message too.
  const std::pair<const char*, const char*> cases[] = {
      {"adviser = \"A\"\nfirm = \"unclosed\n", "c.toml:2: "},
      {"\n\nprinter = [1]\n", "c.toml:3: printer must be a string in quotes"},
      {"paper = \"A4\"\n", "c.toml:1: paper must be \"letter\" or \"a4\""},
      {"adviser = \"A\"\n[firm]\nname = \"B\"\n", "c.toml:2: firm must be a string in quotes"},
      {"advisor = \"A\"\n", "c.toml:1: unknown key advisor"},
  };
  for (const auto& [text, message] : cases) {
    const Result<PrepayConfig> config = ParseConfig(text, "c.toml");
    ASSERT_FALSE(config) << text;
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(config.error().message.rfind(message, 0), 0u) << config.error().message;
  }
}

TEST(PrepayConfig, TheClientsFolderStartingWithATildeIsInTheHomeFolder) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", "/home/pat", 1);
  EXPECT_EQ(ClientsFolder("~/clients"), "/home/pat/clients");
  EXPECT_EQ(ClientsFolder("/srv/book"), "/srv/book");
  EXPECT_EQ(ClientsFolder("book"), "book");
  // Only a tilde followed directly by a slash is expanded; another user's home stays as typed.
  EXPECT_EQ(ClientsFolder("~pat/book"), "~pat/book");
  setenv("HOME", home.c_str(), 1);
}

TEST(PrepayConfig, LivesUnderTheConfigurationHome) {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Copied before the first setenv, which may invalidate the text xdg points to; afterwards xdg
  // serves only to tell an unset variable from an empty one.
  const std::string saved = xdg ? xdg : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(ConfigPath(), "/tmp/xdg/prepay/config.toml");
  // A relative XDG_CONFIG_HOME is to be ignored.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  setenv("HOME", "/home/pat", 1);
  EXPECT_EQ(ConfigPath(), "/home/pat/.config/prepay/config.toml");
  setenv("HOME", home.c_str(), 1);
  if (xdg)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace prepay
