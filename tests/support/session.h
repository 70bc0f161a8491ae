#pragma once

#include <optional>
#include <string>

#include "app/driver.h"
#include "machine/platform/headless_platform.h"

namespace prepay::testing {

// A whole program on the headless machine: type the keys, then Play().
struct Session {
  explicit Session(PrinterCharset charset = PrinterCharset::Utf8) : machine(charset) {}
  // A real printer target, as --printer names it.
  explicit Session(const std::string& target)
      : machine(MakeSinkForTarget(target), PrinterCharset::Utf8, target) {}

  // Runs until 99 (the exit status) or until the keys run out (nothing).
  std::optional<int> Play() {
    try {
      return RunProgram(run);
    } catch (const SessionEnded&) {
      EndRun(run);
      return std::nullopt;
    }
  }

  HeadlessPlatform machine;
  prepay::Run run{machine};
};

}  // namespace prepay::testing
