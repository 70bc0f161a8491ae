// The command target: each job runs `/bin/sh -c COMMAND` with its input, output
// and error on pipes that prepay never blocks on.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/printing/printer_device.h"
#include "machine/system/child_process.h"

extern char** environ;

namespace prepay {
namespace {

// Enough of the error output for its last line.
constexpr std::size_t kErrorTailBytes = 4096;
// How long a command may take to end after SIGTERM before it is killed.
constexpr int kTermGraceMilliseconds = 500;

void CloseFd(int& fd) {
  if (fd >= 0)
    ::close(fd);
  fd = -1;
}

// Writes without a SIGPIPE reaching the program, whatever its disposition:
// the signal is held back and a SIGPIPE this write raised is taken away.
ssize_t WriteHoldingPipeSignal(int fd, const char* data, std::size_t size) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  sigset_t pending;
  sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
  const ssize_t written = ::write(fd, data, size);
  if (written < 0 && errno == EPIPE && !alreadyPending) {
    const int error = errno;
    const timespec now{};
    sigtimedwait(&pipeSignal, nullptr, &now);
    errno = error;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return written;
}

// The last non-empty line, with control characters made blanks.
std::string LastLine(const std::string& text) {
  std::size_t end = text.find_last_not_of("\r\n");
  if (end == std::string::npos)
    return {};
  const std::size_t start = text.find_last_of('\n', end);
  std::string line = text.substr(start == std::string::npos ? 0 : start + 1,
                                 end - (start == std::string::npos ? 0 : start + 1) + 1);
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 32)
      c = ' ';
  }
  return line;
}

// One run of the command: one report.
struct Job {
  pid_t pid = -1;
  int input = -1;
  int output = -1;
  int errors = -1;
  // Readable once the command has ended, which its streams do not show when
  // something it started still holds them; -1 where the kernel has no pidfd.
  int exitWatch = -1;
  std::string pending;
  bool inputEnded = false;
  bool stoppedReading = false;
  std::string errorTail;
  std::optional<int> status;

  // Moves what it can without blocking.
  void Move() {
    while (input >= 0 && !pending.empty()) {
      const ssize_t written = WriteHoldingPipeSignal(input, pending.data(), pending.size());
      if (written > 0) {
        pending.erase(0, static_cast<std::size_t>(written));
      } else if (written < 0 && errno == EINTR) {
        continue;
      } else if (written < 0 && errno == EAGAIN) {
        break;
      } else {
        // The command has closed its input: what it did not take is lost.
        stoppedReading = true;
        pending.clear();
        CloseFd(input);
      }
    }
    if (inputEnded && pending.empty())
      CloseFd(input);
    Drain(output, nullptr);
    Drain(errors, &errorTail);
    if (!status)
      status = ChildEnded(pid);
  }

  // Reads what is waiting; the end of the stream closes it.
  static void Drain(int& fd, std::string* keep) {
    char buffer[4096];
    while (fd >= 0) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got > 0) {
        if (keep != nullptr) {
          keep->append(buffer, static_cast<std::size_t>(got));
          if (keep->size() > kErrorTailBytes)
            keep->erase(0, keep->size() - kErrorTailBytes);
        }
      } else if (got < 0 && errno == EINTR) {
        continue;
      } else if (got < 0 && errno == EAGAIN) {
        return;
      } else {
        CloseFd(fd);
      }
    }
  }

  bool Done() const { return status.has_value() && inputEnded; }

  // Nothing when the job went well.
  std::optional<std::string> Failure() const {
    const std::string line = LastLine(errorTail);
    std::string reason;
    if (WIFEXITED(*status) && WEXITSTATUS(*status) != 0) {
      reason = "status " + std::to_string(WEXITSTATUS(*status));
    } else if (WIFSIGNALED(*status)) {
      reason = "ended by signal " + std::to_string(WTERMSIG(*status));
    } else if (stoppedReading || !pending.empty() || input >= 0) {
      reason = "it stopped reading the report";
    } else {
      return std::nullopt;
    }
    // The command's own words say more than a number, and must fit row 24.
    return line.empty() ? reason : line;
  }

  void Release() {
    CloseFd(input);
    CloseFd(output);
    CloseFd(errors);
    CloseFd(exitWatch);
  }

  // SIGTERM to the command and everything it started, then reaped; a command
  // that ignores SIGTERM is killed after a short grace.
  void Stop() {
    // Its streams closed first, so that it is not held up writing to them.
    CloseFd(input);
    CloseFd(output);
    CloseFd(errors);
    if (!status) {
      ::kill(-pid, SIGTERM);
      if (!(status = EndedWithin(kTermGraceMilliseconds))) {
        ::kill(-pid, SIGKILL);
        status = WaitForChild(pid);
      }
    }
    Release();
  }

  // Its status once it has ended, waiting at most `milliseconds` for it: on
  // its pidfd where there is one, else looking every 10 ms.
  std::optional<int> EndedWithin(int milliseconds) const {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      if (std::optional<int> ended = ChildEnded(pid))
        return ended;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0)
        return std::nullopt;
      pollfd exit{exitWatch, POLLIN, 0};
      if (exitWatch >= 0)
        ::poll(&exit, 1, static_cast<int>(left.count()));
      else
        ::poll(nullptr, 0, std::min(10, static_cast<int>(left.count())));
    }
  }
};

Status Spawn(const std::string& command, Job& job) {
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  // In a group of its own, so that ending the job reaches a whole pipeline;
  // killed when prepay dies, however it dies (and at once if it is already gone).
  const ChildSetup setup{{{PipeWay::ToChild, STDIN_FILENO},
                          {PipeWay::FromChild, STDOUT_FILENO},
                          {PipeWay::FromChild, STDERR_FILENO}},
                         SIGKILL,
                         true,
                         false};
  Result<Child> child = StartChild(setup, [&argv](const std::vector<int>&) {
    // The command starts as if from a shell: every signal at its default,
    // none blocked, whatever prepay itself has set.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int number = 1; number < NSIG; ++number) ::sigaction(number, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve("/bin/sh", const_cast<char* const*>(argv), environ);
  });
  if (!child)
    return child.error();
  job.pid = child->pid;
  job.exitWatch = static_cast<int>(::syscall(SYS_pidfd_open, job.pid, 0));
  job.input = child->ends[0];
  job.output = child->ends[1];
  job.errors = child->ends[2];
  for (int fd : {job.input, job.output, job.errors})
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  return Done{};
}

class CommandSink : public PrinterSink {
 public:
  explicit CommandSink(std::string command) : command_(std::move(command)) {}
  ~CommandSink() override { Stop(); }

  Status Open() override {
    auto job = std::make_unique<Job>();
    if (Status spawned = Spawn(command_, *job); !spawned)
      return spawned;
    jobs_.push_back(std::move(job));
    writing_ = true;
    return Done{};
  }
  Status Write(std::string_view bytes) override {
    if (!writing_)
      return Error{"not open"};
    Job& job = *jobs_.back();
    if (job.input >= 0)
      job.pending.append(bytes);
    job.Move();
    return Done{};
  }
  Status Flush() override {
    if (!writing_)
      return Error{"not open"};
    jobs_.back()->Move();
    return Done{};
  }
  Status Close() override {
    if (!writing_)
      return Done{};
    writing_ = false;
    jobs_.back()->inputEnded = true;
    Pump();
    return Done{};
  }

  void Pump() override {
    for (auto job = jobs_.begin(); job != jobs_.end();) {
      (*job)->Move();
      if (!(*job)->Done()) {
        ++job;
        continue;
      }
      // What the command wrote just before it ended is still in the pipe.
      Job::Drain((*job)->errors, &(*job)->errorTail);
      if (std::optional<std::string> failure = (*job)->Failure())
        failures_.push_back(std::move(*failure));
      // What the command left running in the background ends with it. The
      // group outlives its reaped leader while anyone is in it, so its number
      // is nobody else's.
      ::kill(-(*job)->pid, SIGTERM);
      (*job)->Release();
      job = jobs_.erase(job);
    }
  }

  bool Busy() const override { return !jobs_.empty(); }
  int BusyJobs() const override { return static_cast<int>(jobs_.size()); }

  std::vector<pollfd> Watched() const override {
    std::vector<pollfd> watched;
    for (const auto& job : jobs_) {
      if (job->input >= 0 && !job->pending.empty())
        watched.push_back({job->input, POLLOUT, 0});
      for (int fd : {job->output, job->errors}) {
        if (fd >= 0)
          watched.push_back({fd, POLLIN, 0});
      }
    }
    for (const auto& job : jobs_) {
      if (!job->status && job->exitWatch >= 0)
        watched.push_back({job->exitWatch, POLLIN, 0});
    }
    return watched;
  }

  void Wait(int milliseconds) override {
    std::vector<pollfd> watched = Watched();
    const int timeout =
        watched.empty() ? std::min(milliseconds, kLookAgainMilliseconds) : milliseconds;
    ::poll(watched.data(), watched.size(), timeout);
  }

  std::vector<std::string> TakeFailures() override { return std::exchange(failures_, {}); }

  void Stop() override {
    for (auto& job : jobs_) job->Stop();
    jobs_.clear();
    writing_ = false;
  }

 private:
  std::string command_;
  // Every job whose command has not been reaped; the last is being written
  // while `writing_`.
  std::vector<std::unique_ptr<Job>> jobs_;
  bool writing_ = false;
  std::vector<std::string> failures_;
};

}  // namespace

std::unique_ptr<PrinterSink> MakeCommandSink(std::string command) {
  return std::make_unique<CommandSink>(std::move(command));
}

}  // namespace prepay
