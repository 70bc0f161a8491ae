// The built program on a pseudo-terminal with a printer command that never
// reads: the screen keeps answering, and Ctrl-C ends it at once.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "support/reference_keys.h"

namespace prepay {
namespace {

using Clock = std::chrono::steady_clock;

class Terminal {
 public:
  explicit Terminal(const char* printer) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm", 1);
      execl(PREPAY_BINARY, "prepay", "--printer", printer, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Terminal() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0)
      close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool started() const { return pid_ > 0; }

  // Enter is a carriage return on a terminal.
  void Type(std::string keys) {
    for (char& c : keys) {
      if (c == '\n')
        c = '\r';
    }
    EXPECT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    seen_ = output_.size();
  }

  // Waits until `text` is drawn after the last keys typed.
  bool Shows(const std::string& text, std::chrono::milliseconds within) {
    const auto deadline = Clock::now() + within;
    while (output_.find(text, seen_) == std::string::npos) {
      if (!ReadUntil(deadline))
        return false;
    }
    return true;
  }

  // The exit status, once the program ends within the time.
  std::optional<int> Ends(std::chrono::milliseconds within) {
    const auto deadline = Clock::now() + within;
    while (ReadUntil(deadline)) {
    }
    // The terminal closes a moment before the process is gone.
    do {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        break;
      }
    } while (poll(nullptr, 0, 10) == 0 && Clock::now() < deadline);
    return status_;
  }

  const std::string& output() const { return output_; }
  std::size_t seen() const { return seen_; }

 private:
  // False at the deadline or when the terminal is closed.
  bool ReadUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0)
      return false;
    pollfd master{master_, POLLIN, 0};
    if (poll(&master, 1, static_cast<int>(left.count())) <= 0)
      return false;
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0)
      return false;
    output_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string output_;
  std::size_t seen_ = 0;
};

TEST(TerminalPrinter, ACommandThatNeverReadsFreezesNothing) {
  using std::chrono::milliseconds;
  Terminal terminal("|sleep 100");
  ASSERT_TRUE(terminal.started());
  ASSERT_TRUE(terminal.Shows("Press ENTER", milliseconds(5000)));
  terminal.Type("x" + testing::ReferenceKeys(12));
  ASSERT_TRUE(terminal.Shows("Enter Option Number", milliseconds(10000)));
  terminal.Type("5\nP\n");
  ASSERT_TRUE(terminal.Shows("is still printing", milliseconds(3000)));
  terminal.Type(" ");
  EXPECT_TRUE(terminal.Shows("Enter Option Number", milliseconds(1000)));
  terminal.Type("\x03");
  EXPECT_EQ(terminal.Ends(milliseconds(1000)), 130);
  // The terminal is given back: the alternate screen is left.
  EXPECT_NE(terminal.output().find("\x1b[?1049l", terminal.seen()), std::string::npos);
}

// A printer file that is a FIFO nobody reads is told on row 24 like any target
// that cannot be opened; the screen never freezes in the open.
TEST(TerminalPrinter, AFifoWithNoReaderIsToldLikeAnyFailure) {
  using std::chrono::milliseconds;
  const std::filesystem::path fifo =
      std::filesystem::temp_directory_path() / ("prepay-fifo-" + std::to_string(getpid()));
  std::filesystem::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Terminal terminal(fifo.c_str());
  ASSERT_TRUE(terminal.started());
  ASSERT_TRUE(terminal.Shows("Press ENTER", milliseconds(5000)));
  terminal.Type("x" + testing::ReferenceKeys(12));
  ASSERT_TRUE(terminal.Shows("Enter Option Number", milliseconds(10000)));
  terminal.Type("5\nP\n");
  EXPECT_TRUE(terminal.Shows("cannot be opened: no program is reading it", milliseconds(3000)));
  terminal.Type(" ");
  EXPECT_TRUE(terminal.Shows("Enter Option Number", milliseconds(3000)));
  terminal.Type("\x03");
  EXPECT_EQ(terminal.Ends(milliseconds(1000)), 130);
  std::filesystem::remove(fifo);
}

}  // namespace
}  // namespace prepay
