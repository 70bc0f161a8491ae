#include "files/client_file_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace prepay {
namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

// Reads the whole file; nothing when it does not exist. The error is the
// system's reason.
Result<std::optional<std::string>> ReadWhole(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT)
      return std::optional<std::string>();
    return Error{Reason(errno)};
  }
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    return Error{Reason(EISDIR)};
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      return Error{Reason(error)};
    }
    if (got == 0)
      break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return std::optional<std::string>(std::move(text));
}

// The process that holds the lock, as it wrote itself into the lock file.
std::string Holder(int lockFd) {
  char buffer[32] = {};
  const ssize_t got = ::pread(lockFd, buffer, sizeof buffer - 1, 0);
  const std::string pid = got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : "";
  return pid.empty() ? "" : " (process " + pid + ")";
}

}  // namespace

Result<std::unique_ptr<ClientFile>> ClientFile::Open(const std::filesystem::path& path,
                                                     std::shared_ptr<FileSystem> files) {
  const std::string name = path.string();
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    return Error{name + ": the folder " + folder.string() + " does not exist"};

  // The lock stands beside the file, not on it: each save puts a new file in
  // its place, and a lock on the old one would no longer keep anyone out.
  int lockFd = ::open(Beside(path, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (lockFd >= 0) {
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
      const std::string holder = Holder(lockFd);
      ::close(lockFd);
      return Error{name + " is open in another prepay" + holder + "; finish that one first"};
    }
    // For the message a second copy gives; nothing else depends on it.
    const std::string pid = std::to_string(::getpid());
    if (::ftruncate(lockFd, 0) == 0) {
      [[maybe_unused]] const ssize_t wrote = ::pwrite(lockFd, pid.data(), pid.size(), 0);
    }
  }
  // A folder nobody may write in needs no lock: no copy can save there.

  auto file = std::unique_ptr<ClientFile>(new ClientFile(path, std::move(files), lockFd));
  Result<std::optional<std::string>> read = ReadWhole(path);
  if (!read)
    return Error{"cannot read " + name + ": " + read.error().message};
  file->readText_ = std::move(*read);
  file->savedText_ = file->readText_;
  return file;
}

ClientFile::~ClientFile() {
  if (lockFd_ >= 0)
    ::close(lockFd_);
}

Status ClientFile::Save(const std::string& text) {
  if (savedText_ == text)
    return Done{};
  if (Status replaced = ReplaceFile(*files_, path_, text); !replaced)
    return Error{"Client file " + path_.filename().string() +
                 " not saved: " + replaced.error().message};
  savedText_ = text;
  return Done{};
}

}  // namespace prepay
