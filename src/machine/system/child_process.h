#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <vector>

#include "machine/base/result.h"

namespace prepay {

// Which way a pipe to a child carries bytes.
enum class PipeWay { ToChild, FromChild };

// One pipe to the child: in the child its end becomes `childFd` (an input or
// output stream of its own), or, at -1, stays where the pipe put it.
struct ChildPipe {
  PipeWay way = PipeWay::FromChild;
  int childFd = -1;
};

struct ChildSetup {
  std::vector<ChildPipe> pipes;
  // Sent to the child when this process dies, however it dies.
  int deathSignal = 0;
  // In a process group of its own, so that signalling -pid reaches all it starts.
  bool ownGroup = false;
  // Flushes stdio first, so that nothing half-written is written again by the
  // child (for a child that runs on in this program rather than exec'ing).
  bool flushStdio = false;
};

struct Child {
  pid_t pid = -1;
  // This process's end of each pipe, in the order of ChildSetup::pipes.
  std::vector<int> ends;
};

// Forks a child that runs `body`, given its ends of the pipes (-1 where one
// became a stream of its own). The body never returns: it execs or _exits;
// a child that comes back from it leaves with status 127, and so does one
// whose parent is already gone. Every pipe end is close-on-exec; the error
// is the system's reason.
Result<Child> StartChild(const ChildSetup& setup,
                         const std::function<void(const std::vector<int>& ends)>& body);

// How the child ended, waited for (interrupted waits are taken up again).
int WaitForChild(pid_t pid);
// How the child ended, or nothing while it runs on.
std::optional<int> ChildEnded(pid_t pid);

}  // namespace prepay
