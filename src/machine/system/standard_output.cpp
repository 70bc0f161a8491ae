/*
 * Writes and flushes together, so that a buffered failure shows here.
 */
#include "machine/system/standard_output.h"

#include <cerrno>

namespace prepay {

Status WriteStandardOutput(std::ostream& out, std::string_view bytes) {
  // Keeps an earlier EPIPE from being taken for this write's.
  errno = 0;
  out << bytes << std::flush;
  if (out)
    return Done{};
  return Error{errno == EPIPE ? "standard output is closed" : "standard output failed"};
}

}  // namespace prepay
