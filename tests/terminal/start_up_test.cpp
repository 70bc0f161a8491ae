// The title comes at every start, whatever the machine's load and whenever
// the terminal answers the graphics queries or takes its size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "terminal/pty_terminal.h"

namespace prepay::testing {
namespace {

constexpr std::string_view kTitle = "Optional Payment Plan Calculation";

bool TitleShown(const PtyTerminal& terminal) {
  const std::vector<std::string> rows = terminal.Rows();
  return std::any_of(rows.begin(), rows.end(),
                     [](const std::string& row) { return row.find(kTitle) != std::string::npos; });
}

// Hundreds of starts, eight at a time while every core is kept busy, each on
// a terminal that answers the graphics queries and is enlarged from 80 x 24
// to 80 x 25 at some moment of the start (a resize then was once lost, and
// the program stayed "too small" with no title): each shows the title. The
// first start that shows none is told with its screen and what it wrote.
TEST(StartUp, EveryStartShowsTheTitleOnABusyMachine) {
  constexpr int kStarts = 300;
  const int cores = static_cast<int>(std::max(2L, ::sysconf(_SC_NPROCESSORS_ONLN)));
  std::atomic<bool> busy{true};
  std::vector<std::thread> burners;
  for (int i = 0; i < cores; ++i) {
    burners.emplace_back([&] {
      volatile unsigned long spin = 0;
      while (busy.load(std::memory_order_relaxed)) spin = spin + 1;
    });
  }
  std::atomic<int> next{0};
  std::atomic<int> missed{0};
  std::mutex told;
  std::string first;
  std::vector<std::thread> starters;
  for (int i = 0; i < 8; ++i) {
    starters.emplace_back([&] {
      for (int start; (start = next.fetch_add(1)) < kStarts;) {
        ProgramStart small;
        small.rows = 24;
        PtyTerminal terminal(small);
        std::this_thread::sleep_for(std::chrono::microseconds(start % 50 * 200));
        terminal.Resize(25, 80);
        if (terminal.WaitFor([&] { return TitleShown(terminal); }, 10))
          continue;
        ++missed;
        const std::lock_guard<std::mutex> lock(told);
        if (first.empty()) {
          first = "start " + std::to_string(start) + ":\n";
          for (const std::string& row : terminal.Rows()) first += row + "\n";
          first += "written: " + ::testing::PrintToString(terminal.received()) +
                   "\nanswered: " + ::testing::PrintToString(terminal.sent()) +
                   "\nerrors: " + terminal.ErrorOutput();
        }
      }
    });
  }
  for (std::thread& starter : starters) starter.join();
  busy = false;
  for (std::thread& burner : burners) burner.join();
  EXPECT_EQ(missed.load(), 0) << first;
}

}  // namespace
}  // namespace prepay::testing
