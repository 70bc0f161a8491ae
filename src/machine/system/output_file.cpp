#include "machine/system/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "machine/system/regular_file.h"

namespace prepay {
namespace {

bool IsStream(mode_t mode) {
  return S_ISFIFO(mode) || S_ISCHR(mode);
}

Status WriteStream(FileSystem& files, int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = files.Write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0) {
      const int error = wrote < 0 ? errno : ENOSPC;
      ::close(fd);
      return Error{std::strerror(error)};
    }
    done += static_cast<std::size_t>(wrote);
  }
  if (::close(fd) != 0 && errno != EINTR)
    return Error{std::strerror(errno)};
  return Done{};
}

}  // namespace

Status WriteOutputFile(FileSystem& files, const std::filesystem::path& path, std::string_view bytes,
                       const std::filesystem::path& flushedLater) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode))
      return Error{std::strerror(EISDIR)};
    if (S_ISSOCK(status.st_mode))
      return Error{"it is a socket"};
    if (S_ISBLK(status.st_mode))
      return Error{"it is a block device"};
    if (IsStream(status.st_mode)) {
      // Opening a FIFO waits for its reader, as the shell's `>` does.
      const int fd = files.Open(path.string(), O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
      if (fd < 0)
        return Error{std::strerror(errno)};
      struct stat opened {};
      if (::fstat(fd, &opened) == 0 && IsStream(opened.st_mode))
        return WriteStream(files, fd, bytes);
      ::close(fd);  // replaced meanwhile by a file: it is replaced in turn
    }
  }
  Status replaced = ReplaceFile(files, path, bytes, flushedLater);
  // The many files of a folder flushed later are cleaned up with it, in one pass.
  if (flushedLater.empty() || RealPath(path).parent_path() != flushedLater)
    RemoveAbandonedTemporaries(path);
  return replaced;
}

}  // namespace prepay
