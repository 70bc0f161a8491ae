#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "machine/base/result.h"

namespace prepay {

// What --help shows, and a usage error after its line.
std::string ExportUsage();

// `prepay export ...` (the arguments after "export"). Returns the exit
// status: 0, 1 when an output could not be written, 2 for a usage error, a bad
// configuration file or an unreadable client file (then nothing is written). With --to, 1 when
// any client was not exported (RunBatchExport).
int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Replaces the file at `path` with `bytes` through a temporary file in the same
// folder, so a failure leaves the old file whole. The error says why it failed.
// A file landing in `flushedLater` leaves the folder's flush to the caller.
Status WriteFileAtomically(const std::string& path, std::string_view bytes,
                           const std::filesystem::path& flushedLater = {});

}  // namespace prepay
