/*
 * Printer output passes through one object that encodes text, opens a job on its first output and
 * hands the bytes to a sink, which is either a file or a shell command. A sink reports trouble as
 * an error status or, for a command that ends later, through Pump; both become entries in one
 * queue that TakeProblem empties from the front. The open and failed flags belong to the current
 * job and are reset by EndJob, while queued problems outlive it.
 */
#include "machine/printing/printer_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "machine/screen/cp437.h"

namespace prepay {

PrinterDevice::PrinterDevice(std::string target, std::unique_ptr<PrinterSink> sink,
                             PrinterCharset charset)
    : target_(std::move(target)), sink_(std::move(sink)), charset_(charset) {}

void PrinterDevice::Open() {
  if (open_)
    return;
  // Set even if the sink refuses to open, so later writes of this job are dropped instead of
  // retrying the open each time.
  open_ = true;
  failed_ = false;
  if (Status opened = sink_->Open(); !opened)
    Fail("cannot be opened", opened.error().message);
}

void PrinterDevice::Write(std::string_view cp437Text) {
  // Conversion turns control codes into glyphs (13 becomes U+266A), so EndLine and FormFeed send
  // theirs straight to Emit.
  if (charset_ == PrinterCharset::Utf8 && !IsPrintableAscii(cp437Text)) {
    Emit(Cp437ToUtf8(cp437Text));
  } else {
    Emit(cp437Text);
  }
}

void PrinterDevice::EndLine() {
  Emit("\r\n");
}

void PrinterDevice::FormFeed() {
  Emit("\f\r\n");
  Flush();
}

void PrinterDevice::Flush() {
  if (!open_ || failed_)
    return;
  if (Status flushed = sink_->Flush(); !flushed)
    Fail("cannot be written", flushed.error().message);
}

void PrinterDevice::EndJob() {
  if (!open_)
    return;
  // The sink is closed even after a failure, which lets it clean up; a second error for the same
  // job is not queued.
  if (Status closed = sink_->Close(); !closed && !failed_)
    Fail("cannot be written", closed.error().message);
  open_ = false;
  failed_ = false;
  Pump();
}

void PrinterDevice::Close() {
  EndJob();
  sink_->Stop();
}

void PrinterDevice::Pump() {
  sink_->Pump();
  // Queued directly rather than through Fail, whose flag would stop the job now being written
  // because of an earlier one.
  for (std::string& reason : sink_->TakeFailures())
    problems_.push_back({target_, "failed", std::move(reason)});
}

void PrinterDevice::WaitWhileBusy(int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // Pump runs before the deadline is checked, so even a wait of 0 ms moves bytes once.
  for (Pump(); Busy(); Pump()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return;
    sink_->Wait(static_cast<int>(left.count()));
  }
}

void PrinterDevice::StopCommands() {
  // Commands that have already ended are collected first, so they are not counted as cut short.
  Pump();
  if (!Busy())
    return;
  // Counted before Stop, which leaves no jobs to count.
  const int ended = sink_->BusyJobs();
  sink_->Stop();
  problems_.push_back({target_, "was ended",
                       ended > 1
                           ? "the last " + std::to_string(ended) + " reports may be incomplete"
                           : "the last report may be incomplete"});
}

std::optional<PrinterProblem> PrinterDevice::TakeProblem() {
  if (problems_.empty())
    return std::nullopt;
  PrinterProblem problem = std::move(problems_.front());
  problems_.pop_front();
  return problem;
}

void PrinterDevice::Emit(std::string_view bytes) {
  if (!open_)
    Open();
  if (failed_)
    return;
  if (Status written = sink_->Write(bytes); !written)
    Fail("cannot be written", written.error().message);
}

void PrinterDevice::Fail(const std::string& what, const std::string& reason) {
  // One message a job: the rest of a failed job is not tried.
  if (!failed_)
    problems_.push_back({target_, what, reason});
  failed_ = true;
}

namespace {

Error ErrnoError(int error) {
  return Error{std::strerror(error)};
}

// Bytes go to the file as they come (a report is small). A job that fails is
// cut back to where it started, so the spool never keeps half a report.
class FileSink : public PrinterSink {
 public:
  explicit FileSink(std::string path) : path_(std::move(path)) {}
  ~FileSink() override { (void)Close(); }

  Status Open() override {
    // Without O_NONBLOCK a FIFO with no reader would hold the screen here.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                 0666);
    if (fd_ < 0)
      return errno == ENXIO ? Error{"no program is reading it"} : ErrnoError(errno);
    // Writes wait as a printer's always did; only the open must not.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    struct stat status {};
    // A 1200-byte file gives 1200, the length Close restores if a write fails.
    start_ = ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) ? status.st_size : -1;
    failed_ = false;
    return Done{};
  }
  Status Write(std::string_view bytes) override {
    if (fd_ < 0)
      return Error{"not open"};
    while (!bytes.empty()) {
      const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
      if (wrote < 0 && errno == EINTR)
        continue;
      if (wrote <= 0) {
        failed_ = true;
        // A write returning 0 sets no errno, so it is reported as a full disk.
        return ErrnoError(wrote < 0 ? errno : ENOSPC);
      }
      bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return Done{};
  }
  Status Flush() override { return fd_ < 0 ? Status(Error{"not open"}) : Status(Done{}); }
  Status Close() override {
    if (fd_ < 0)
      return Done{};
    if (failed_ && start_ >= 0) {
      [[maybe_unused]] const int cut = ::ftruncate(fd_, start_);
    }
    // The descriptor is forgotten before the result is known, so a repeated Close, as from the
    // destructor, does nothing.
    const int status = ::close(std::exchange(fd_, -1));
    return status == 0 ? Status(Done{}) : ErrnoError(errno);
  }

 private:
  std::string path_;
  int fd_ = -1;
  // The file's size when the job began; -1 for what cannot be cut (a device).
  off_t start_ = -1;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<PrinterSink> MakeFileSink(std::string path) {
  return std::make_unique<FileSink>(std::move(path));
}

std::unique_ptr<PrinterSink> MakeSinkForTarget(const std::string& target) {
  // "|lp" runs the command "lp"; anything else, even an empty target, is taken as a path.
  if (!target.empty() && target.front() == '|')
    return MakeCommandSink(target.substr(1));
  return MakeFileSink(target);
}

}  // namespace prepay
