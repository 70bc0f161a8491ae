/*
 * Formats one stored moment in two ways, as a UTC timestamp and as a written-out date whose time
 * zone depends on whether the dates are fixed.
 */
#include "export/document_options.h"

#include <array>

namespace prepay {

std::string PdfDate(const PdfOptions& options) {
  std::tm parts{};
  gmtime_r(&options.prepared, &parts);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text.data();
}

std::string PreparedDate(const PdfOptions& options) {
  std::tm parts{};
  if (options.fixedDates) {
    gmtime_r(&options.prepared, &parts);
  } else {
    localtime_r(&options.prepared, &parts);
  }
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%B %d, %Y", &parts);
  // Only a zero straight after a space is dropped, so "March 10, 2003" keeps its zeros.
  std::string date = text.data();
  // "March 05" reads as "March 5".
  if (const std::size_t zero = date.find(" 0"); zero != std::string::npos)
    date.erase(zero + 1, 1);
  return date;
}

}  // namespace prepay
