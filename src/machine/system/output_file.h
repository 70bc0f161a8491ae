#pragma once

#include <filesystem>
#include <string_view>

#include "machine/system/file_replacement.h"
#include "machine/base/result.h"

namespace prepay {

// Writes an output as a shell redirection would where it is a stream: a FIFO
// or a character device (also behind a symbolic link) is opened and written
// to, never replaced. A regular file, or one not there yet, is replaced
// atomically (ReplaceFile, with `flushedLater`), and temporary files that
// ended runs left beside it are removed (in `flushedLater`, that is left to
// whoever flushes it). A folder, a socket or a block
// device is refused. The error is the reason alone.
Status WriteOutputFile(FileSystem& files, const std::filesystem::path& path, std::string_view bytes,
                       const std::filesystem::path& flushedLater = {});

}  // namespace prepay
