/*
 * Lists the client files of a folder and works out the path for a new one. A directory walk
 * gathers paths by name alone, sorts them, then reads each file for its modification time and two
 * top-level texts, client and address. Trouble with one file goes into that entry's problem text
 * and the listing carries on; only a failure to walk the folder is returned as an error. A new
 * name is checked character by character and against what exists, but nothing is created.
 */
#include "client_files/client_folder.h"

#include <sys/stat.h>
#include <toml++/toml.h>

#include <algorithm>

#include "client_files/client_file.h"
#include "machine/screen/cp437.h"
#include "machine/system/regular_file.h"

namespace prepay {
namespace {

constexpr std::string_view kExtension = ".toml";
// Room for the name on the chooser's row 24, with its question.
constexpr std::size_t kLongestNewName = 40;

// The size test is strict, so a bare .toml fails, and the ending is compared byte for byte:
// lee.toml passes, lee.TOML does not.
bool IsClientFileName(const std::string& name) {
  return name.size() > kExtension.size() && name[0] != '.' &&
         name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) == 0;
}

// A quoted text at the top of the file, or nothing of a key that is not one:
// the full read says what is wrong with it when the figures are needed.
std::string TopText(const toml::table& root, std::string_view key) {
  const toml::node* node = root.get(key);
  if (node == nullptr || !node->is_string())
    return {};
  return node->as_string()->get();
}

}  // namespace

std::string ByFileName(std::string message, const FolderClient& listed) {
  const std::string path = listed.path.string();
  if (const std::size_t at = message.find(path); at != std::string::npos)
    message.replace(at, path.size(), listed.fileName);
  return message;
}

FolderClient ReadFolderClient(const std::filesystem::path& path) {
  FolderClient listed;
  listed.path = path;
  listed.fileName = path.filename().string();
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0)
    listed.lastSaved = status.st_mtime;
  // The result has two layers: an error means the read failed, an empty optional means there was
  // no file, as when one is removed after the walk.
  Result<std::optional<std::string>> read = ReadRegularFile(path);
  if (!read) {
    listed.problem = "cannot read " + listed.fileName + ": " + read.error().message;
    return listed;
  }
  if (!*read) {
    listed.problem = "cannot read " + listed.fileName + ": it no longer exists";
    return listed;
  }
  try {
    const toml::table root = toml::parse(**read, listed.fileName);
    listed.client = TopText(root, "client");
    listed.address = TopText(root, "address");
  } catch (const toml::parse_error& error) {
    listed.problem = Described(listed.fileName, {static_cast<int>(error.source().begin.line),
                                                 std::string(error.description())});
  }
  return listed;
}

Result<std::vector<FolderClient>> ListClientFolder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> paths;
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  // increment reports through error instead of throwing. The test after the loop catches both a
  // failed opening and a walk broken off midway, so a partial list is never returned.
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (IsClientFileName(entry->path().filename().string()))
      paths.push_back(entry->path());
  }
  if (error)
    return Error{"cannot list the folder " + folder.string() + ": " + error.message()};
  std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
    return a.filename().string() < b.filename().string();
  });
  std::vector<FolderClient> clients;
  clients.reserve(paths.size());
  for (const std::filesystem::path& path : paths) clients.push_back(ReadFolderClient(path));
  return clients;
}

Result<std::filesystem::path> NewClientPath(const std::filesystem::path& folder,
                                            const std::string& typed) {
  if (typed.empty())
    return Error{"Type a name for the new client's file"};
  // CP437 has one byte per character, so é counts once towards the 40 though UTF-8 spends two
  // bytes on it. The path itself keeps the UTF-8 as typed.
  const std::string cp437 = Utf8ToCp437(typed);
  if (cp437.size() > kLongestNewName)
    return Error{"A file name has at most " + std::to_string(kLongestNewName) + " letters"};
  // A leading '-' would be taken for an option on a command line.
  if (cp437[0] == '-')
    return Error{"A file name begins with a letter or a digit"};
  for (const char c : cp437) {
    // Where char is signed, é (130 in CP437) would arrive as -126 without this cast.
    const auto code = static_cast<uint8_t>(c);
    if (!IsCp437Letter(code) && !(c >= '0' && c <= '9') && c != '-' && c != '_')
      return Error{"A file name holds only letters, digits, - and _"};
  }
  const std::string fileName = typed + std::string(kExtension);
  const std::filesystem::path path = folder / fileName;
  struct stat status {};
  // A link that leads nowhere is a name taken too.
  if (::lstat(path.c_str(), &status) == 0)
    return Error{fileName + " already exists: choose another name"};
  return path;
}

std::string LastSavedText(std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  // With a four-digit year the text takes 16 characters and a terminator, 17 bytes.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace prepay
