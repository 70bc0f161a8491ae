#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "machine/base/result.h"
#include "machine/system/file_replacement.h"

namespace prepay {

// An exclusive advisory lock on an open file, given back when it goes.
class FileLock {
 public:
  FileLock() = default;
  explicit FileLock(int fd) : fd_(fd) {}
  FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Why a lock was not had.
enum class LockRefusal {
  HeldElsewhere,  // another process holds it
  NotSupported,   // the file system takes no locks
  Failed,         // the file could not be opened or locked
};

struct LockFailure {
  LockRefusal refusal = LockRefusal::Failed;
  // The system's reason (strerror).
  std::string reason;
  // The holder's process number as its lock file holds it, else empty.
  std::string holder;
};

// Locks the regular file at `path` itself (a link is refused), without waiting
// for a holder; an ExclusiveLockHolder asking at that instant is waited out.
Result<FileLock, LockFailure> LockFile(FileSystem& files, const std::filesystem::path& path);

// What keeps a lock file from being taken.
enum class LockFileFault {
  CannotOpen,  // the reason says why
  SymbolicLink,
  NotRegular,
  OtherNames,     // hard links, which the process number would overwrite
  KeepsChanging,  // removed and made again, time after time
  NotLocked,      // the failure says why
};

struct LockFileProblem {
  LockFileFault fault = LockFileFault::CannotOpen;
  LockFailure failure;
};

// The lock file at `path`, made when missing, held exclusively and holding
// this process's number, for a second process to name it. It is never a link,
// whose target would be written, nor a file with other names; nothing is
// written to it before it is checked and held. Where nobody may write in its
// folder none is made or held: no second process could save there either.
class LockFileHeld {
 public:
  static Result<LockFileHeld, LockFileProblem> Take(FileSystem& files,
                                                    const std::filesystem::path& path);
  LockFileHeld(LockFileHeld&&) = default;
  LockFileHeld& operator=(LockFileHeld&&) = default;

  // Removes the lock file when this process made it, still holding it:
  // whoever opened it meanwhile finds, once it has the lock, that the name no
  // longer leads to it, and starts again.
  void RemoveIfMade();

 private:
  LockFileHeld(std::filesystem::path path, FileLock lock, bool made)
      : path_(std::move(path)), lock_(std::move(lock)), made_(made) {}

  std::filesystem::path path_;
  FileLock lock_;
  bool made_ = false;
};

// Whether another process holds the regular file at `path` (never a link)
// locked exclusively, found with a shared lock taken and given back at once:
// the holder's process number as its lock file holds it (empty for a file
// that holds none), or nothing when no one does. A lock taken meanwhile
// waits the instant out.
std::optional<std::string> ExclusiveLockHolder(const std::filesystem::path& path);

}  // namespace prepay
