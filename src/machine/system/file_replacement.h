#pragma once

#include <sys/types.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "machine/base/result.h"

namespace prepay {

// The file-system calls a file is replaced with, each as POSIX gives it (-1
// and errno on failure). Tests replace them to fail or to stop part way.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const std::string& path, int flags, mode_t mode);
  virtual ssize_t Write(int fd, const char* data, std::size_t size);
  virtual int Sync(int fd);
  virtual int Rename(const std::string& from, const std::string& to);
  // An exclusive advisory lock on the open file, without waiting.
  virtual int Lock(int fd);
};

// Replaces the file at `path` with `bytes` so that a crash or a full disk at
// any moment leaves the old file or the new one, whole: a temporary file in
// the same folder, flushed to disk, renamed over the old one with its
// permissions, owner and group, and the folder flushed. A symbolic link is
// followed: the real file is replaced, in its own folder, and the link stays.
// On failure the error is the system's reason (strerror); no temporary file
// is left, and the old file stays as it was unless only the flush of the
// folder failed.
//
// Many files written into one folder need not flush it each: given
// `flushedLater`, the real path of a folder the caller flushes with
// FlushFolder once all its files are renamed, a file that lands there skips
// its own folder flush (one elsewhere, through a link, still has it). Until
// that flush a crash may leave the old file, or none, where the new one was
// renamed, but never part of either.
Status ReplaceFile(FileSystem& files, const std::filesystem::path& path, std::string_view bytes,
                   const std::filesystem::path& flushedLater = {});

// Flushes a folder to disk, so that the renames done in it last. A file
// system that cannot flush folders is no failure; the error is strerror's.
Status FlushFolder(FileSystem& files, const std::filesystem::path& folder);

// Removes the temporary files ReplaceFile left beside `path` in runs that were
// killed part way (their process is gone).
void RemoveAbandonedTemporaries(const std::filesystem::path& path);
// The same for many files of one folder (real path), by their names, in one
// pass over it.
void RemoveAbandonedTemporaries(const std::filesystem::path& folder,
                                const std::set<std::string>& names);

// A name in the same folder, hidden, that belongs to the file beside it.
std::filesystem::path Beside(const std::filesystem::path& path, std::string_view suffix);

}  // namespace prepay
