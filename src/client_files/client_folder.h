#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "machine/base/result.h"

namespace prepay {

// A client file of a folder as a list of clients first needs it: the names
// to sort and filter by, read without computing the loan.
struct FolderClient {
  std::filesystem::path path;
  std::string fileName;  // "lee.toml"
  // As the file holds them (UTF-8); empty when it holds none.
  std::string client;
  std::string address;
  // When the file was last written; nothing when that cannot be known.
  std::optional<std::time_t> lastSaved;
  // Why the file cannot be read at all (not a regular file, not TOML).
  std::string problem;
};

// The client files of a folder (every *.toml that is not hidden), by file
// name. A file that cannot be read is listed with its reason; the error says
// why the folder itself cannot be listed.
Result<std::vector<FolderClient>> ListClientFolder(const std::filesystem::path& folder);

// A message about a listed file naming it by its name alone, as a list of
// the folder's files does.
std::string ByFileName(std::string message, const FolderClient& listed);

// One file read as the listing reads it.
FolderClient ReadFolderClient(const std::filesystem::path& path);

// The file a new client named `typed` (UTF-8) takes in the folder: letters,
// digits, '-' and '_', with ".toml" added, and no file of that name yet. The
// refusal says why, for row 24.
Result<std::filesystem::path> NewClientPath(const std::filesystem::path& folder,
                                            const std::string& typed);

// "2026-12-21 10:41", local time.
std::string LastSavedText(std::time_t when);

}  // namespace prepay
