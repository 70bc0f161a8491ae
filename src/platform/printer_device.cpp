/*
 * Sends printouts to a file or a shell command through a PrinterSink and queues what goes wrong
 * for the caller to take. Text, line ends and form feeds meet in Emit, which opens the sink on
 * first use, so a job runs from its first output to EndJob. After a failure the rest of the job is
 * dropped, and EndJob clears the state for the next one. Failures that a sink learns of later come
 * in through Pump.
 */
#include "platform/printer_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/cp437.h"

namespace prepay {

PrinterDevice::PrinterDevice(std::string target, std::unique_ptr<PrinterSink> sink,
                             PrinterCharset charset)
    : target_(std::move(target)), sink_(std::move(sink)), charset_(charset) {}

// open_ is set even if the sink refuses: the job then counts as open but failed, so Emit drops its
// output instead of trying the sink again for each line.
void PrinterDevice::Open() {
  if (open_)
    return;
  open_ = true;
  failed_ = false;
  if (std::string reason = sink_->Open(); !reason.empty())
    Fail("cannot be opened", reason);
}

void PrinterDevice::Write(std::string_view cp437Text) {
  if (charset_ == PrinterCharset::Utf8) {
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
  if (std::string reason = sink_->Flush(); !reason.empty())
    Fail("cannot be written", reason);
}

void PrinterDevice::EndJob() {
  if (!open_)
    return;
  // Fail must run before the flags are reset, as it sets failed_ itself. A job that has already
  // failed adds no second message here.
  if (std::string reason = sink_->Close(); !reason.empty() && !failed_)
    Fail("cannot be written", reason);
  open_ = false;
  failed_ = false;
  Pump();
}

void PrinterDevice::Close() {
  EndJob();
  sink_->Stop();
}

// These problems skip Fail, so they neither mark the current job as failed nor are held back when
// it already is.
void PrinterDevice::Pump() {
  sink_->Pump();
  for (std::string& reason : sink_->TakeFailures())
    problems_.push_back({target_, "failed", std::move(reason)});
}

// Pumps once even with a time of zero, then waits in the sink for at most the time left. A
// remainder under one millisecond truncates to 0 and ends the wait.
void PrinterDevice::WaitWhileBusy(int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (Pump(); Busy(); Pump()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return;
    sink_->Wait(static_cast<int>(left.count()));
  }
}

void PrinterDevice::StopCommands() {
  Pump();
  if (!Busy())
    return;
  // Read before Stop, after which the busy jobs can no longer be counted.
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
  if (std::string reason = sink_->Write(bytes); !reason.empty())
    Fail("cannot be written", reason);
}

void PrinterDevice::Fail(const std::string& what, const std::string& reason) {
  // One message a job: the rest of a failed job is not tried.
  if (!failed_)
    problems_.push_back({target_, what, reason});
  failed_ = true;
}

namespace {

std::string ErrnoText(int error) {
  return std::strerror(error);
}

// Bytes go to the file as they come (a report is small). A job that fails is
// cut back to where it started, so the spool never keeps half a report.
class FileSink : public PrinterSink {
 public:
  explicit FileSink(std::string path) : path_(std::move(path)) {}
  ~FileSink() override { Close(); }

  std::string Open() override {
    // Without O_NONBLOCK a FIFO with no reader would hold the screen here.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                 0666);
    if (fd_ < 0)
      return errno == ENXIO ? "no program is reading it" : ErrnoText(errno);
    // Writes wait as a printer's always did; only the open must not.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    struct stat status {};
    // Only a regular file has a size to cut back to: one of 500 bytes gives 500. A FIFO, a device
    // or a failed fstat gives -1, which turns off the cut in Close.
    start_ = ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) ? status.st_size : -1;
    failed_ = false;
    return {};
  }
  std::string Write(std::string_view bytes) override {
    if (fd_ < 0)
      return "not open";
    while (!bytes.empty()) {
      const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
      if (wrote < 0 && errno == EINTR)
        continue;
      if (wrote <= 0) {
        failed_ = true;
        return ErrnoText(wrote < 0 ? errno : ENOSPC);
      }
      bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return {};
  }
  std::string Flush() override { return fd_ < 0 ? "not open" : std::string{}; }
  std::string Close() override {
    if (fd_ < 0)
      return {};
    // Only a failed Write sets failed_. The cut needs the open descriptor, so it comes before
    // close; its own result is ignored because Write has already returned the reason.
    if (failed_ && start_ >= 0) {
      [[maybe_unused]] const int cut = ::ftruncate(fd_, start_);
    }
    // fd_ becomes -1 whatever close returns, so the destructor's second Close does nothing.
    const int status = ::close(std::exchange(fd_, -1));
    return status == 0 ? std::string{} : ErrnoText(errno);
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

// "|cat" makes a command sink for "cat"; an empty target, or one without the leading bar, is taken
// as a file path.
std::unique_ptr<PrinterSink> MakeSinkForTarget(const std::string& target) {
  if (!target.empty() && target.front() == '|')
    return MakeCommandSink(target.substr(1));
  return MakeFileSink(target);
}

}  // namespace prepay
