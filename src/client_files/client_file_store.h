#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "machine/base/result.h"
#include "machine/system/file_lock.h"
#include "machine/system/file_replacement.h"

namespace prepay {

// Row 24 less the " (press a key)" the last save's failure is told with.
inline constexpr std::size_t kClientMessageWidth = 64;

// One client file, held for the whole run: an advisory lock beside its real
// file (symbolic links resolved) and one on that file itself (which other
// names, hard links, share) keep a second prepay off it, and every save
// replaces the real file atomically (a temporary file in its folder, flushed
// to disk, renamed over the old one with its permissions and owner), so a
// crash leaves the old file or the new one, whole. A file without write
// permission is only read.
class ClientFile {
 public:
  // Takes the lock and reads what the file holds (nothing when it does not
  // exist yet). The error is a message for the user when it cannot be used.
  static Result<std::unique_ptr<ClientFile>> Open(const std::filesystem::path& path,
                                                  std::shared_ptr<FileSystem> files);
  // Why Open would be refused now because another prepay holds the file,
  // without taking it or creating anything; nothing when no one does.
  static std::optional<std::string> HeldElsewhere(const std::filesystem::path& path);
  ClientFile(const ClientFile&) = delete;
  ClientFile& operator=(const ClientFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The text read at the start, nothing when there was no file.
  const std::optional<std::string>& readText() const { return readText_; }

  // The file holds the values of this text already (read, then written back
  // in the program's own layout): saving it again changes nothing.
  void AssumeSaved(std::string text) { savedText_ = std::move(text); }

  // The file's text was refused: the lock file goes again when this run made
  // it, so that a refused path leaves nothing behind.
  void Refused();

  // The file may not be written: no save ever replaces it.
  bool readOnly() const { return readOnly_; }

  // Replaces the file with the text unless it already holds it. The error
  // gives the reason when it could not (at most kClientMessageWidth characters); the old
  // file then stays as it was.
  Status Save(const std::string& text);

 private:
  ClientFile(std::filesystem::path path, std::filesystem::path realPath,
             std::shared_ptr<FileSystem> files)
      : path_(std::move(path)), realPath_(std::move(realPath)), files_(std::move(files)) {}
  // Locks the real file as it now is; the lock on a file replaced goes with it.
  Result<Done, LockFailure> LockRealFile();
  std::string NotSaved(const std::string& reason) const;

  std::filesystem::path path_;
  std::filesystem::path realPath_;
  std::shared_ptr<FileSystem> files_;
  std::optional<LockFileHeld> besideLock_;  // taken by Open
  FileLock fileLock_;
  bool readOnly_ = false;
  std::optional<std::string> readText_;
  std::optional<std::string> savedText_;
};

}  // namespace prepay
