/*
 * Finds, reads and checks the user's settings. ReadConfig asks ConfigPath for the place, returns
 * an empty configuration when there is none or no file, and otherwise hands the whole text to
 * ParseConfig, which stops at the first key or value it refuses. ClientsFolder stands apart: the
 * clients setting is stored as written, and its home prefix is expanded only there.
 */
#include "client_files/prepay_config.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "client_files/toml_parser.h"

namespace prepay {
namespace {

Error At(const std::string& name, const toml::source_region& where, const std::string& what) {
  return Error{name + ":" + std::to_string(where.begin.line) + ": " + what};
}

}  // namespace

std::optional<std::filesystem::path> ConfigPath() {
  // A relative XDG_CONFIG_HOME is passed over, and HOME decides.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/')
    return std::filesystem::path(xdg) / "prepay" / "config.toml";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".config" / "prepay" / "config.toml";
  return std::nullopt;
}

Result<PrepayConfig> ParseConfig(std::string_view text, const std::string& name) {
  toml::table root;
  try {
    root = toml::parse(text, name);
  } catch (const toml::parse_error& error) {
    return At(name, error.source(), std::string(error.description()));
  }
  PrepayConfig config;
  const std::pair<const char*, std::optional<std::string> PrepayConfig::*> keys[] = {
      {"adviser", &PrepayConfig::adviser}, {"firm", &PrepayConfig::firm},
      {"phone", &PrepayConfig::phone},     {"email", &PrepayConfig::email},
      {"paper", &PrepayConfig::paper},     {"printer", &PrepayConfig::printer},
      {"clients", &PrepayConfig::clients},
  };
  // toml++ keeps a table sorted by key, so of two bad keys the alphabetically first is reported,
  // not the one higher in the file.
  for (const auto& [key, node] : root) {
    const std::string_view keyName = key.str();
    const auto known = std::find_if(std::begin(keys), std::end(keys),
                                    [keyName](const auto& k) { return keyName == k.first; });
    if (known == std::end(keys))
      return At(name, key.source(), "unknown key " + std::string(key.str()));
    const std::optional<std::string> value = node.value<std::string>();
    if (!node.is_string() || !value)
      return At(name, node.source(), std::string(key.str()) + " must be a string in quotes");
    // This comes before the test for empty text, so paper = "" is refused while firm = "" counts
    // as unset.
    if (known->second == &PrepayConfig::paper && *value != "letter" && *value != "a4")
      return At(name, node.source(), "paper must be \"letter\" or \"a4\"");
    if (!value->empty())
      config.*known->second = *value;
  }
  return config;
}

std::filesystem::path ClientsFolder(const std::string& clients) {
  const char* home = std::getenv("HOME");
  if (clients.rfind("~/", 0) == 0 && home != nullptr && *home != '\0')
    return std::filesystem::path(home) / clients.substr(2);
  return clients;
}

Result<PrepayConfig> ReadConfig() {
  const std::optional<std::filesystem::path> path = ConfigPath();
  std::error_code missing;
  if (!path || !std::filesystem::exists(*path, missing))
    return PrepayConfig{};
  std::ifstream file(*path, std::ios::binary);
  std::ostringstream text;
  // An empty file sets the fail bit on text, not on file, so it passes the check below and parses
  // to an empty configuration.
  text << file.rdbuf();
  if (!file)
    return Error{path->string() + ": cannot be read"};
  return ParseConfig(text.str(), path->string());
}

}  // namespace prepay
