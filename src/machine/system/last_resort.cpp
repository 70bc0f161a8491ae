#include "machine/system/last_resort.h"

#include <algorithm>
#include <exception>
#include <string>

namespace prepay {
namespace {

std::string DescribeCurrentException() {
  try {
    throw;
  } catch (const std::exception& error) {
    std::string text = error.what();
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

int RunWithLastResort(const std::function<int()>& session, const std::function<void()>& restore,
                      std::ostream& errors) {
  std::string what;
  try {
    return session();
  } catch (...) {
    what = DescribeCurrentException();
  }
  // The message must come after the terminal is back, or the screen hides it.
  try {
    restore();
  } catch (...) {
  }
  errors << "prepay: internal error: " << what << "\n" << std::flush;
  return 70;
}

}  // namespace prepay
