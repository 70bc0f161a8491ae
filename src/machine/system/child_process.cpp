/*
 * Forks children joined to this process by pipes and collects how they ended. StartChild makes the
 * pipes before the fork, then each side closes the ends that belong to the other. The caller gets
 * the pid and its own pipe ends, must close those ends itself, and reaps the child through one of
 * the two wait functions, which give waitpid's raw status.
 */
#include "machine/system/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace prepay {
namespace {

void CloseAll(std::vector<int>& fds) {
  for (int& fd : fds) {
    if (fd >= 0)
      ::close(fd);
    fd = -1;
  }
}

}  // namespace

Result<Child> StartChild(const ChildSetup& setup,
                         const std::function<void(const std::vector<int>& ends)>& body) {
  std::vector<int> parentEnds(setup.pipes.size(), -1);
  std::vector<int> childEnds(setup.pipes.size(), -1);
  for (std::size_t i = 0; i < setup.pipes.size(); ++i) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
      const int error = errno;
      CloseAll(parentEnds);
      CloseAll(childEnds);
      return Error{std::strerror(error)};
    }
    const bool toChild = setup.pipes[i].way == PipeWay::ToChild;
    parentEnds[i] = toChild ? ends[1] : ends[0];
    childEnds[i] = toChild ? ends[0] : ends[1];
  }
  if (setup.flushStdio) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
  }
  // Taken before the fork: a parent that dies before the child's prctl call sends no death signal,
  // and the child notices only because getppid no longer matches.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls here: the body may exec.
    if (setup.ownGroup)
      ::setpgid(0, 0);
    if (setup.deathSignal != 0) {
      ::prctl(PR_SET_PDEATHSIG, setup.deathSignal);
      if (::getppid() != parent)
        ::_exit(127);
    }
    for (int fd : parentEnds) ::close(fd);
    for (std::size_t i = 0; i < setup.pipes.size(); ++i) {
      if (setup.pipes[i].childFd < 0)
        continue;
      // The copy dup2 makes is not close-on-exec, so the stream outlives an exec while the pipe's
      // original end does not.
      if (::dup2(childEnds[i], setup.pipes[i].childFd) < 0)
        ::_exit(127);
      childEnds[i] = -1;
    }
    body(childEnds);
    ::_exit(127);
  }
  // Saved at once, since setpgid and close may overwrite errno.
  const int forked = pid < 0 ? errno : 0;
  // Either side may run first; the group must exist before it is signalled.
  if (pid > 0 && setup.ownGroup)
    ::setpgid(pid, pid);
  // A write end kept open here would stop this process from ever reading end of file on that pipe.
  CloseAll(childEnds);
  if (forked != 0) {
    CloseAll(parentEnds);
    return Error{std::strerror(forked)};
  }
  return Child{pid, std::move(parentEnds)};
}

int WaitForChild(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// WNOHANG makes waitpid return 0 at once while the child runs. A returned status means the child
// is reaped and its number may be reused, so the pid must not be waited for again.
std::optional<int> ChildEnded(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, WNOHANG) == pid)
    return status;
  return std::nullopt;
}

}  // namespace prepay
