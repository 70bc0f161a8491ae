/*
 * Makes chosen file-system calls fail so a test can see how its caller copes. The test sets the
 * fields first; an override whose fault is set reports it through errno and -1, or throws Crash.
 * With 0 or false the call goes on to FileSystem.
 */
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "machine/system/file_replacement.h"

namespace prepay::testing {

// The process dying part way through a write.
struct Crash {};

// File-system calls that fail with a chosen error, or crash at a chosen step.
class FaultyFileSystem : public FileSystem {
 public:
  int openError = 0;
  int writeError = 0;
  int lockError = 0;
  int folderSyncError = 0;
  bool crashInWrite = false;
  bool crashBeforeRename = false;
  int opens = 0;

  int Open(const std::string& path, int flags, mode_t mode) override {
    // Counted before the fault check, so refused opens count too.
    ++opens;
    if (openError != 0) {
      errno = openError;
      return -1;
    }
    return FileSystem::Open(path, flags, mode);
  }
  ssize_t Write(int fd, const char* data, std::size_t size) override {
    if (writeError != 0) {
      errno = writeError;
      return -1;
    }
    if (crashInWrite) {
      // Half is passed on before the throw, rounded down: 4 of 9 bytes.
      FileSystem::Write(fd, data, size / 2);
      throw Crash{};
    }
    return FileSystem::Write(fd, data, size);
  }
  int Sync(int fd) override {
    struct stat status {};
    // Only a folder's descriptor fails; syncing a regular file still goes through.
    if (folderSyncError != 0 && ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
      errno = folderSyncError;
      return -1;
    }
    return FileSystem::Sync(fd);
  }
  int Lock(int fd) override {
    if (lockError != 0) {
      errno = lockError;
      return -1;
    }
    return FileSystem::Lock(fd);
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (crashBeforeRename)
      throw Crash{};
    return FileSystem::Rename(from, to);
  }
};

}  // namespace prepay::testing
