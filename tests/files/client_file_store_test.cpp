/*
 * Exercises opening and saving a client file on disk. Each test makes its own path with
 * ClientFolder, opens it and hands in the file system to use, so that a FaultyFileSystem can
 * inject errors and count opens. Together they cover the hold an open copy has on its path, what a
 * failed save leaves behind, and when a save writes at all.
 */
#include "files/client_file_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "support/client_files.h"
#include "support/faulty_file_system.h"

namespace prepay {
namespace {

using testing::ClientFolder;
using testing::FaultyFileSystem;
using testing::FileBytes;
using testing::WriteFile;

// Reports a failed open as a test failure and returns null, so a test that expects a refusal calls
// ClientFile::Open itself.
std::unique_ptr<ClientFile> Opened(const std::filesystem::path& path,
                                   std::shared_ptr<FileSystem> files) {
  Result<std::unique_ptr<ClientFile>> opened = ClientFile::Open(path, std::move(files));
  if (!opened) {
    ADD_FAILURE() << opened.error().message;
    return nullptr;
  }
  return std::move(*opened);
}

constexpr const char* kOld = "# prepay client file\nclient = \"Old\"\n";
constexpr const char* kNew = "# prepay client file\nclient = \"New\"\n";

TEST(ClientFileStore, ASecondCopyOnTheSameFileIsRefusedWhileTheFirstHoldsIt) {
  const auto path = ClientFolder() / "client.toml";
  auto first = Opened(path, std::make_shared<FileSystem>());
  auto second = ClientFile::Open(path, std::make_shared<FileSystem>());
  ASSERT_FALSE(second);
  // Both copies live in this process, so the holder named in the message is the test's own process
  // id.
  EXPECT_EQ(second.error().message, path.string() + " is open in another prepay (process " +
                                        std::to_string(::getpid()) + "); finish that one first");
  // Destroying the first copy gives up its hold, and the same path opens again.
  first.reset();
  EXPECT_TRUE(Opened(path, std::make_shared<FileSystem>()));
}

// A folder that cannot be written, a full disk: the reason is given, the old
// file stays, and the next save tries again.
TEST(ClientFileStore, AFailedSaveGivesTheReasonAndTheNextOneTriesAgain) {
  // Errors are errno values, 0 for none; the reason is the system's wording for that value.
  const struct {
    int openError;
    int writeError;
    const char* reason;
  } cases[] = {{EACCES, 0, "Permission denied"},
               {EROFS, 0, "Read-only file system"},
               {0, ENOSPC, "No space left on device"}};
  for (const auto& c : cases) {
    const auto path = ClientFolder() / "client.toml";
    WriteFile(path, kOld);
    auto files = std::make_shared<FaultyFileSystem>();
    files->openError = c.openError;
    files->writeError = c.writeError;
    auto file = Opened(path, files);
    const Status failed = file->Save(kNew);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message,
              std::string("Client file client.toml not saved: ") + c.reason);
    EXPECT_EQ(FileBytes(path), kOld);
    // The same open file must still treat kNew as unsaved: had the failed save remembered it, this
    // one would skip the write and the old bytes would remain.
    files->openError = files->writeError = 0;
    EXPECT_TRUE(file->Save(kNew));
    EXPECT_EQ(FileBytes(path), kNew);
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
      EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST(ClientFileStore, ASaveKeepsThePermissionsAndWritesOnlyWhatChanged) {
  const auto path = ClientFolder() / "client.toml";
  WriteFile(path, kOld);
  ::chmod(path.c_str(), 0640);
  auto files = std::make_shared<FaultyFileSystem>();
  auto file = Opened(path, files);
  EXPECT_EQ(file->readText(), kOld);
  EXPECT_TRUE(file->Save(kOld));
  // Reading the file did not count as an open, and saving the text it already holds opened
  // nothing.
  EXPECT_EQ(files->opens, 0);
  EXPECT_TRUE(file->Save(kNew));
  EXPECT_TRUE(file->Save(kNew));
  // Two saves of kNew cost one open, because the second finds nothing changed.
  EXPECT_EQ(files->opens, 1);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  // The mask drops the file type bits from st_mode and leaves the permissions.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace prepay
