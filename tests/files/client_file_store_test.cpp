#include "files/client_file_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <variant>

#include "support/client_files.h"

namespace prepay {
namespace {

using testing::ClientFolder;
using testing::FileBytes;
using testing::WriteFile;

// The process dying part way through a save.
struct Crash {};

// File-system calls that fail with a chosen error, or crash at a chosen step.
class FaultyFileSystem : public FileSystem {
 public:
  int openError = 0;
  int writeError = 0;
  bool crashInWrite = false;
  bool crashBeforeRename = false;
  int opens = 0;

  int Open(const std::string& path, int flags, mode_t mode) override {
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
      FileSystem::Write(fd, data, size / 2);
      throw Crash{};
    }
    return FileSystem::Write(fd, data, size);
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (crashBeforeRename)
      throw Crash{};
    return FileSystem::Rename(from, to);
  }
};

std::unique_ptr<ClientFile> Opened(const std::filesystem::path& path,
                                   std::shared_ptr<FileSystem> files) {
  auto opened = ClientFile::Open(path, std::move(files));
  if (const auto* problem = std::get_if<std::string>(&opened)) {
    ADD_FAILURE() << *problem;
    return nullptr;
  }
  return std::move(std::get<std::unique_ptr<ClientFile>>(opened));
}

constexpr const char* kOld = "# prepay client file\nclient = \"Old\"\n";
constexpr const char* kNew = "# prepay client file\nclient = \"New\"\n";

TEST(ClientFileStore, ASecondCopyOnTheSameFileIsRefusedWhileTheFirstHoldsIt) {
  const auto path = ClientFolder() / "client.toml";
  auto first = Opened(path, std::make_shared<FileSystem>());
  auto second = ClientFile::Open(path, std::make_shared<FileSystem>());
  ASSERT_TRUE(std::holds_alternative<std::string>(second));
  EXPECT_EQ(std::get<std::string>(second), path.string() + " is open in another prepay (process " +
                                               std::to_string(::getpid()) +
                                               "); finish that one first");
  first.reset();
  EXPECT_TRUE(Opened(path, std::make_shared<FileSystem>()));
}

TEST(ClientFileStore, ACrashDuringASaveLeavesTheOldFileWhole) {
  for (const bool inWrite : {true, false}) {
    const auto path = ClientFolder() / "client.toml";
    WriteFile(path, kOld);
    auto files = std::make_shared<FaultyFileSystem>();
    (inWrite ? files->crashInWrite : files->crashBeforeRename) = true;
    auto file = Opened(path, files);
    EXPECT_THROW(file->Save(kNew), Crash);
    EXPECT_EQ(FileBytes(path), kOld) << inWrite;
  }
}

// A folder that cannot be written, a full disk: the reason is given, the old
// file stays, and the next save tries again.
TEST(ClientFileStore, AFailedSaveGivesTheReasonAndTheNextOneTriesAgain) {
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
    EXPECT_EQ(file->Save(kNew), std::string("Client file client.toml not saved: ") + c.reason);
    EXPECT_EQ(FileBytes(path), kOld);
    files->openError = files->writeError = 0;
    EXPECT_EQ(file->Save(kNew), std::nullopt);
    EXPECT_EQ(FileBytes(path), kNew);
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
      EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST(ClientFileStore, AReadOnlyFolderIsReported) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "running as root, whom folder permissions do not stop; the failing "
                    "file-system test covers the report";
  const auto folder = ClientFolder();
  auto file = Opened(folder / "client.toml", std::make_shared<FileSystem>());
  std::filesystem::permissions(
      folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(file->Save(kNew), "Client file client.toml not saved: Permission denied");
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

TEST(ClientFileStore, ASaveKeepsThePermissionsAndWritesOnlyWhatChanged) {
  const auto path = ClientFolder() / "client.toml";
  WriteFile(path, kOld);
  ::chmod(path.c_str(), 0640);
  auto files = std::make_shared<FaultyFileSystem>();
  auto file = Opened(path, files);
  EXPECT_EQ(file->readText(), kOld);
  EXPECT_EQ(file->Save(kOld), std::nullopt);
  EXPECT_EQ(files->opens, 0);
  EXPECT_EQ(file->Save(kNew), std::nullopt);
  EXPECT_EQ(file->Save(kNew), std::nullopt);
  EXPECT_EQ(files->opens, 1);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace prepay
