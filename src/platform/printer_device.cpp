#include "platform/printer_device.h"

#include <cerrno>
#include <csignal>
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

void PrinterDevice::Close() {
  if (!open_)
    return;
  open_ = false;
  if (failed_) {
    sink_->Close();
    return;
  }
  if (std::string reason = sink_->Close(); !reason.empty())
    Fail("cannot be written", reason);
}

std::optional<std::string> PrinterDevice::TakeProblem() {
  return std::exchange(problem_, {});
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
  failed_ = true;
  if (!problem_)
    problem_ = "Printer " + target_ + " " + what + ": " + reason;
}

namespace {

std::string ErrnoText(int error) {
  return std::strerror(error);
}

class FileSink : public PrinterSink {
 public:
  explicit FileSink(std::string path) : path_(std::move(path)) {}
  ~FileSink() override { Close(); }

  std::string Open() override {
    file_ = std::fopen(path_.c_str(), "ab");
    return file_ ? std::string{} : ErrnoText(errno);
  }
  std::string Write(std::string_view bytes) override {
    if (!file_)
      return "not open";
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
      return ErrnoText(errno);
    return {};
  }
  std::string Flush() override {
    if (!file_)
      return "not open";
    return std::fflush(file_) == 0 ? std::string{} : ErrnoText(errno);
  }
  std::string Close() override {
    if (!file_)
      return {};
    const int status = std::fclose(std::exchange(file_, nullptr));
    return status == 0 ? std::string{} : ErrnoText(errno);
  }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

class CommandSink : public PrinterSink {
 public:
  explicit CommandSink(std::string command) : command_(std::move(command)) {}
  ~CommandSink() override { Close(); }

  std::string Open() override {
    // A command that stops reading must fail the write, not end prepay.
    std::signal(SIGPIPE, SIG_IGN);
    pipe_ = ::popen(command_.c_str(), "w");
    return pipe_ ? std::string{} : ErrnoText(errno);
  }
  std::string Write(std::string_view bytes) override {
    if (!pipe_)
      return "not open";
    if (std::fwrite(bytes.data(), 1, bytes.size(), pipe_) != bytes.size())
      return ErrnoText(errno);
    return {};
  }
  std::string Flush() override {
    if (!pipe_)
      return "not open";
    return std::fflush(pipe_) == 0 ? std::string{} : ErrnoText(errno);
  }
  std::string Close() override {
    if (!pipe_)
      return {};
    const int status = ::pclose(std::exchange(pipe_, nullptr));
    if (status == -1)
      return ErrnoText(errno);
    if (status != 0)
      return "the command failed (status " + std::to_string(status >> 8) + ")";
    return {};
  }

 private:
  std::string command_;
  std::FILE* pipe_ = nullptr;
};

}  // namespace

std::unique_ptr<PrinterSink> MakeFileSink(std::string path) {
  return std::make_unique<FileSink>(std::move(path));
}

std::unique_ptr<PrinterSink> MakeCommandSink(std::string command) {
  return std::make_unique<CommandSink>(std::move(command));
}

std::unique_ptr<PrinterSink> MakeSinkForTarget(const std::string& target) {
  if (!target.empty() && target.front() == '|')
    return MakeCommandSink(target.substr(1));
  return MakeFileSink(target);
}

}  // namespace prepay
