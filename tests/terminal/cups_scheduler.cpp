/*
 * Starts a cupsd child process in a temporary folder, waits until it answers, and then drives it
 * with the CUPS command-line tools. The constructor writes the configuration and sets CUPS_SERVER;
 * when it gives up, it leaves the reason in unavailable_. AddQueue has to come before the calls
 * that name a queue, and it points the queue at the capture backend, which writes job files into
 * jobs_. CompletedJobs pairs the job ids that lpstat reports with those files. The tools run
 * through Client, and the destructor stops the scheduler before deleting the folder.
 */
#include "terminal/cups_scheduler.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace prepay::testing {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text, fs::perms mode) {
  // The temporary stream closes at the end of this statement, so the text is on file before the
  // mode changes.
  std::ofstream(path, std::ios::binary) << text;
  fs::permissions(path, mode);
}

std::string FileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool Installed(const char* program) {
  // PATH is not consulted: cupsd in /usr/sbin and lp in /usr/bin are both found by full path.
  for (const char* folder : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"}) {
    if (::access((std::string(folder) + program).c_str(), X_OK) == 0)
      return true;
  }
  return false;
}

// Each job's bytes, as the queue's device gives them: the file a job was
// printed from, or its standard input, into DIR/job-ID for the device
// capture:DIR. Without arguments it lists the device, as backends do.
constexpr const char* kBackend =
    "#!/bin/sh\n"
    "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"test capture\"'; exit 0; }\n"
    "dir=${DEVICE_URI#capture:}\n"
    "if [ $# -ge 6 ]; then cat \"$6\"; else cat; fi >\"$dir/.job-$1\" &&\n"
    "  mv \"$dir/.job-$1\" \"$dir/job-$1\"\n";

}  // namespace

CupsScheduler::CupsScheduler() {
  if (!Installed("cupsd") || !Installed("lpadmin") || !Installed("lp") || !Installed("lpstat")) {
    unavailable_ = "CUPS is not installed (the Debian package cups)";
    return;
  }
  if (::geteuid() != 0) {
    unavailable_ = "a scheduler of the test's own runs its backend as root, and this is not root";
    return;
  }
  // Short, so that the socket's path fits sun_path.
  std::string pattern = "/tmp/prepay-cups-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    unavailable_ = "no temporary folder for the scheduler";
    return;
  }
  // Set only once the folder exists, because the destructor deletes whatever folder_ names.
  folder_ = pattern;
  socket_ = folder_ / "cups.sock";
  jobs_ = folder_ / "jobs";
  const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
  // mkdtemp gives access to the owner alone; processes of other users must be able to pass through
  // to the socket and subfolders.
  fs::permissions(folder_, open);
  for (const char* name : {"root", "bin", "bin/backend", "bin/daemon", "bin/filter", "spool",
                           "cache", "state", "log", "tmp", "jobs"}) {
    fs::create_directories(folder_ / name);
    // Set explicitly, since the umask may have narrowed the mode at creation.
    fs::permissions(folder_ / name, open);
  }
  fs::permissions(folder_ / "spool", fs::perms::owner_all);
  fs::permissions(folder_ / "tmp", fs::perms::owner_all);
  // cupsd starts every helper through its cups-exec.
  fs::create_symlink("/usr/lib/cups/daemon/cups-exec", folder_ / "bin/daemon/cups-exec");
  WriteText(folder_ / "bin/backend/capture", kBackend, fs::perms::owner_all);
  const std::string f = folder_.string();
  WriteText(folder_ / "root/cups-files.conf",
            "ServerRoot " + f + "/root\nRequestRoot " + f + "/spool\nCacheDir " + f +
                "/cache\nStateDir " + f + "/state\nTempDir " + f + "/tmp\nServerBin " + f +
                "/bin\nAccessLog " + f + "/log/access_log\nErrorLog " + f +
                "/log/error_log\nPageLog " + f + "/log/page_log\nFileDevice No\n",
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  WriteText(folder_ / "root/cupsd.conf",
            "Listen " + socket_.string() +
                "\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                "PreserveJobFiles No\nMaxJobs 0\n"
                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                "</Policy>\n",
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);

  const std::string config = (folder_ / "root/cupsd.conf").string();
  const std::string files = (folder_ / "root/cups-files.conf").string();
  const std::string log = (folder_ / "log/cupsd.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Standard error joins the log opened just above, so this action must follow that one.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // With -f cupsd stays in the foreground, so the spawned pid remains the scheduler's own, and
  // waitpid and kill act on it.
  const char* argv[] = {"cupsd", "-f", "-c", config.c_str(), "-s", files.c_str(), nullptr};
  const int spawned = posix_spawnp(&scheduler_, "cupsd", &actions, nullptr,
                                   const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    // The pid is unspecified after a failed spawn; -1 keeps Stop from signalling it.
    scheduler_ = -1;
    unavailable_ = "cupsd did not start";
    return;
  }
  // Saved before setenv overwrites it, and copied because getenv's pointer may not outlive that
  // change.
  if (const char* before = std::getenv("CUPS_SERVER"); before != nullptr) {
    hadServer_ = true;
    serverBefore_ = before;
  }
  ::setenv("CUPS_SERVER", socket_.c_str(), 1);
  // Polls about every 50 ms until lpstat reports a running scheduler, cupsd exits, or 20 seconds
  // pass.
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  for (;;) {
    int status = -1;
    const std::string said = Client("lpstat -r", &status);
    // The text is checked as well as the status, so an answer of "scheduler is not running" does
    // not pass.
    if (status == 0 && said.find("scheduler is running") != std::string::npos)
      return;
    int ended = 0;
    if (::waitpid(scheduler_, &ended, WNOHANG) == scheduler_) {
      // waitpid has already reaped the child, so its pid could be reused and must not be signalled
      // later.
      scheduler_ = -1;
      unavailable_ = "cupsd ended at its start: " + FileText(log);
      return;
    }
    if (Clock::now() > deadline) {
      unavailable_ = "cupsd did not answer within 20 s: " + FileText(log);
      Stop();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

CupsScheduler::~CupsScheduler() {
  Stop();
  if (!folder_.empty()) {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

// May run twice, after a start timeout and again from the destructor: scheduler_ is -1 by then, so
// no second signal is sent. An empty socket_ means the constructor gave up before touching
// CUPS_SERVER.
void CupsScheduler::Stop() {
  if (scheduler_ > 0) {
    ::kill(scheduler_, SIGTERM);
    int status = 0;
    ::waitpid(scheduler_, &status, 0);
    scheduler_ = -1;
  }
  if (!socket_.empty()) {
    if (hadServer_) {
      ::setenv("CUPS_SERVER", serverBefore_.c_str(), 1);
    } else {
      ::unsetenv("CUPS_SERVER");
    }
  }
}

// The command is shell text, prefixed with the variable assignment, as in
// CUPS_SERVER='/tmp/.../cups.sock' lpstat -r. If popen fails, *status is left as it was, which is
// why callers initialise it to -1.
std::string CupsScheduler::Client(const std::string& command, int* status) const {
  std::string out;
  FILE* pipe =
      ::popen(("CUPS_SERVER='" + socket_.string() + "' " + command + " 2>&1").c_str(), "r");
  if (pipe == nullptr)
    return out;
  std::array<char, 4096> buffer{};
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    out.append(buffer.data(), n);
  // Reached only after reading to end of file, so the command is not cut off while writing. An end
  // by signal is reported as -1.
  const int ended = ::pclose(pipe);
  if (status != nullptr)
    *status = WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
  return out;
}

bool CupsScheduler::AddQueue(const std::string& queue, std::string& problem) {
  int status = -1;
  // After -p, -E enables the queue and makes it accept jobs; placed before it, it would ask for
  // encryption. The capture: address reaches the backend as DEVICE_URI, from which it takes the
  // folder.
  const std::string said =
      Client("lpadmin -p " + queue + " -E -v capture:" + jobs_.string() + " -m raw", &status);
  if (status != 0)
    problem = said;
  return status == 0;
}

bool CupsScheduler::StopQueue(const std::string& queue) {
  int disabled = -1;
  int rejecting = -1;
  // Both commands run even if the first fails; success needs both to exit with 0.
  Client("cupsdisable " + queue, &disabled);
  Client("cupsreject " + queue, &rejecting);
  return disabled == 0 && rejecting == 0;
}

std::string CupsScheduler::PendingJobs(const std::string& queue) const {
  // Client merges in standard error, so an lpstat complaint also makes this non-empty and
  // CompletedJobs keeps waiting.
  return Client("lpstat -W not-completed -o " + queue);
}

std::vector<CupsScheduler::Job> CupsScheduler::CompletedJobs(const std::string& queue,
                                                             std::size_t count,
                                                             double seconds) const {
  // The deadline is tested after a full query, so even with seconds at 0 the queue is looked at
  // once.
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // "QUEUE-ID  user  size  date", one line a job.
    std::vector<Job> jobs;
    std::istringstream lines(Client("lpstat -W completed -o " + queue));
    for (std::string line; std::getline(lines, line);) {
      const std::string prefix = queue + "-";
      if (line.rfind(prefix, 0) != 0)
        continue;
      // atoi stops at the first non-digit: for queue prepay, "prepay-12  root ..." gives 12, and
      // the bytes come from jobs/job-12.
      const int id = std::atoi(line.c_str() + prefix.size());
      jobs.push_back({id, FileText(jobs_ / ("job-" + std::to_string(id)))});
    }
    // Sorted as numbers, so job 10 follows job 9 and the bytes can be joined in the order the jobs
    // were created.
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    const bool allWritten = std::all_of(jobs.begin(), jobs.end(), [&](const Job& job) {
      return fs::exists(jobs_ / ("job-" + std::to_string(job.id)));
    });
    // More than count jobs also satisfies this. On a timeout the list may be short, so callers
    // check its size.
    if ((jobs.size() >= count && allWritten && PendingJobs(queue).empty()) ||
        Clock::now() > deadline)
      return jobs;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace prepay::testing
