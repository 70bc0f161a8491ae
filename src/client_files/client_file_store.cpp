#include "client_files/client_file_store.h"

#include <optional>
#include <string_view>
#include <utility>

#include "machine/base/short_text.h"
#include "machine/system/regular_file.h"

namespace prepay {
namespace {

// Why a lock could not be taken, for the message that refuses to start.
std::string LockRefusalText(const std::string& name, const LockFailure& failure) {
  switch (failure.refusal) {
    case LockRefusal::HeldElsewhere:
      return name + " is open in another prepay" +
             (failure.holder.empty() ? "" : " (process " + failure.holder + ")") +
             "; finish that one first";
    case LockRefusal::NotSupported:
      return name + " cannot be locked: its file system does not support locks (" + failure.reason +
             ")";
    case LockRefusal::Failed:
      break;
  }
  return "cannot lock " + name + ": " + failure.reason;
}

std::string LockFileRefusalText(const std::string& name, const std::filesystem::path& lockPath,
                                const LockFileProblem& problem) {
  const std::string refused = "cannot lock " + name + ": its lock file " + lockPath.string();
  switch (problem.fault) {
    case LockFileFault::CannotOpen:
      return refused + " cannot be opened: " + problem.failure.reason;
    case LockFileFault::SymbolicLink:
      return refused + " is a symbolic link";
    case LockFileFault::NotRegular:
      return refused + " is not a regular file";
    case LockFileFault::OtherNames:
      return refused + " has other names (hard links); remove it";
    case LockFileFault::KeepsChanging:
      return refused + " keeps changing; try again";
    case LockFileFault::NotLocked:
      break;
  }
  return LockRefusalText(name, problem.failure);
}

}  // namespace

Result<std::unique_ptr<ClientFile>> ClientFile::Open(const std::filesystem::path& path,
                                                     std::shared_ptr<FileSystem> files) {
  const std::string name = path.string();
  const std::filesystem::path real = RealPath(path);
  const std::filesystem::path folder = real.parent_path();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    return Error{name + ": the folder " + folder.string() + " does not exist"};
  // A path that can never be a client file gets no lock file beside it.
  if (const std::optional<Error> problem = NotARegularFile(real))
    return Error{"cannot read " + name + ": " + problem->message};
  auto file = std::unique_ptr<ClientFile>(new ClientFile(path, real, std::move(files)));

  // The lock stands beside the file, not on it: each save puts a new file in
  // its place, and a lock on the old one would no longer keep anyone out.
  const std::filesystem::path lockPath = Beside(real, ".lock");
  Result<LockFileHeld, LockFileProblem> beside = LockFileHeld::Take(*file->files_, lockPath);
  if (!beside)
    return Error{LockFileRefusalText(name, lockPath, beside.error())};
  file->besideLock_ = std::move(*beside);

  auto read = ReadRegularFile(real);
  if (!read) {
    file->Refused();
    return Error{"cannot read " + name + ": " + read.error().message};
  }
  file->readText_ = *read;
  file->savedText_ = file->readText_;
  if (file->readText_) {
    // The same file under another name (a hard link) has a lock of its own
    // beside it; the one on the file is shared by every name.
    if (Result<Done, LockFailure> locked = file->LockRealFile(); !locked) {
      file->Refused();
      return Error{LockRefusalText(name, locked.error())};
    }
    file->readOnly_ = WriteForbidden(real);
  }
  RemoveAbandonedTemporaries(real);
  return file;
}

void ClientFile::Refused() {
  if (besideLock_)
    besideLock_->RemoveIfMade();
}

std::optional<std::string> ClientFile::HeldElsewhere(const std::filesystem::path& path) {
  // A shared lock is refused only while a session holds its exclusive one,
  // and is given back at once. The lock beside the file names its holder;
  // the one on the file itself catches a session on another name of it.
  const std::filesystem::path real = RealPath(path);
  for (const std::filesystem::path& locked : {Beside(real, ".lock"), real}) {
    if (std::optional<std::string> holder = ExclusiveLockHolder(locked)) {
      return LockRefusalText(path.string(), {LockRefusal::HeldElsewhere, "",
                                             locked == real ? "" : std::move(*holder)});
    }
  }
  return std::nullopt;
}

Result<Done, LockFailure> ClientFile::LockRealFile() {
  Result<FileLock, LockFailure> lock = LockFile(*files_, realPath_);
  if (!lock)
    return lock.error();
  fileLock_ = std::move(*lock);
  return Done{};
}

std::string ClientFile::NotSaved(const std::string& reason) const {
  const std::string before = "Client file ";
  const std::string after = " not saved: " + reason;
  const std::string fileName = path_.filename().string();
  const std::size_t fixed = before.size() + after.size();
  // The reason is what the user must read; the name gives way to it.
  const std::size_t room = kClientMessageWidth > fixed + 12 ? kClientMessageWidth - fixed : 12;
  return before + ShortenMiddle(fileName, room) + after;
}

Status ClientFile::Save(const std::string& text) {
  if (savedText_ == text)
    return Done{};
  if (readOnly_)
    return Error{NotSaved("the file is read-only")};
  if (Status replaced = ReplaceFile(*files_, realPath_, text); !replaced)
    return Error{NotSaved(replaced.error().message)};
  savedText_ = text;
  // The new file is another inode: the lock that hard links share moves to it.
  [[maybe_unused]] const Result<Done, LockFailure> relocked = LockRealFile();
  return Done{};
}

}  // namespace prepay
