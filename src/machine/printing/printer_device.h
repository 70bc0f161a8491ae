#pragma once

#include <poll.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/base/result.h"

namespace prepay {

// How long a wait on a busy job that can only be looked at again lasts.
inline constexpr int kLookAgainMilliseconds = 20;

// Where printed bytes end up, one job at a time. The operating-system calls
// sit behind this seam so that a refused open, a full disk or a failing
// command are testable.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // Each gives the reason as the error when it fails. Open starts a job,
  // Close ends its input.
  virtual Status Open() = 0;
  virtual Status Write(std::string_view bytes) = 0;
  virtual Status Flush() = 0;
  virtual Status Close() = 0;

  // A command runs on after its input is closed; these follow it without
  // ever blocking. A file is done at Close.
  virtual void Pump() {}
  // Some job has bytes still to deliver or a command still running.
  virtual bool Busy() const { return false; }
  // How many jobs are busy.
  virtual int BusyJobs() const { return Busy() ? 1 : 0; }
  // Blocks until a busy job may move on, or the time is up.
  virtual void Wait(int /*milliseconds*/) {}
  // What a busy job waits on, for a wait that watches other things too.
  // Empty when it can only be looked at again (every stream closed, and no
  // pidfd).
  virtual std::vector<pollfd> Watched() const { return {}; }
  // Why each command that ended since the last call failed.
  virtual std::vector<std::string> TakeFailures() { return {}; }
  // Ends every command still running (SIGTERM to its process group, then
  // reaped).
  virtual void Stop() {}
};

enum class PrinterCharset { Utf8, Cp437 };

// A failure for the user: "Printer TARGET WHAT: REASON".
struct PrinterProblem {
  std::string target;
  std::string what;
  std::string reason;
  std::string Text() const { return "Printer " + target + " " + what + ": " + reason; }
};

// The line printer: text arrives as code page 437 codes; a line ends with
// CR LF; a form feed is code 12 on a line of its own. Every report is a job of
// its own: the target is opened afresh by the job's first byte and closed by
// EndJob, so one failure never hides the next report, and a command receives
// each report as a separate input. Output is flushed at every form feed.
class PrinterDevice {
 public:
  PrinterDevice(std::string target, std::unique_ptr<PrinterSink> sink, PrinterCharset charset);

  const std::string& target() const { return target_; }
  // A job is under way.
  bool isOpen() const { return open_; }

  // Starts a job (done by the first byte when not called).
  void Open();
  void Write(std::string_view cp437Text);
  void EndLine();
  void FormFeed();
  void Flush();
  // The job's last byte is written: the target is closed.
  void EndJob();
  // Ends the job and any command still running, without a word: the program
  // is ending at once.
  void Close();

  // Moves waiting bytes on and notes commands that ended. Never blocks.
  void Pump();
  // A command is still at work on an earlier job.
  bool Busy() const { return sink_->Busy(); }
  std::vector<pollfd> Watched() const { return sink_->Watched(); }
  // Pumps until nothing is busy or the time is up; returns early on progress.
  void WaitWhileBusy(int milliseconds);
  // Ends the commands still at work; the user is told the last report, or
  // how many of the last reports, may be incomplete.
  void StopCommands();

  // The oldest failure not yet taken: each job that failed gives one.
  std::optional<PrinterProblem> TakeProblem();

 private:
  void Emit(std::string_view bytes);
  void Fail(const std::string& what, const std::string& reason);

  std::string target_;
  std::unique_ptr<PrinterSink> sink_;
  PrinterCharset charset_;
  bool open_ = false;
  // The job under way has failed; the rest of it is not tried.
  bool failed_ = false;
  std::deque<PrinterProblem> problems_;
};

// A sink appending to a file (created if missing; only a report that failed
// part way is cut off again). A FIFO with no reader fails to open.
std::unique_ptr<PrinterSink> MakeFileSink(std::string path);
// A sink running `/bin/sh -c command` once a job, fed through a pipe that is
// never waited on; its standard output and error are captured, never shown.
// Each job's command runs in a process group of its own, which is ended with
// the job, and dies with prepay, even when prepay is killed.
std::unique_ptr<PrinterSink> MakeCommandSink(std::string command);
// A sink for a printer target as the user gives it: "|command" or a path.
std::unique_ptr<PrinterSink> MakeSinkForTarget(const std::string& target);

// A sink that keeps every byte in memory (the headless printer).
class MemorySink : public PrinterSink {
 public:
  explicit MemorySink(std::shared_ptr<std::string> bytes) : bytes_(std::move(bytes)) {}
  Status Open() override { return Done{}; }
  Status Write(std::string_view bytes) override {
    bytes_->append(bytes);
    return Done{};
  }
  Status Flush() override { return Done{}; }
  Status Close() override { return Done{}; }

 private:
  std::shared_ptr<std::string> bytes_;
};

}  // namespace prepay
