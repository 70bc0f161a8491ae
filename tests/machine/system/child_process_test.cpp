/*
 * Starts real child processes and checks how their pipes, process group and exit status reach the
 * parent. Data goes in through one pipe and back through two others, and the child is reaped last.
 */
#include "machine/system/child_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace prepay {
namespace {

// Reads until end of file, which comes only once every copy of the write end is closed, then
// closes its own end.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[256];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  ::close(fd);
  return text;
}

TEST(ChildProcess, PipesBecomeTheChildsStreamsOrStayItsOwn) {
  // A pipe given a stream number replaces that stream in the child; one given -1 keeps a
  // descriptor the body finds in ends.
  const ChildSetup setup{{{PipeWay::ToChild, STDIN_FILENO},
                          {PipeWay::FromChild, STDOUT_FILENO},
                          {PipeWay::FromChild, -1}},
                         0,
                         true,
                         false};
  Result<Child> child = StartChild(setup, [](const std::vector<int>& ends) {
    // A failed ASSERT returns from the body, so the child would leave with 127 instead of 3 and
    // the parent would notice.
    ASSERT_EQ(ends[0], -1);
    ASSERT_EQ(ends[1], -1);
    char buffer[16];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    const std::string group = ::getpgid(0) == ::getpid() ? "own group" : "shared group";
    (void)!::write(STDOUT_FILENO, buffer, static_cast<std::size_t>(got));
    (void)!::write(ends[2], group.data(), group.size());
    ::_exit(3);
  });
  ASSERT_TRUE(child) << child.error().message;
  ASSERT_EQ(child->ends.size(), 3u);
  ASSERT_EQ(::write(child->ends[0], "report", 6), 6);
  ::close(child->ends[0]);
  EXPECT_EQ(ReadAll(child->ends[1]), "report");
  EXPECT_EQ(ReadAll(child->ends[2]), "own group");
  const int status = WaitForChild(child->pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_FALSE(ChildEnded(child->pid));  // reaped already
}

// The child must not run on into the parent's code when its body returns.
TEST(ChildProcess, ABodyThatReturnsLeavesWithStatus127) {
  Result<Child> child = StartChild({}, [](const std::vector<int>&) {});
  ASSERT_TRUE(child) << child.error().message;
  const int status = WaitForChild(child->pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 127);
}

}  // namespace
}  // namespace prepay
