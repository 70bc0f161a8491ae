/*
 * Reads files whole and answers questions about paths with direct system calls. ReadExistingFile
 * rests on ReadRegularFile, which opens first and then judges the open descriptor, so the file
 * checked is the file read even if the path is replaced meanwhile. The checks that take a path
 * hold only for the moment they are made. No state is kept between calls.
 */
#include "machine/system/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace prepay {
namespace {

Error Reason(int error) {
  return Error{std::strerror(error)};
}

// Closes the file on every way out of the reader; a negative number, from a failed open, is left
// alone.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<Error> NotARegularFile(const struct stat& status) {
  if (S_ISDIR(status.st_mode))
    return Reason(EISDIR);
  if (!S_ISREG(status.st_mode))
    return Error{"not a regular file"};
  return std::nullopt;
}

std::optional<Error> NotARegularFile(const std::filesystem::path& path) {
  struct stat status {};
  // Any failure of stat gives nothing, not just a missing file, so an empty answer does not prove
  // that the file can be read.
  if (::stat(path.c_str(), &status) != 0)
    return std::nullopt;
  return NotARegularFile(status);
}

bool WriteForbidden(const std::filesystem::path& path) {
  struct stat status {};
  // AT_EACCESS asks for the effective user, as open does. A mode of 0444 has none of the 0222
  // bits, so such a file is forbidden even to root.
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 ||
         (::stat(path.c_str(), &status) == 0 && (status.st_mode & 0222) == 0);
}

Result<std::optional<std::string>> ReadRegularFile(const std::filesystem::path& path) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    if (errno == ENOENT)
      return std::optional<std::string>();
    return Reason(errno);
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0)
    return Reason(errno);
  if (std::optional<Error> problem = NotARegularFile(status))
    return *problem;
  // The limit is 16 << 20 = 16777216 bytes, and a file of exactly that size passes; shifting back
  // by 20 gives the 16 of the message.
  if (static_cast<std::size_t>(status.st_size) > kLargestReadFile)
    return Error{"larger than " + std::to_string(kLargestReadFile >> 20) + " MiB"};
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return Reason(errno);
    if (got == 0)
      break;
    text.append(buffer, static_cast<std::size_t>(got));
    // A file that grows while it is read is held to the same limit.
    if (text.size() > kLargestReadFile)
      return Error{"larger than " + std::to_string(kLargestReadFile >> 20) + " MiB"};
  }
  return std::optional<std::string>(std::move(text));
}

Result<std::string> ReadExistingFile(const std::filesystem::path& path) {
  Result<std::optional<std::string>> file = ReadRegularFile(path);
  if (!file)
    return file.error();
  if (!*file)
    return Reason(ENOENT);
  return std::move(**file);
}

std::filesystem::path RealPath(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path followed = std::filesystem::absolute(path, error);
  // A link to a file not yet made leads to where that file is to be.
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(followed, error); ++hops) {
    const std::filesystem::path target = std::filesystem::read_symlink(followed, error);
    if (error)
      break;
    // A relative target counts from the link's own folder: /a/link to ../b/f becomes /a/../b/f,
    // which is tidied below.
    followed = target.is_absolute() ? target : followed.parent_path() / target;
  }
  // The last parts of the path need not exist here. On an error, such as links in a circle, the
  // path followed so far is returned and the caller is not told.
  std::filesystem::path real = std::filesystem::weakly_canonical(followed, error);
  return error ? followed : real;
}

bool SameFile(const std::filesystem::path& first, const std::filesystem::path& second) {
  struct stat one {};
  struct stat other {};
  return ::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &other) == 0 &&
         one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace prepay
