/*
 * Replaces files by writing a hidden temporary beside the real target and renaming it into place,
 * and sweeps up temporaries that stopped runs left behind. The two halves share one naming scheme,
 * a dot, the file's name, the temporary mark and the writer's process number, which is how the
 * sweep tells whose file it found. The system calls that tests may make fail go through
 * FileSystem; the rest are made directly.
 */
#include "machine/system/file_replacement.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "machine/system/regular_file.h"

namespace prepay {
namespace {

constexpr std::string_view kTemporary = ".tmp";

// The process a temporary file name was made by, or 0 when it is not one.
pid_t TemporaryOwner(const std::string& name, const std::string& prefix) {
  // At most nine digits are taken, so the number stays below 1000000000 and cannot overflow a
  // 32-bit pid_t. With the prefix ".a.tmp", the name ".a.tmp1234" gives 1234, while ".a.tmp12x"
  // gives 0.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.size() - prefix.size() > 9)
    return 0;
  pid_t pid = 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9')
      return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

}  // namespace

// For "dir/a.txt" and the suffix ".tmp42" this gives "dir/.a.txt.tmp42". Staying in the same
// folder keeps a later rename within one file system.
std::filesystem::path Beside(const std::filesystem::path& path, std::string_view suffix) {
  return path.parent_path() / ("." + path.filename().string() + std::string(suffix));
}

int FileSystem::Open(const std::string& path, int flags, mode_t mode) {
  return ::open(path.c_str(), flags, mode);
}
ssize_t FileSystem::Write(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}
int FileSystem::Sync(int fd) {
  return ::fsync(fd);
}
int FileSystem::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}
int FileSystem::Lock(int fd) {
  return ::flock(fd, LOCK_EX | LOCK_NB);
}

Status ReplaceFile(FileSystem& files, const std::filesystem::path& path, std::string_view bytes,
                   const std::filesystem::path& flushedLater) {
  const std::filesystem::path real = RealPath(path);
  const std::string target = real.string();
  const std::string temporary =
      Beside(real, std::string(kTemporary) + std::to_string(::getpid())).string();
  // The error comes in as a value because close and unlink may change errno before the text is
  // made. An fd of -1 means there is nothing left to close.
  const auto failed = [&](int error, int fd) {
    if (fd >= 0)
      ::close(fd);
    ::unlink(temporary.c_str());
    return Status(Error{std::strerror(error)});
  };

  struct stat old {};
  // Looked up before the rename, while the old file's owner, group and mode can still be read.
  // When there is none, the new file keeps mode 0666 less the umask.
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  // O_EXCL refuses a name that already exists, even a link, so the bytes go only into a file
  // created here.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  int fd = files.Open(temporary, kFlags, 0666);
  if (fd < 0 && errno == EEXIST) {
    // Left by a run of this process number that stopped part way.
    ::unlink(temporary.c_str());
    fd = files.Open(temporary, kFlags, 0666);
  }
  if (fd < 0)
    return failed(errno, -1);
  if (replacing) {
    // Root saving a user's file leaves it the user's; anyone else keeps at
    // least the group where allowed. The mode comes after, as chown clears
    // the set-id bits.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      [[maybe_unused]] const int group = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0)
      return failed(errno, fd);
  }
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = files.Write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR)
      continue;
    // A write of zero bytes sets no errno, so it is reported as a full disk.
    if (wrote <= 0)
      return failed(wrote < 0 ? errno : ENOSPC, fd);
    done += static_cast<std::size_t>(wrote);
  }
  // The contents must be on disk before the rename, or a crash could leave the target's name on a
  // file whose data never arrived.
  if (files.Sync(fd) != 0)
    return failed(errno, fd);
  // Some file systems report a delayed write error only at close, so it is checked while the old
  // file is still in place. The descriptor is not closed a second time.
  if (::close(fd) != 0)
    return failed(errno, -1);
  if (files.Rename(temporary, target) != 0)
    return failed(errno, -1);
  // The rename itself reaches the disk with the folder.
  if (!flushedLater.empty() && real.parent_path() == flushedLater)
    return Done{};
  return FlushFolder(files, real.parent_path());
}

Status FlushFolder(FileSystem& files, const std::filesystem::path& folder) {
  // A file system that cannot flush folders at all says so with EINVAL.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0)
    return Done{};
  const int flushed = files.Sync(folderFd);
  // Kept before close can change it; it is looked at only when the flush failed.
  const int error = errno;
  ::close(folderFd);
  if (flushed == 0 || error == EINVAL || error == ENOTSUP)
    return Done{};
  return Error{std::strerror(error)};
}

void RemoveAbandonedTemporaries(const std::filesystem::path& path) {
  const std::filesystem::path real = RealPath(path);
  RemoveAbandonedTemporaries(real.parent_path(), {real.filename().string()});
}

void RemoveAbandonedTemporaries(const std::filesystem::path& folder,
                                const std::set<std::string>& names) {
  // With an error code the iteration does not throw: a folder that is missing or cannot be read
  // just ends the sweep.
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    // The last mark counts, as the file's own name may contain one: ".a.tmp.tmp77" belongs to
    // "a.tmp".
    const std::size_t mark = name.rfind(kTemporary);
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos ||
        names.count(name.substr(1, mark - 1)) == 0)
      continue;
    const pid_t owner = TemporaryOwner(name, name.substr(0, mark + kTemporary.size()));
    if (owner <= 0)
      continue;
    // Signal 0 only asks whether the process exists; failing with EPERM means it does, so its file
    // stays. This process's own number counts as left over from an earlier run, so the sweep must
    // not run while this process is replacing one of these files.
    if (owner == ::getpid() || (::kill(owner, 0) != 0 && errno == ESRCH))
      ::unlink(entry->path().c_str());
  }
}

}  // namespace prepay
