#pragma once

#include <ostream>
#include <string>

namespace prepay {

enum class BookFormat { Csv, Json };

// `prepay export --book DIR OUTPUT`: one row per client file of the folder,
// by file name. A file that cannot be used is a row with its reason. Returns
// 0; 1 when any client file could not be used (one line each on `err`, the
// others still written) or the output not written; 2 when the folder cannot
// be listed.
int RunBookExport(const std::string& folder, const std::string& output, BookFormat format,
                  std::ostream& err);

}  // namespace prepay
