#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_replacement.h"
#include "platform/result.h"

namespace prepay {

// One client file, held for the whole run: an advisory lock beside it keeps a
// second prepay off the same file, and every save replaces it atomically (a
// temporary file in the same folder, flushed to disk, renamed over the old one
// with its permissions), so a crash leaves the old file or the new one, whole.
class ClientFile {
 public:
  // Takes the lock and reads what the file holds (nothing when it does not
  // exist yet). The error is a message for the user when it cannot be used.
  static Result<std::unique_ptr<ClientFile>> Open(const std::filesystem::path& path,
                                                  std::shared_ptr<FileSystem> files);
  ~ClientFile();
  ClientFile(const ClientFile&) = delete;
  ClientFile& operator=(const ClientFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The text read at the start, nothing when there was no file.
  const std::optional<std::string>& readText() const { return readText_; }

  // The file holds the values of this text already (read, then written back
  // in the program's own layout): saving it again changes nothing.
  void AssumeSaved(std::string text) { savedText_ = std::move(text); }

  // Replaces the file with the text unless it already holds it. The error
  // gives the reason when it could not; the old file then stays as it was.
  Status Save(const std::string& text);

 private:
  ClientFile(std::filesystem::path path, std::shared_ptr<FileSystem> files, int lockFd)
      : path_(std::move(path)), files_(std::move(files)), lockFd_(lockFd) {}

  std::filesystem::path path_;
  std::shared_ptr<FileSystem> files_;
  int lockFd_ = -1;
  std::optional<std::string> readText_;
  std::optional<std::string> savedText_;
};

}  // namespace prepay
