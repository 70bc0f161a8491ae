/*
 * Replaces files through real and faulty file systems and checks that a reader finds either the
 * old bytes or the new ones whole. Faults are set as fields on the FaultyFileSystem before
 * ReplaceFile is called, and the outcome is read from the returned Status and from the disk.
 * Further tests cover permissions and the number of folder flushes.
 */
#include "machine/system/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/client_files.h"
#include "support/faulty_file_system.h"

namespace prepay {
namespace {

using testing::ClientFolder;
using testing::Crash;
using testing::FaultyFileSystem;
using testing::FileBytes;
using testing::WriteFile;

constexpr const char* kOld = "old bytes\n";
constexpr const char* kNew = "new bytes\n";

// Looks for ".tmp" anywhere in the path, the folder's own name included.
void ExpectNoTemporaryFileIn(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(FileReplacement, ACrashPartWayLeavesTheOldFileWhole) {
  for (const bool inWrite : {true, false}) {
    const auto path = ClientFolder() / "file.txt";
    WriteFile(path, kOld);
    FaultyFileSystem files;
    (inWrite ? files.crashInWrite : files.crashBeforeRename) = true;
    // The thrown Crash stands for the process dying at that point, so it must pass through
    // ReplaceFile rather than come back as a Status.
    EXPECT_THROW((void)ReplaceFile(files, path, kNew), Crash);
    EXPECT_EQ(FileBytes(path), kOld) << inWrite;
  }
}

// A folder that cannot be written, a full disk: the reason is given, the old
// file stays, no temporary file is left, and the next try succeeds.
TEST(FileReplacement, AFailureGivesTheReasonAndLeavesTheOldFile) {
  // An error number of 0 means that step does not fail, so each case breaks either the open or the
  // write.
  const struct {
    int openError;
    int writeError;
    const char* reason;
  } cases[] = {{EACCES, 0, "Permission denied"},
               {EROFS, 0, "Read-only file system"},
               {0, ENOSPC, "No space left on device"}};
  for (const auto& c : cases) {
    const auto path = ClientFolder() / "file.txt";
    WriteFile(path, kOld);
    FaultyFileSystem files;
    files.openError = c.openError;
    files.writeError = c.writeError;
    const Status failed = ReplaceFile(files, path, kNew);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, c.reason);
    EXPECT_EQ(FileBytes(path), kOld);
    ExpectNoTemporaryFileIn(path.parent_path());
    // The same file system object is used again with its faults cleared, so a failed try must
    // leave nothing behind that blocks the next.
    files.openError = files.writeError = 0;
    EXPECT_TRUE(ReplaceFile(files, path, kNew));
    EXPECT_EQ(FileBytes(path), kNew);
    ExpectNoTemporaryFileIn(path.parent_path());
  }
}

TEST(FileReplacement, AReadOnlyFolderIsReported) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "running as root, whom folder permissions do not stop; the failing "
                    "file-system test covers the report";
  const auto folder = ClientFolder();
  FileSystem files;
  // Read and execute still let the folder be listed and entered, but without write no file can be
  // created in it.
  std::filesystem::permissions(
      folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const Status failed = ReplaceFile(files, folder / "file.txt", kNew);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "Permission denied");
  // Write permission is given back so the folder's contents can be removed later.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

// The new bytes arrive in a different file that is renamed over the old one, so the mode has to be
// carried across; 07777 masks off the file type bits before comparing.
TEST(FileReplacement, TheNewFileKeepsTheOldPermissions) {
  const auto path = ClientFolder() / "file.txt";
  WriteFile(path, kOld);
  ::chmod(path.c_str(), 0640);
  FileSystem files;
  EXPECT_TRUE(ReplaceFile(files, path, kNew));
  EXPECT_EQ(FileBytes(path), kNew);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// Folder flushes counted: the files a batch writes into one folder leave its
// flush to the batch, once; a file that a link puts elsewhere keeps its own.
class CountingFileSystem : public FaultyFileSystem {
 public:
  int folderSyncs = 0;
  // Files and folders are flushed through the same call, so fstat tells them apart. The count
  // rises before the call is passed on, so a flush that fails is counted too.
  int Sync(int fd) override {
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode))
      ++folderSyncs;
    return FaultyFileSystem::Sync(fd);
  }
};

TEST(FileReplacement, AFolderFlushedLaterIsNotFlushedForEachFile) {
  const auto folder = std::filesystem::canonical(ClientFolder());
  std::filesystem::create_directory(folder / "elsewhere");
  // Replacing link.txt must write elsewhere/real.txt, whose parent is not the folder the batch
  // flushes.
  std::filesystem::create_symlink(folder / "elsewhere" / "real.txt", folder / "link.txt");
  CountingFileSystem files;
  // The last argument names the folder the caller will flush itself, so these three replacements
  // leave the count at 0.
  for (const char* name : {"one.txt", "two.txt", "three.txt"})
    ASSERT_TRUE(ReplaceFile(files, folder / name, kNew, folder));
  EXPECT_EQ(files.folderSyncs, 0);
  EXPECT_EQ(FileBytes(folder / "two.txt"), kNew);
  ASSERT_TRUE(ReplaceFile(files, folder / "link.txt", kNew, folder));
  EXPECT_EQ(files.folderSyncs, 1) << "the link's file is renamed in a folder of its own";
  EXPECT_EQ(FileBytes(folder / "elsewhere" / "real.txt"), kNew);
  ASSERT_TRUE(ReplaceFile(files, folder / "one.txt", kOld));
  EXPECT_EQ(files.folderSyncs, 2) << "without a folder flushed later, every file flushes it";

  EXPECT_TRUE(FlushFolder(files, folder));
  EXPECT_EQ(files.folderSyncs, 3);
  // EIO means the flush was tried and failed, so it is reported; EINVAL below counts as success.
  files.folderSyncError = EIO;
  const Status failed = FlushFolder(files, folder);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "Input/output error");
  files.folderSyncError = EINVAL;
  EXPECT_TRUE(FlushFolder(files, folder)) << "a file system that cannot flush folders";
}

}  // namespace
}  // namespace prepay
