/*
 * Sends a large block through a pipe to a forked reader, which reports through its exit status
 * whether all of it arrived, then checks the reason given for a bad descriptor.
 */
#include "machine/system/descriptor_io.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "machine/system/child_process.h"

namespace prepay {
namespace {

TEST(DescriptorIo, AWriteLargerThanThePipeArrivesWholeAndAFailedOneSaysWhy) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // At 1,048,576 bytes this exceeds a pipe's usual capacity, so WriteAll has to continue while the
  // reader drains it.
  const std::string bytes(1 << 20, 'x');
  Result<Child> reader = StartChild({{}, 0, false, true}, [&](const std::vector<int>&) {
    ::close(ends[1]);
    // The reader has closed its copy of the write end; otherwise it would never see end of file.
    std::size_t total = 0;
    char buffer[4096];
    for (Result<std::size_t> got = 0; (got = ReadSome(ends[0], buffer, sizeof buffer)) && *got > 0;)
      total += *got;
    ::_exit(total == bytes.size() ? 0 : 1);
  });
  ASSERT_TRUE(reader) << reader.error().message;
  ::close(ends[0]);
  EXPECT_TRUE(WriteAll(ends[1], bytes));
  ::close(ends[1]);
  const int status = WaitForChild(reader->pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  const Status closed = WriteAll(-1, "x");
  ASSERT_FALSE(closed);
  EXPECT_EQ(closed.error().message, "Bad file descriptor");
}

}  // namespace
}  // namespace prepay
