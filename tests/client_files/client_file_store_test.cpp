#include "client_files/client_file_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/client_files.h"
#include "support/faulty_file_system.h"

namespace prepay {
namespace {

using testing::ClientFolder;
using testing::FaultyFileSystem;
using testing::FileBytes;
using testing::WriteFile;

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
  EXPECT_EQ(second.error().message, path.string() + " is open in another prepay (process " +
                                        std::to_string(::getpid()) + "); finish that one first");
  first.reset();
  EXPECT_TRUE(Opened(path, std::make_shared<FileSystem>()));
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
    const Status failed = file->Save(kNew);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message,
              std::string("Client file client.toml not saved: ") + c.reason);
    EXPECT_EQ(FileBytes(path), kOld);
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
  EXPECT_EQ(files->opens, 0);
  EXPECT_TRUE(file->Save(kNew));
  EXPECT_TRUE(file->Save(kNew));
  EXPECT_EQ(files->opens, 1);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

std::string Refusal(const std::filesystem::path& path,
                    std::shared_ptr<FileSystem> files = std::make_shared<FileSystem>()) {
  auto opened = ClientFile::Open(path, std::move(files));
  return opened ? "(opened)" : opened.error().message;
}

// What a save tells the user: nothing when it was saved.
std::string SaveMessage(ClientFile& file, const std::string& text) {
  const Status saved = file.Save(text);
  return saved ? "" : saved.error().message;
}

ino_t Inode(const std::filesystem::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// The same file under another name, through a symbolic link or a hard link in
// another folder, is still the one file: a second copy is refused whichever
// name each copy was given.
TEST(ClientFileStore, TheLockHoldsTheRealFileWhateverNameReachesIt) {
  for (const bool hardLink : {false, true}) {
    SCOPED_TRACE(hardLink);
    const auto folder = ClientFolder();
    std::filesystem::create_directories(folder / "real");
    std::filesystem::create_directories(folder / "other");
    const auto real = folder / "real" / "client.toml";
    const auto other = folder / "other" / "linked.toml";
    WriteFile(real, kOld);
    if (hardLink)
      std::filesystem::create_hard_link(real, other);
    else
      std::filesystem::create_symlink(real, other);
    auto first = Opened(other, std::make_shared<FileSystem>());
    EXPECT_NE(Refusal(real).find(" is open in another prepay"), std::string::npos);
    // Still after a save, which puts a new file in place.
    EXPECT_EQ(SaveMessage(*first, kNew), "");
    if (!hardLink) {
      // (A save makes a hard link two files; each then has a lock of its own.)
      EXPECT_NE(Refusal(real).find(" is open in another prepay"), std::string::npos);
    }
    first.reset();
    EXPECT_TRUE(Opened(real, std::make_shared<FileSystem>()));
  }
}

// Whether another prepay holds a file, asked as a list of clients asks it:
// through any name of the file, and without creating or holding anything.
TEST(ClientFileStore, HeldElsewhereSaysWhileASessionHoldsTheFileAndTakesNothing) {
  for (const bool hardLink : {false, true}) {
    SCOPED_TRACE(hardLink);
    const auto folder = ClientFolder();
    std::filesystem::create_directories(folder / "other");
    const auto path = folder / "client.toml";
    const auto other = folder / "other" / "linked.toml";
    WriteFile(path, kOld);
    if (hardLink)
      std::filesystem::create_hard_link(path, other);
    else
      std::filesystem::create_symlink(path, other);
    EXPECT_EQ(ClientFile::HeldElsewhere(path), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder / ".client.toml.lock"));
    auto session = Opened(other, std::make_shared<FileSystem>());
    EXPECT_NE(ClientFile::HeldElsewhere(path).value_or("").find(path.string() +
                                                                " is open in another prepay"),
              std::string::npos);
    // Asking took nothing: the session saves, and a second one is still refused.
    EXPECT_EQ(SaveMessage(*session, kNew), "");
    EXPECT_FALSE(ClientFile::Open(other, std::make_shared<FileSystem>()));
    session.reset();
    EXPECT_EQ(ClientFile::HeldElsewhere(path), std::nullopt);
    EXPECT_TRUE(Opened(path, std::make_shared<FileSystem>()));
  }
}

// A list of clients asking whether the file is held takes a shared lock on
// the lock file, then on the file, for an instant: a session starting just then
// waits it out instead of saying the file is open elsewhere.
TEST(ClientFileStore, AnAskerHoldingTheLockForAnInstantKeepsNoSessionOut) {
  const auto folder = ClientFolder();
  const auto path = folder / "client.toml";
  WriteFile(path, kOld);
  Opened(path, std::make_shared<FileSystem>()).reset();  // leaves its lock file
  for (const auto& asked : {folder / ".client.toml.lock", path}) {
    SCOPED_TRACE(asked);
    const int fd = ::open(asked.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(fd, LOCK_SH | LOCK_NB), 0);
    std::thread asker([fd] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ::close(fd);
    });
    EXPECT_EQ(Refusal(path), "(opened)");
    asker.join();
  }
}

// A save through a symbolic link replaces the real file, in its own folder,
// and leaves the link a link.
TEST(ClientFileStore, ASaveThroughASymbolicLinkReplacesTheRealFile) {
  const auto folder = ClientFolder();
  std::filesystem::create_directories(folder / "real");
  const auto real = folder / "real" / "client.toml";
  const auto link = folder / "link.toml";
  WriteFile(real, kOld);
  std::filesystem::create_symlink("real/client.toml", link);
  auto file = Opened(link, std::make_shared<FileSystem>());
  EXPECT_EQ(file->readText(), kOld);
  EXPECT_EQ(SaveMessage(*file, kNew), "");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(FileBytes(real), kNew);
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_TRUE(entry.path() == link || entry.path() == folder / "real") << entry.path();

  // A link to a file not yet made: the first save makes it there.
  const auto dangling = folder / "new-link.toml";
  std::filesystem::create_symlink("real/new.toml", dangling);
  auto fresh = Opened(dangling, std::make_shared<FileSystem>());
  EXPECT_FALSE(fresh->readText());
  EXPECT_EQ(SaveMessage(*fresh, kNew), "");
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  EXPECT_EQ(FileBytes(folder / "real" / "new.toml"), kNew);
}

// A lock that cannot be taken refuses the start with the true reason, and a
// lock file that is a link is never followed (its target would be truncated).
TEST(ClientFileStore, ALockThatCannotBeTakenRefusesTheStartSayingWhy) {
  const auto folder = ClientFolder();
  const auto path = folder / "client.toml";
  const auto lock = folder / ".client.toml.lock";
  WriteFile(path, kOld);

  WriteFile(folder / "someone-else", "keep me\n");
  std::filesystem::create_symlink(folder / "someone-else", lock);
  EXPECT_EQ(Refusal(path), "cannot lock " + path.string() + ": its lock file " + lock.string() +
                               " is a symbolic link");
  EXPECT_EQ(FileBytes(folder / "someone-else"), "keep me\n");
  std::filesystem::remove(lock);

  std::filesystem::create_directory(lock);
  EXPECT_EQ(Refusal(path), "cannot lock " + path.string() + ": its lock file " + lock.string() +
                               " cannot be opened: Is a directory");
  std::filesystem::remove(lock);

  // A hard link shares the victim's bytes: the process number would land there.
  std::filesystem::create_hard_link(folder / "someone-else", lock);
  EXPECT_EQ(Refusal(path), "cannot lock " + path.string() + ": its lock file " + lock.string() +
                               " has other names (hard links); remove it");
  EXPECT_EQ(FileBytes(folder / "someone-else"), "keep me\n");
  std::filesystem::remove(lock);

  ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
  EXPECT_EQ(Refusal(path), "cannot lock " + path.string() + ": its lock file " + lock.string() +
                               " is not a regular file");
  std::filesystem::remove(lock);

  const auto longName = folder / (std::string(250, 'n') + ".toml");
  EXPECT_EQ(Refusal(longName).find("cannot lock "), 0u);
  EXPECT_NE(Refusal(longName).find("File name too long"), std::string::npos);

  for (const int error : {ENOLCK, EOPNOTSUPP}) {
    auto files = std::make_shared<FaultyFileSystem>();
    files->lockError = error;
    EXPECT_EQ(Refusal(path, files), path.string() +
                                        " cannot be locked: its file system does not support "
                                        "locks (" +
                                        std::strerror(error) + ")");
    EXPECT_FALSE(std::filesystem::exists(lock));
  }
  EXPECT_EQ(FileBytes(path), kOld);
}

// A path that is refused leaves no lock file beside it: a folder, a FIFO, a
// device (as root, /dev would gain one), a file that cannot be read.
TEST(ClientFileStore, ARefusedPathLeavesNoLockFile) {
  const auto folder = ClientFolder();
  std::filesystem::create_directory(folder / "folder.toml");
  ASSERT_EQ(::mkfifo((folder / "fifo.toml").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", folder / "null.toml");
  WriteFile(folder / "unreadable.toml", kOld);
  std::filesystem::permissions(folder / "unreadable.toml", std::filesystem::perms::none);
  const struct {
    std::string name;
    std::string reason;
  } cases[] = {
      {"folder.toml", "Is a directory"},
      {"fifo.toml", "not a regular file"},
      {"null.toml", "not a regular file"},
      {"unreadable.toml", ::geteuid() == 0 ? "" : "Permission denied"},
  };
  const bool deviceLockBefore = std::filesystem::exists("/dev/.null.lock");
  for (const auto& c : cases) {
    if (c.reason.empty())
      continue;  // root reads it
    const auto path = folder / c.name;
    EXPECT_EQ(Refusal(path), "cannot read " + path.string() + ": " + c.reason);
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left,
            (std::vector<std::string>{"fifo.toml", "folder.toml", "null.toml", "unreadable.toml"}));
  EXPECT_EQ(std::filesystem::exists("/dev/.null.lock"), deviceLockBefore);
}

// Root saving a user's file leaves it the user's, with its group.
TEST(ClientFileStore, ASaveKeepsTheOwnerAndGroup) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only root may give a file to someone else";
  const auto path = ClientFolder() / "client.toml";
  WriteFile(path, kOld);
  ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
  auto file = Opened(path, std::make_shared<FileSystem>());
  EXPECT_EQ(SaveMessage(*file, kNew), "");
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 4322u);
}

// A file without write permission is only read: every save says so, and the
// file, the same inode, stays as it was (even for root).
TEST(ClientFileStore, AReadOnlyFileIsNeverReplaced) {
  const auto path = ClientFolder() / "client.toml";
  WriteFile(path, kOld);
  ::chmod(path.c_str(), 0444);
  const ino_t before = Inode(path);
  auto file = Opened(path, std::make_shared<FileSystem>());
  EXPECT_TRUE(file->readOnly());
  EXPECT_EQ(SaveMessage(*file, kOld), "") << "nothing to save";
  EXPECT_EQ(SaveMessage(*file, kNew), "Client file client.toml not saved: the file is read-only");
  EXPECT_EQ(SaveMessage(*file, kNew), "Client file client.toml not saved: the file is read-only");
  EXPECT_EQ(FileBytes(path), kOld);
  EXPECT_EQ(Inode(path), before);
}

// Temporary files of runs that were killed part way go at the next start on
// that file; those of a live process, or of another file, stay.
TEST(ClientFileStore, TemporaryFilesOfEndedRunsAreRemovedAtTheNextStart) {
  const auto folder = ClientFolder();
  const auto path = folder / "client.toml";
  WriteFile(path, kOld);
  const pid_t ended = ::fork();
  if (ended == 0)
    _exit(0);
  ::waitpid(ended, nullptr, 0);
  const auto abandoned = folder / (".client.toml.tmp" + std::to_string(ended));
  const auto live = folder / ".client.toml.tmp1";
  const auto others = folder / (".other.toml.tmp" + std::to_string(ended));
  for (const auto& temporary : {abandoned, live, others}) WriteFile(temporary, "part");
  auto file = Opened(path, std::make_shared<FileSystem>());
  EXPECT_FALSE(std::filesystem::exists(abandoned));
  EXPECT_TRUE(std::filesystem::exists(live));
  EXPECT_TRUE(std::filesystem::exists(others));
}

// The rename is only safe once the folder is on disk: a folder that cannot be
// flushed fails the save like any other step, and the next save tries again.
TEST(ClientFileStore, AFailedFlushOfTheFolderIsAFailedSave) {
  const auto path = ClientFolder() / "client.toml";
  WriteFile(path, kOld);
  auto files = std::make_shared<FaultyFileSystem>();
  files->folderSyncError = EIO;
  auto file = Opened(path, files);
  EXPECT_EQ(SaveMessage(*file, kNew), "Client file client.toml not saved: Input/output error");
  files->folderSyncError = EINVAL;  // a file system that cannot flush folders at all
  EXPECT_EQ(SaveMessage(*file, kNew), "");
}

// A very long name gives way to the reason, which is always shown whole.
TEST(ClientFileStore, AMessageShortensTheNameNeverTheReason) {
  const std::string name = std::string(200, 'a') + "-end.toml";
  const auto path = ClientFolder() / name;
  auto files = std::make_shared<FaultyFileSystem>();
  files->writeError = ENOSPC;
  auto file = Opened(path, files);
  const std::string message = SaveMessage(*file, kNew);
  EXPECT_LE(message.size(), kClientMessageWidth);
  EXPECT_EQ(message.rfind("Client file aaaa", 0), 0u) << message;
  EXPECT_NE(message.find("...nd.toml not saved: No space left on device"), std::string::npos)
      << message;
}

}  // namespace
}  // namespace prepay
