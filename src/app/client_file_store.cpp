#include "app/client_file_store.h"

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

// A name in the same folder, hidden, that belongs to the file beside it.
std::filesystem::path Beside(const std::filesystem::path& path, std::string_view suffix) {
  return path.parent_path() / ("." + path.filename().string() + std::string(suffix));
}

// Reads the whole file; nothing when it does not exist.
std::variant<std::optional<std::string>, int> ReadWhole(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT ? std::variant<std::optional<std::string>, int>(std::nullopt)
                           : std::variant<std::optional<std::string>, int>(errno);
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    return EISDIR;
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
      return error;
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

std::variant<std::unique_ptr<ClientFile>, std::string> ClientFile::Open(
    const std::filesystem::path& path, std::shared_ptr<FileSystem> files) {
  const std::string name = path.string();
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    return name + ": the folder " + folder.string() + " does not exist";

  // The lock stands beside the file, not on it: each save puts a new file in
  // its place, and a lock on the old one would no longer keep anyone out.
  int lockFd = ::open(Beside(path, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (lockFd >= 0) {
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
      const std::string holder = Holder(lockFd);
      ::close(lockFd);
      return name + " is open in another prepay" + holder + "; finish that one first";
    }
    // For the message a second copy gives; nothing else depends on it.
    const std::string pid = std::to_string(::getpid());
    if (::ftruncate(lockFd, 0) == 0) {
      [[maybe_unused]] const ssize_t wrote = ::pwrite(lockFd, pid.data(), pid.size(), 0);
    }
  }
  // A folder nobody may write in needs no lock: no copy can save there.

  auto file = std::unique_ptr<ClientFile>(new ClientFile(path, std::move(files), lockFd));
  auto read = ReadWhole(path);
  if (const int* failure = std::get_if<int>(&read))
    return "cannot read " + name + ": " + Reason(*failure);
  file->readText_ = std::get<std::optional<std::string>>(read);
  file->savedText_ = file->readText_;
  return file;
}

ClientFile::~ClientFile() {
  if (lockFd_ >= 0)
    ::close(lockFd_);
}

int ReplaceFile(FileSystem& files, const std::filesystem::path& path, std::string_view bytes) {
  const std::string target = path.string();
  const std::string temporary = Beside(path, ".tmp" + std::to_string(::getpid())).string();
  const auto failed = [&](int error, int fd) {
    if (fd >= 0)
      ::close(fd);
    ::unlink(temporary.c_str());
    return error;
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
  return 0;
}

std::optional<std::string> ClientFile::Save(const std::string& text) {
  if (savedText_ == text)
    return std::nullopt;
  if (const int error = ReplaceFile(*files_, path_, text); error != 0)
    return "Client file " + path_.filename().string() + " not saved: " + Reason(error);
  savedText_ = text;
  return std::nullopt;
}

}  // namespace prepay
