#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "machine/base/result.h"

namespace prepay {

// Far above any file the program reads, far below what would exhaust memory.
inline constexpr std::size_t kLargestReadFile = 16u << 20;

// The whole of a regular file; nothing when it does not exist. A FIFO, a
// device or a folder (also behind a symbolic link) is refused without being
// waited on or read, and so is a file larger than kLargestReadFile. The error
// is the reason alone, for the caller to name the file.
Result<std::optional<std::string>> ReadRegularFile(const std::filesystem::path& path);
// The same of a file that must be there: when it is not, that is the error.
Result<std::string> ReadExistingFile(const std::filesystem::path& path);

// Why a file of this status cannot be read as a file (a folder, a FIFO, a
// device), or nothing when it is a regular file.
std::optional<Error> NotARegularFile(const struct stat& status);
// The same for the file at `path` (links followed); nothing too when there is
// none.
std::optional<Error> NotARegularFile(const std::filesystem::path& path);

// This process may not write the file at `path`, or its mode lets no one
// write it: root may write anywhere, so the mode says what its owner meant.
bool WriteForbidden(const std::filesystem::path& path);

// The path with every symbolic link resolved, the file itself included, so
// that it names the file that is really read and written. A file that does
// not exist yet (also behind a link) keeps its name in its folder's real path.
std::filesystem::path RealPath(const std::filesystem::path& path);

// Both paths reach the same file (the same device and inode), through links
// or not. False when either does not exist.
bool SameFile(const std::filesystem::path& first, const std::filesystem::path& second);

}  // namespace prepay
