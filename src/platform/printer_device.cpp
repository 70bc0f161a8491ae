#include "platform/printer_device.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/cp437.h"

namespace prepay {

PrinterDevice::PrinterDevice(std::string target, std::unique_ptr<PrinterSink> sink,
                             PrinterCharset charset)
    : target_(std::move(target)), sink_(std::move(sink)), charset_(charset) {}

void PrinterDevice::Open() {
  if (open_)
    return;
  open_ = true;
  failed_ = false;
  if (Status opened = sink_->Open(); !opened)
    Fail("cannot be opened", opened.error().message);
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
  if (Status flushed = sink_->Flush(); !flushed)
    Fail("cannot be written", flushed.error().message);
}

void PrinterDevice::EndJob() {
  if (!open_)
    return;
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
  for (std::string& reason : sink_->TakeFailures())
    problems_.push_back({target_, "failed", std::move(reason)});
}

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
  sink_->Stop();
  problems_.push_back({target_, "was ended", "the last report may be incomplete"});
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

class FileSink : public PrinterSink {
 public:
  explicit FileSink(std::string path) : path_(std::move(path)) {}
  ~FileSink() override { (void)Close(); }

  Status Open() override {
    file_ = std::fopen(path_.c_str(), "ab");
    return file_ ? Status(Done{}) : ErrnoError(errno);
  }
  Status Write(std::string_view bytes) override {
    if (!file_)
      return Error{"not open"};
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
      return ErrnoError(errno);
    return Done{};
  }
  Status Flush() override {
    if (!file_)
      return Error{"not open"};
    return std::fflush(file_) == 0 ? Status(Done{}) : ErrnoError(errno);
  }
  Status Close() override {
    if (!file_)
      return Done{};
    const int status = std::fclose(std::exchange(file_, nullptr));
    return status == 0 ? Status(Done{}) : ErrnoError(errno);
  }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

}  // namespace

std::unique_ptr<PrinterSink> MakeFileSink(std::string path) {
  return std::make_unique<FileSink>(std::move(path));
}

std::unique_ptr<PrinterSink> MakeSinkForTarget(const std::string& target) {
  if (!target.empty() && target.front() == '|')
    return MakeCommandSink(target.substr(1));
  return MakeFileSink(target);
}

}  // namespace prepay
