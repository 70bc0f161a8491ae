#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace prepay {

enum class Paper { Letter, A4 };

// What a .pdf holds: the document for the client, or the printer's pages.
enum class PdfLayout { Client, Printout };

struct PdfOptions {
  Paper paper = Paper::Letter;
  // The date prepared in every footer, and the document's dates when fixed.
  std::time_t prepared = 0;
  // True when the moment is given from outside (SOURCE_DATE_EPOCH): the
  // document's creation and change dates are then that moment, so that the
  // same inputs give the same bytes. Times are then taken in UTC.
  bool fixedDates = false;
};

// Who prepared the client's document, from the configuration; each may be missing.
struct AdviserDetails {
  std::optional<std::string> adviser;
  std::optional<std::string> firm;
  std::optional<std::string> phone;
  std::optional<std::string> email;
};

// The document's moment for its metadata: "2023-11-14T22:13:20Z".
std::string PdfDate(const PdfOptions& options);
// The date prepared as the client reads it: "November 14, 2023".
std::string PreparedDate(const PdfOptions& options);

}  // namespace prepay
