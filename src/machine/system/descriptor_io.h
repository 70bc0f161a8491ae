#pragma once

#include <cstddef>
#include <string_view>

#include "machine/base/result.h"

namespace prepay {

// Writes the whole of `bytes` to `fd`, taking up interrupted writes. The
// error is the system's reason.
Status WriteAll(int fd, std::string_view bytes);

// Reads what `fd` has, at most `size` bytes (0 at its end), taking up an
// interrupted read. The error is the system's reason.
Result<std::size_t> ReadSome(int fd, char* buffer, std::size_t size);

}  // namespace prepay
