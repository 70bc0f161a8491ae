/*
 * Wraps read and write on a raw descriptor so that callers see neither interrupted calls nor
 * partial writes, only a result or the system's error text.
 */
#include "machine/system/descriptor_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace prepay {

Status WriteAll(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote < 0)
      return Error{std::strerror(errno)};
    // No errno comes with a zero count, and retrying could loop for ever, so EIO stands in.
    if (wrote == 0)
      return Error{std::strerror(EIO)};
    // If 4096 of 10000 bytes went out, the next write starts at byte 4096 with 5904 left.
    done += static_cast<std::size_t>(wrote);
  }
  return Done{};
}

Result<std::size_t> ReadSome(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, size);
    if (got >= 0)
      return static_cast<std::size_t>(got);
    if (errno != EINTR)
      return Error{std::strerror(errno)};
  }
}

}  // namespace prepay
