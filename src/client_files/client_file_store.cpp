#include "client_files/client_file_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "machine/base/short_text.h"
#include "machine/system/regular_file.h"

namespace prepay {
namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

// The process that holds the lock, as it wrote itself into the lock file.
std::string Holder(int lockFd) {
  char buffer[16] = {};
  const ssize_t got = ::pread(lockFd, buffer, sizeof buffer - 1, 0);
  std::string pid = got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : "";
  if (pid.find_first_not_of("0123456789") != std::string::npos)
    pid.clear();
  return pid.empty() ? "" : " (process " + pid + ")";
}

bool CannotLockHere(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS;
}

// Why a lock could not be taken, for the message that refuses to start.
std::string LockRefusal(const std::string& name, int error, const std::string& holder) {
  if (error == EWOULDBLOCK)
    return name + " is open in another prepay" + holder + "; finish that one first";
  if (CannotLockHere(error))
    return name + " cannot be locked: its file system does not support locks (" + Reason(error) +
           ")";
  return "cannot lock " + name + ": " + Reason(error);
}

}  // namespace

Result<std::unique_ptr<ClientFile>> ClientFile::Open(const std::filesystem::path& path,
                                                     std::shared_ptr<FileSystem> files) {
  const std::string name = path.string();
  const std::filesystem::path real = RealPath(path);
  const std::filesystem::path folder = real.parent_path();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    return Error{name + ": the folder " + folder.string() + " does not exist"};
  // A path that can never be a client file gets no lock file beside it.
  if (struct stat status{}; ::stat(real.c_str(), &status) == 0) {
    if (const std::optional<Error> problem = NotARegularFile(status))
      return Error{"cannot read " + name + ": " + problem->message};
  }
  auto file = std::unique_ptr<ClientFile>(new ClientFile(path, real, std::move(files)));

  if (std::string refusal = file->LockBeside(name); !refusal.empty())
    return Error{refusal};

  auto read = ReadRegularFile(real);
  if (!read) {
    file->Refused();
    return Error{"cannot read " + name + ": " + read.error().message};
  }
  file->readText_ = *read;
  file->savedText_ = file->readText_;
  if (file->readText_) {
    // The same file under another name (a hard link) has a lock of its own
    // beside it; the one on the file is shared by every name.
    if (const int failure = file->LockRealFile(); failure != 0) {
      file->Refused();
      return Error{LockRefusal(name, failure, "")};
    }
    struct stat status {};
    // Root may write anywhere, so the file's own mode says what its owner meant.
    file->readOnly_ = ::faccessat(AT_FDCWD, real.c_str(), W_OK, AT_EACCESS) != 0 ||
                      (::stat(real.c_str(), &status) == 0 && (status.st_mode & 0222) == 0);
  }
  RemoveAbandonedTemporaries(real);
  return file;
}

void ClientFile::Refused() {
  // Removed while still held: whoever opened it meanwhile finds, once it has
  // the lock, that the name no longer leads to it, and starts again.
  if (madeLock_ && lockFd_ >= 0)
    ::unlink(Beside(realPath_, ".lock").c_str());
  madeLock_ = false;
}

std::string ClientFile::HeldElsewhere(const std::filesystem::path& path) {
  // A shared lock is refused only while a session holds its exclusive one,
  // and is given back at once. The lock beside the file names its holder;
  // the one on the file itself catches a session on another name of it.
  const std::filesystem::path real = RealPath(path);
  for (const std::filesystem::path& locked : {Beside(real, ".lock"), real}) {
    // Nothing but a regular file is opened: a device could answer the open.
    struct stat status {};
    if (::lstat(locked.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
      continue;
    const int fd = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
      continue;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    const std::string refusal =
        held ? LockRefusal(path.string(), EWOULDBLOCK, locked == real ? "" : Holder(fd)) : "";
    ::close(fd);
    if (held)
      return refusal;
  }
  return {};
}

ClientFile::~ClientFile() {
  for (const int fd : {lockFd_, fileLockFd_}) {
    if (fd >= 0)
      ::close(fd);
  }
}

std::string ClientFile::LockBeside(const std::string& name) {
  // The lock stands beside the file, not on it: each save puts a new file in
  // its place, and a lock on the old one would no longer keep anyone out. It
  // is never a link, whose target would be written, nor a file with other
  // names, which the process number would overwrite; nothing is written to it
  // before it is checked and held.
  const std::filesystem::path lockPath = Beside(realPath_, ".lock");
  const std::string refused = "cannot lock " + name + ": its lock file " + lockPath.string();
  for (int attempt = 0; attempt < 8; ++attempt) {
    constexpr int kFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    lockFd_ = ::open(lockPath.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    madeLock_ = lockFd_ >= 0;
    if (lockFd_ < 0 && errno == EEXIST)
      lockFd_ = ::open(lockPath.c_str(), kFlags);
    struct stat lockStatus {};
    if (lockFd_ < 0) {
      const int failure = errno;
      if (failure == ENOENT)
        continue;  // removed between the two opens
      // A folder nobody may write in needs no lock: no copy can save there.
      if ((failure == EACCES || failure == EROFS) && ::lstat(lockPath.c_str(), &lockStatus) != 0 &&
          errno == ENOENT)
        return {};
      return refused + " " +
             (failure == ELOOP ? "is a symbolic link" : "cannot be opened: " + Reason(failure));
    }
    if (::fstat(lockFd_, &lockStatus) != 0 || !S_ISREG(lockStatus.st_mode))
      return refused + " is not a regular file";
    if (lockStatus.st_nlink != 1)
      return refused + " has other names (hard links); remove it";
    if (files_->Lock(lockFd_) != 0) {
      const int failure = errno;
      // One made here that nobody can lock keeps nobody out: it goes again.
      if (madeLock_ && failure != EWOULDBLOCK)
        ::unlink(lockPath.c_str());
      madeLock_ = false;
      return LockRefusal(name, failure, failure == EWOULDBLOCK ? Holder(lockFd_) : "");
    }
    // Held, but a run that was refused may have removed the name meanwhile.
    struct stat named {};
    if (::lstat(lockPath.c_str(), &named) == 0 && named.st_dev == lockStatus.st_dev &&
        named.st_ino == lockStatus.st_ino) {
      // For the message a second copy gives; nothing else depends on it.
      const std::string pid = std::to_string(::getpid());
      if (::ftruncate(lockFd_, 0) == 0) {
        [[maybe_unused]] const ssize_t wrote = ::pwrite(lockFd_, pid.data(), pid.size(), 0);
      }
      return {};
    }
    ::close(lockFd_);
    lockFd_ = -1;
  }
  return refused + " keeps changing; try again";
}

int ClientFile::LockRealFile() {
  const int fd = ::open(realPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0)
    return errno;
  if (files_->Lock(fd) != 0) {
    const int failure = errno;
    ::close(fd);
    return failure;
  }
  if (fileLockFd_ >= 0)
    ::close(fileLockFd_);
  fileLockFd_ = fd;
  return 0;
}

std::string ClientFile::NotSaved(const std::string& reason) const {
  const std::string before = "Client file ";
  const std::string after = " not saved: " + reason;
  const std::string fileName = path_.filename().string();
  const std::size_t fixed = before.size() + after.size();
  // The reason is what the user must read; the name gives way to it.
  const std::size_t room = kClientMessageWidth > fixed + 12 ? kClientMessageWidth - fixed : 12;
  return before + ShortenMiddle(fileName, room) + after;
}

Status ClientFile::Save(const std::string& text) {
  if (savedText_ == text)
    return Done{};
  if (readOnly_)
    return Error{NotSaved("the file is read-only")};
  if (Status replaced = ReplaceFile(*files_, realPath_, text); !replaced)
    return Error{NotSaved(replaced.error().message)};
  savedText_ = text;
  // The new file is another inode: the lock that hard links share moves to it.
  [[maybe_unused]] const int relocked = LockRealFile();
  return Done{};
}

}  // namespace prepay
