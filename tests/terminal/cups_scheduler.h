#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace prepay::testing {

// A CUPS scheduler of the test's own: cupsd with its configuration, spool and
// logs in a private folder, listening only on a socket there, never the
// machine's. Its queues are raw and hand each job to a small backend of the
// test's own (mode 0700 in a private ServerBin, so cupsd runs it as root),
// which keeps the job's bytes in a file. While it runs, CUPS_SERVER names its
// socket, so that lp and lpstat started by the test, or by a program the test
// starts, reach it. The scheduler is stopped when it goes.
class CupsScheduler {
 public:
  CupsScheduler();
  ~CupsScheduler();
  CupsScheduler(const CupsScheduler&) = delete;
  CupsScheduler& operator=(const CupsScheduler&) = delete;

  // Why the scheduler cannot run here (not installed, not root, did not
  // start), for the test to skip with; empty when it runs.
  const std::string& unavailable() const { return unavailable_; }

  // Adds a raw queue that takes jobs; false (and the reason in `problem`) when
  // lpadmin refused.
  bool AddQueue(const std::string& queue, std::string& problem);
  // The queue is stopped and takes no more jobs (cupsdisable, cupsreject).
  bool StopQueue(const std::string& queue);

  struct Job {
    int id = 0;
    std::string bytes;
  };
  // The queue's completed jobs in order, once `count` of them have completed
  // and none is pending, or what there is after `seconds`.
  std::vector<Job> CompletedJobs(const std::string& queue, std::size_t count,
                                 double seconds = 30) const;
  // What lpstat says of the queue's jobs that have not completed.
  std::string PendingJobs(const std::string& queue) const;

 private:
  // The command's standard output (and error) with CUPS_SERVER set.
  std::string Client(const std::string& command, int* status = nullptr) const;
  void Stop();

  std::filesystem::path folder_;
  std::filesystem::path socket_;
  std::filesystem::path jobs_;
  std::string unavailable_;
  pid_t scheduler_ = -1;
  std::string serverBefore_;
  bool hadServer_ = false;
};

}  // namespace prepay::testing
