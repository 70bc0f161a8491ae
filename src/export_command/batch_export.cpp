#include "export_command/batch_export.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "machine/system/child_process.h"
#include "machine/system/descriptor_io.h"
#include "machine/system/file_replacement.h"
#include "machine/system/shared_counter.h"

namespace prepay {
namespace {

namespace fs = std::filesystem;

constexpr int kMostJobs = 1024;
const std::vector<std::string> kFormats = {"pdf", "txt", "csv", "json", "html"};

Status ReadJobs(const std::string& value, BatchRequest& batch) {
  int jobs = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, jobs);
  if (error != std::errc() || stop != end || jobs < 1 || jobs > kMostJobs)
    return Error{"--jobs wants a whole number from 1 to " + std::to_string(kMostJobs) + ", not '" +
                 value + "'"};
  batch.jobs = jobs;
  batch.jobsGiven = true;
  return Done{};
}

Status ReadFormats(const std::string& value, BatchRequest& batch) {
  std::vector<std::string> formats;
  for (std::size_t start = 0; start <= value.size();) {
    std::size_t comma = value.find(',', start);
    if (comma == std::string::npos)
      comma = value.size();
    const std::string format = value.substr(start, comma - start);
    if (std::find(kFormats.begin(), kFormats.end(), format) == kFormats.end())
      return Error{"--format wants kinds from pdf,txt,csv,json,html, not '" + value + "'"};
    if (std::find(formats.begin(), formats.end(), format) == formats.end())
      formats.push_back(format);
    start = comma + 1;
  }
  batch.formats = std::move(formats);
  batch.formatsGiven = true;
  return Done{};
}

// The cores this process may run on, as nproc counts them.
int Cores() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0)
    return std::max(1, CPU_COUNT(&cores));
  return static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

// One client of the batch: its file and the outputs named after it.
struct Client {
  std::string file;
  std::vector<std::string> outputs;
};

std::vector<Client> ClientsOf(const BatchRequest& batch) {
  std::vector<Client> clients;
  clients.reserve(batch.clientFiles.size());
  for (const std::string& file : batch.clientFiles) {
    Client client{file, {}};
    const std::string stem = fs::path(file).stem().string();
    for (const std::string& format : batch.formats)
      client.outputs.push_back((fs::path(batch.folder) / (stem + "." + format)).string());
    clients.push_back(std::move(client));
  }
  return clients;
}

// Why the batch cannot start, checked before anything is written.
std::optional<std::string> Refusal(const BatchRequest& batch, const std::vector<Client>& clients) {
  std::map<std::string, const std::string*> byName;
  for (const std::string& file : batch.clientFiles) {
    const auto [first, added] = byName.emplace(fs::path(file).stem().string(), &file);
    if (!added)
      return *first->second + " and " + file + " would both be written as " +
             (fs::path(batch.folder) / (first->first + ".*")).string() +
             "; export them to different folders";
  }
  std::map<std::pair<dev_t, ino_t>, const std::string*> clientFiles;
  for (const std::string& file : batch.clientFiles) {
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0)
      clientFiles.emplace(std::pair(status.st_dev, status.st_ino), &file);
  }
  for (const Client& client : clients) {
    for (const std::string& output : client.outputs) {
      struct stat status {};
      if (::stat(output.c_str(), &status) != 0)
        continue;
      if (const auto same = clientFiles.find({status.st_dev, status.st_ino});
          same != clientFiles.end())
        return output + " is the client file " + *same->second + "; give --to another folder";
    }
  }
  return std::nullopt;
}

// The folder the outputs go into, made when missing; else why it cannot be.
std::optional<std::string> MakeFolder(const std::string& folder) {
  std::error_code error;
  if (fs::exists(folder, error) && !fs::is_directory(folder, error))
    return folder + " is not a folder";
  if (!fs::create_directories(folder, error) && error)
    return "cannot make the folder " + folder + ": " + error.message();
  return std::nullopt;
}

// The line that tells the user why a client was not exported; none when it was.
std::optional<std::string> FailureLine(const Client& client, const ClientExported& exported) {
  if (exported.status == 0)
    return std::nullopt;
  if (exported.status == 2 && exported.problems.size() == 1)
    return "prepay: " + exported.problems.front();
  std::string line = "prepay: " + client.file + ":";
  for (std::size_t i = 0; i < exported.problems.size(); ++i)
    line += (i == 0 ? " " : "; ") + exported.problems[i];
  return line;
}

// How a worker tells the batch of a client: taken, then finished with its
// status and the failure line.
struct RecordHead {
  std::uint32_t client;
  std::int32_t status;  // kTaken, or the client's exit status
  std::uint32_t length;
};
constexpr std::int32_t kTaken = -1;

bool Send(int fd, std::size_t client, std::int32_t status, const std::string& line) {
  const RecordHead head{static_cast<std::uint32_t>(client), status,
                        static_cast<std::uint32_t>(line.size())};
  std::string record(reinterpret_cast<const char*>(&head), sizeof head);
  record += line;
  return WriteAll(fd, record).ok();
}

// How a worker process ended, after "it".
std::string HowItEnded(int status) {
  if (WIFSIGNALED(status))
    return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  return "ended with status " + std::to_string(WEXITSTATUS(status));
}

// Keeps "12/1000 clients" on one line of a terminal, rewritten in place, with
// the failure lines above it.
class Progress {
 public:
  Progress(std::ostream& err, std::size_t total)
      : err_(err),
        total_(total),
        shown_(err.rdbuf() == std::cerr.rdbuf() && ::isatty(STDERR_FILENO) == 1) {
    Show();
  }
  void Finished(const std::optional<std::string>& failure) {
    ++finished_;
    if (failure) {
      // The failure takes the progress line's place; the count follows below.
      const std::size_t width = line_.size();
      err_ << (shown_ ? "\r" : "") << *failure
           << std::string(failure->size() < width && shown_ ? width - failure->size() : 0, ' ')
           << "\n";
      line_.clear();
    }
    Show();
  }
  void End() {
    if (shown_)
      err_ << "\n" << std::flush;
  }

 private:
  void Show() {
    if (!shown_)
      return;
    line_ = std::to_string(finished_) + "/" + std::to_string(total_) + " clients";
    err_ << "\r" << line_ << std::flush;
  }

  std::ostream& err_;
  std::size_t total_;
  bool shown_;
  std::size_t finished_ = 0;
  std::string line_;
};

// The worker processes and what they tell. Each takes the next client from a
// counter they share, so a slow client holds up only its own worker, and
// writes to a pipe of its own, whose end tells that the worker has gone.
class WorkerPool {
 public:
  WorkerPool(const std::vector<Client>& clients, const fs::path& folder,
             const ClientExport& exportClient, Progress& progress)
      : clients_(clients),
        folder_(folder),
        exportClient_(exportClient),
        progress_(progress),
        finished_(clients.size(), false),
        failed_(clients.size(), false) {
    if (Result<SharedCounter> counter = SharedCounter::Make())
      next_.emplace(std::move(*counter));
    else
      noWorker_ = "no worker could be started: " + counter.error().message;
  }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs `jobs` workers until every client is done or no worker is left;
  // true when every client was exported.
  bool Run(int jobs) {
    for (int i = 0; i < jobs && next_; ++i) Start();
    while (!workers_.empty()) Listen();
    for (std::size_t i = 0; i < clients_.size(); ++i) {
      if (!finished_[i])
        Finished(i, "prepay: " + clients_[i].file + ": not exported: " + noWorker_);
    }
    return std::find(failed_.begin(), failed_.end(), true) == failed_.end();
  }

 private:
  struct Worker {
    pid_t pid;
    int fd;
    std::string received;
    std::optional<std::size_t> client;  // taken and not yet finished
  };

  void Start() {
    // Flushed first: nothing half-written in a buffer may be written again by
    // a worker. A worker ends with the batch, whatever ends it.
    const ChildSetup setup{{{PipeWay::FromChild, -1}}, SIGTERM, false, true};
    Result<Child> worker =
        StartChild(setup, [this](const std::vector<int>& ends) { Work(ends[0]); });
    if (!worker) {
      noWorker_ = "no worker could be started: " + worker.error().message;
      return;
    }
    workers_.push_back({worker->pid, worker->ends[0], {}, std::nullopt});
  }

  // A worker's life: clients until there are none left. It leaves with _exit,
  // so no buffer or exit handler of the batch runs twice.
  [[noreturn]] void Work(int fd) {
    for (const Worker& worker : workers_) ::close(worker.fd);
    try {
      for (std::uint64_t i; (i = next_->Next()) < clients_.size();) {
        if (!Send(fd, i, kTaken, ""))
          ::_exit(1);
        const Client& client = clients_[i];
        const ClientExported exported = exportClient_(client.file, client.outputs, folder_);
        if (!Send(fd, i, exported.status, FailureLine(client, exported).value_or("")))
          ::_exit(1);
      }
    } catch (...) {
      ::_exit(70);
    }
    ::_exit(0);
  }

  // Waits for what the workers tell; a worker's pipe ends when it has gone.
  void Listen() {
    std::vector<pollfd> fds;
    for (const Worker& worker : workers_) fds.push_back({worker.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) <= 0)
      return;
    int replacements = 0;
    for (std::size_t i = fds.size(); i-- > 0;) {
      if (fds[i].revents == 0)
        continue;
      Worker& worker = workers_[i];
      char buffer[4096];
      const Result<std::size_t> got = ReadSome(worker.fd, buffer, sizeof buffer);
      if (got && *got > 0) {
        worker.received.append(buffer, *got);
        Take(worker);
        continue;
      }
      replacements += Ended(worker) ? 1 : 0;
      workers_.erase(workers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (int i = 0; i < replacements; ++i) Start();
  }

  void Take(Worker& worker) {
    RecordHead head{};
    while (worker.received.size() >= sizeof head) {
      std::memcpy(&head, worker.received.data(), sizeof head);
      if (worker.received.size() < sizeof head + head.length)
        return;
      const std::string line = worker.received.substr(sizeof head, head.length);
      worker.received.erase(0, sizeof head + head.length);
      if (head.client >= clients_.size())
        continue;
      if (head.status == kTaken) {
        worker.client = head.client;
      } else {
        worker.client.reset();
        // A client exported has no failure line.
        Finished(head.client, head.status == 0 ? std::nullopt : std::optional<std::string>(line));
      }
    }
  }

  // A worker has gone. One that went part way through a client tells that
  // client as not exported; true when a new worker is to take up the rest.
  bool Ended(Worker& worker) {
    ::close(worker.fd);
    const int status = WaitForChild(worker.pid);
    const bool normal = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!normal)
      noWorker_ = "no worker was left to export it: one " + HowItEnded(status);
    if (!worker.client)
      return false;
    Finished(*worker.client, "prepay: " + clients_[*worker.client].file +
                                 ": not exported: its worker " + HowItEnded(status));
    return next_->Count() < clients_.size();
  }

  void Finished(std::size_t client, const std::optional<std::string>& failure) {
    if (finished_[client])
      return;
    finished_[client] = true;
    failed_[client] = failure.has_value();
    progress_.Finished(failure);
  }

  const std::vector<Client>& clients_;
  const fs::path folder_;
  const ClientExport& exportClient_;
  Progress& progress_;
  // The next client to take, shared by the workers.
  std::optional<SharedCounter> next_;
  std::vector<Worker> workers_;
  std::vector<bool> finished_;
  std::vector<bool> failed_;
  // Why clients left over at the end were not taken up.
  std::string noWorker_ = "no worker was left to export it";
};

}  // namespace

std::vector<CommandOption> BatchOptions(BatchRequest& batch) {
  return {
      {"--to",
       [&batch](const std::string& value) -> Status {
         if (value.empty())
           return Error{"--to wants a folder"};
         batch.folder = value;
         return Done{};
       }},
      {"--jobs", [&batch](const std::string& value) { return ReadJobs(value, batch); }},
      {"--format", [&batch](const std::string& value) { return ReadFormats(value, batch); }},
  };
}

std::optional<std::string> BatchUsageProblem(const BatchRequest& batch) {
  if (batch.folder.empty())
    return batch.jobsGiven ? "--jobs goes with --to DIR" : "--format goes with --to DIR";
  if (batch.clientFiles.empty())
    return "export --to needs client FILEs";
  for (const std::string& file : batch.clientFiles) {
    if (fs::path(file).stem().empty() || file.back() == '/')
      return "'" + file + "' names no client file";
  }
  return std::nullopt;
}

int RunBatchExport(const BatchRequest& batch, const ClientExport& exportClient, std::ostream& err) {
  const std::vector<Client> clients = ClientsOf(batch);
  std::optional<std::string> refusal = Refusal(batch, clients);
  if (!refusal)
    refusal = MakeFolder(batch.folder);
  if (refusal) {
    err << "prepay: " << *refusal << "\n";
    return 2;
  }
  const fs::path folder = fs::canonical(batch.folder);
  const int jobs = batch.jobs > 0 ? batch.jobs : Cores();
  Progress progress(err, clients.size());
  WorkerPool pool(clients, folder, exportClient, progress);
  bool allExported = pool.Run(static_cast<int>(std::min<std::size_t>(jobs, clients.size())));
  progress.End();
  // Once, after every worker has renamed its files into the folder.
  std::set<std::string> names;
  for (const Client& client : clients) {
    for (const std::string& output : client.outputs)
      names.insert(fs::path(output).filename().string());
  }
  RemoveAbandonedTemporaries(folder, names);
  FileSystem files;
  if (const Status flushed = FlushFolder(files, folder); !flushed) {
    err << "prepay: cannot flush the folder " << batch.folder
        << " to disk: " << flushed.error().message << "\n";
    allExported = false;
  }
  return allExported ? 0 : 1;
}

}  // namespace prepay
