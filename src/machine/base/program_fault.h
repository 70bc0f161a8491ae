#pragma once

#include <cstdio>
#include <cstdlib>

namespace prepay {

// A fault of the program itself (a broken invariant, never the user's input).
// Where the build has exceptions it is thrown, for the last resort to report;
// the WebAssembly module is built without them, so there it stops the module,
// whose page then says so.
template <typename Fault>
[[noreturn]] void ProgramFault(const Fault& fault) {
#if defined(__cpp_exceptions)
  throw fault;
#else
  std::fprintf(stderr, "prepay: internal error: %s\n", fault.what());
  std::abort();
#endif
}

}  // namespace prepay
