#pragma once

#include <ostream>
#include <string_view>

#include "machine/base/result.h"

namespace prepay {

// Writes `bytes` to `out`, standard output, and flushes it. The error says
// why not: "standard output is closed" when no one reads it any more, else
// "standard output failed".
Status WriteStandardOutput(std::ostream& out, std::string_view bytes);

}  // namespace prepay
