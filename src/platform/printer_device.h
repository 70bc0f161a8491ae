#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace prepay {

// Where printed bytes end up. The operating-system calls sit behind this seam
// so that a refused open, a full disk or a failing command are testable.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // Each returns an empty string on success, else the reason.
  virtual std::string Open() = 0;
  virtual std::string Write(std::string_view bytes) = 0;
  virtual std::string Flush() = 0;
  virtual std::string Close() = 0;
};

enum class PrinterCharset { Utf8, Cp437 };

// The line printer: text arrives as code page 437 codes; a line ends with
// CR LF; a form feed is code 12 on a line of its own. Output is flushed at every
// form feed and on close, so a printout is complete on disk while prepay runs.
// A failure is latched until it has been reported once; output that cannot be
// written is dropped.
class PrinterDevice {
 public:
  PrinterDevice(std::string target, std::unique_ptr<PrinterSink> sink, PrinterCharset charset);

  const std::string& target() const { return target_; }
  bool isOpen() const { return open_; }

  void Open();
  void Write(std::string_view cp437Text);
  void EndLine();
  void FormFeed();
  void Flush();
  void Close();

  // The message for the first failure since the last call, if any.
  std::optional<std::string> TakeProblem();

 private:
  void Emit(std::string_view bytes);
  void Fail(const std::string& what, const std::string& reason);

  std::string target_;
  std::unique_ptr<PrinterSink> sink_;
  PrinterCharset charset_;
  bool open_ = false;
  bool failed_ = false;
  std::optional<std::string> problem_;
};

// A sink appending to a file (created if missing; never truncated).
std::unique_ptr<PrinterSink> MakeFileSink(std::string path);
// A sink feeding a shell command's standard input.
std::unique_ptr<PrinterSink> MakeCommandSink(std::string command);
// A sink for a printer target as the user gives it: "|command" or a path.
std::unique_ptr<PrinterSink> MakeSinkForTarget(const std::string& target);

// A sink that keeps every byte in memory (the headless printer).
class MemorySink : public PrinterSink {
 public:
  explicit MemorySink(std::shared_ptr<std::string> bytes) : bytes_(std::move(bytes)) {}
  std::string Open() override { return {}; }
  std::string Write(std::string_view bytes) override {
    bytes_->append(bytes);
    return {};
  }
  std::string Flush() override { return {}; }
  std::string Close() override { return {}; }

 private:
  std::shared_ptr<std::string> bytes_;
};

}  // namespace prepay
