#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "machine/base/result.h"

namespace prepay {

// The user's own settings: who prepares the documents and the defaults for
// options left off the command line. Keys absent from the file stay empty.
struct PrepayConfig {
  std::optional<std::string> adviser;
  std::optional<std::string> firm;
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::optional<std::string> paper;  // "letter" or "a4"
  std::optional<std::string> printer;
  // The folder of client files `prepay` opens when no file is named; a
  // leading "~/" is the home folder.
  std::optional<std::string> clients;
};

// The folder `clients` names, "~/" taken as $HOME.
std::filesystem::path ClientsFolder(const std::string& clients);

// $XDG_CONFIG_HOME/prepay/config.toml, else ~/.config/prepay/config.toml;
// nothing when neither variable says where home is.
std::optional<std::filesystem::path> ConfigPath();

// Reads the TOML text of a configuration file; the error is "NAME:LINE: what".
Result<PrepayConfig> ParseConfig(std::string_view text, const std::string& name);

// The configuration file at ConfigPath(): an absent file is an empty
// configuration, a file that cannot be read or used is an error.
Result<PrepayConfig> ReadConfig();

}  // namespace prepay
