/*
 * Lets several forked processes draw numbers from one counter and checks that none is lost or
 * drawn twice. Each worker writes its numbers to its own pipe, and the parent gathers them all
 * before comparing.
 */
#include "machine/system/shared_counter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include "machine/system/child_process.h"
#include "machine/system/descriptor_io.h"

namespace prepay {
namespace {

// Three workers forked after the counter each take numbers until 30: every
// number is taken once, by one of them.
TEST(SharedCounter, ForkedProcessesTakeEachNumberOnce) {
  // Made before the forks, so the workers share one count instead of each starting its own.
  Result<SharedCounter> counter = SharedCounter::Make();
  ASSERT_TRUE(counter) << counter.error().message;
  std::vector<Child> workers;
  for (int i = 0; i < 3; ++i) {
    Result<Child> worker = StartChild({{{PipeWay::FromChild, -1}}, 0, false, true},
                                      [&counter](const std::vector<int>& ends) {
                                        // A worker stops at the first number of 30 or more, which
                                        // it has drawn but does not write.
                                        for (std::uint64_t n; (n = counter->Next()) < 30;) {
                                          const std::string line = std::to_string(n) + "\n";
                                          if (!WriteAll(ends[0], line))
                                            ::_exit(1);
                                        }
                                        ::_exit(0);
                                      });
    ASSERT_TRUE(worker) << worker.error().message;
    workers.push_back(std::move(*worker));
  }
  // A multiset keeps duplicates, so a number taken twice would show in both the size and the
  // count.
  std::multiset<int> taken;
  for (const Child& worker : workers) {
    std::string text;
    char buffer[64];
    for (Result<std::size_t> got = 0;
         (got = ReadSome(worker.ends[0], buffer, sizeof buffer)) && *got > 0;)
      text.append(buffer, *got);
    ::close(worker.ends[0]);
    const int status = WaitForChild(worker.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Split only after the whole text is in, since a read of 64 bytes may end in the middle of a
    // number.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      taken.insert(std::stoi(text.substr(at, end - at)));
  }
  ASSERT_EQ(taken.size(), 30u);
  for (int n = 0; n < 30; ++n) EXPECT_EQ(taken.count(n), 1u) << n;
  // The 30 numbers written plus one final draw by each of the 3 workers make 33.
  EXPECT_GE(counter->Count(), 33u);  // each worker's last look went past the end
}

}  // namespace
}  // namespace prepay
