#include "machine/system/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace prepay {
namespace {

constexpr int kLockOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// The process number a lock file's holder wrote into it, else empty.
std::string ProcessNumberIn(int fd) {
  char buffer[16] = {};
  const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
  std::string pid = got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : "";
  if (pid.find_first_not_of("0123456789") != std::string::npos)
    pid.clear();
  return pid;
}

bool CannotLockHere(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS;
}

LockFailure FailureOf(int error, std::string holder) {
  const LockRefusal refusal = error == EWOULDBLOCK    ? LockRefusal::HeldElsewhere
                              : CannotLockHere(error) ? LockRefusal::NotSupported
                                                      : LockRefusal::Failed;
  return LockFailure{refusal, std::strerror(error), std::move(holder)};
}

// Takes the exclusive lock, waiting out a shared one that ExclusiveLockHolder
// holds for an instant: that asker is no holder. A real holder is refused
// once the few tries are spent, as before.
int LockPastAskers(FileSystem& files, int fd) {
  constexpr int kRetries = 8;
  constexpr auto kPause = std::chrono::milliseconds(5);
  int locked = files.Lock(fd);
  for (int retry = 0; locked != 0 && errno == EWOULDBLOCK && retry < kRetries; ++retry) {
    std::this_thread::sleep_for(kPause);
    locked = files.Lock(fd);
  }
  return locked;
}

}  // namespace

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0)
    ::close(fd_);
}

Result<FileLock, LockFailure> LockFile(FileSystem& files, const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | kLockOpenFlags);
  if (fd < 0)
    return FailureOf(errno, "");
  if (LockPastAskers(files, fd) != 0) {
    const int failure = errno;
    ::close(fd);
    return FailureOf(failure, "");
  }
  return FileLock(fd);
}

Result<LockFileHeld, LockFileProblem> LockFileHeld::Take(FileSystem& files,
                                                         const std::filesystem::path& path) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    constexpr int kFlags = O_RDWR | O_NOCTTY | kLockOpenFlags;
    int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    const bool made = fd >= 0;
    if (fd < 0 && errno == EEXIST)
      fd = ::open(path.c_str(), kFlags);
    struct stat status {};
    if (fd < 0) {
      const int failure = errno;
      if (failure == ENOENT)
        continue;  // removed between the two opens
      if ((failure == EACCES || failure == EROFS) && ::lstat(path.c_str(), &status) != 0 &&
          errno == ENOENT)
        return LockFileHeld(path, FileLock(), false);
      if (failure == ELOOP)
        return LockFileProblem{LockFileFault::SymbolicLink, {}};
      return LockFileProblem{LockFileFault::CannotOpen, FailureOf(failure, "")};
    }
    FileLock lock(fd);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
      return LockFileProblem{LockFileFault::NotRegular, {}};
    if (status.st_nlink != 1)
      return LockFileProblem{LockFileFault::OtherNames, {}};
    if (LockPastAskers(files, fd) != 0) {
      const int failure = errno;
      // One made here that nobody can lock keeps nobody out: it goes again.
      if (made && failure != EWOULDBLOCK)
        ::unlink(path.c_str());
      return LockFileProblem{LockFileFault::NotLocked,
                             FailureOf(failure, failure == EWOULDBLOCK ? ProcessNumberIn(fd) : "")};
    }
    // Held, but a process that was refused may have removed the name meanwhile.
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && named.st_dev == status.st_dev &&
        named.st_ino == status.st_ino) {
      // For the message a second process gives; nothing else depends on it.
      const std::string pid = std::to_string(::getpid());
      if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t wrote = ::pwrite(fd, pid.data(), pid.size(), 0);
      }
      return LockFileHeld(path, std::move(lock), made);
    }
  }
  return LockFileProblem{LockFileFault::KeepsChanging, {}};
}

void LockFileHeld::RemoveIfMade() {
  if (made_ && lock_.held())
    ::unlink(path_.c_str());
  made_ = false;
}

std::optional<std::string> ExclusiveLockHolder(const std::filesystem::path& path) {
  // Nothing but a regular file is opened: a device could answer the open.
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | kLockOpenFlags);
  if (fd < 0)
    return std::nullopt;
  std::optional<std::string> holder;
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    holder = ProcessNumberIn(fd);
  ::close(fd);  // and with it the shared lock, when it was had
  return holder;
}

}  // namespace prepay
