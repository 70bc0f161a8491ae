/*
 * Puts new contents in a file in one step: the bytes go to a temporary file in the target's
 * folder, are synced, and the temporary is then renamed over the target. Readers see the old file
 * or the new one, never a half-written one, and a failure up to the rename leaves the old file as
 * it was. Opening, writing, syncing and renaming the temporary go through the FileSystem passed
 * in; the remaining calls go straight to the system.
 */
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace prepay {

// rename cannot cross file systems, so the temporary must sit in the same folder: "a/plan.txt"
// with ".tmp7" gives "a/.plan.txt.tmp7".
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

Status ReplaceFile(FileSystem& files, const std::filesystem::path& path, std::string_view bytes) {
  const std::string target = path.string();
  const std::string temporary = Beside(path, ".tmp" + std::to_string(::getpid())).string();
  // The error number comes in by value, before close and unlink can overwrite errno.
  const auto failed = [&](int error, int fd) {
    if (fd >= 0)
      ::close(fd);
    ::unlink(temporary.c_str());
    return Status(Error{std::strerror(error)});
  };

  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  int fd = files.Open(temporary, kFlags, 0666);
  if (fd < 0 && errno == EEXIST) {
    // Left by a run of this process number that stopped part way.
    ::unlink(temporary.c_str());
    fd = files.Open(temporary, kFlags, 0666);
  }
  if (fd < 0)
    return failed(errno, -1);
  // A new file gets 0666 less the umask, so an existing file's permission bits are copied over
  // before the rename puts the new file in its place.
  if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
    return failed(errno, fd);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = files.Write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0)
      return failed(wrote < 0 ? errno : ENOSPC, fd);
    done += static_cast<std::size_t>(wrote);
  }
  if (files.Sync(fd) != 0)
    return failed(errno, fd);
  // The descriptor counts as given up even when close fails, hence the -1: it must not be closed
  // twice.
  if (::close(fd) != 0)
    return failed(errno, -1);
  if (files.Rename(temporary, target) != 0)
    return failed(errno, -1);
  // The rename itself reaches the disk with the folder.
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  if (const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return Done{};
}

}  // namespace prepay
