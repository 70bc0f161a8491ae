/*
 * Ties a client file to a run: the file is locked, read and parsed into an OpenedClient, its plan
 * and file handle are then handed to the Run, and later saves write the run's terms back as text.
 * The outcome of each save is left in run.clientFileProblem, where an empty string means no
 * failure is outstanding.
 */
#include "app/client_keeping.h"

#include "data_entry/message_line.h"

namespace prepay {

Result<OpenedClient> OpenClient(const std::filesystem::path& path,
                                std::shared_ptr<FileSystem> files) {
  Result<std::unique_ptr<ClientFile>> opened = ClientFile::Open(path, std::move(files));
  if (!opened)
    return opened.error();
  OpenedClient client{std::move(*opened), {}};
  // No text means the file does not exist yet; the handle is still returned, with its lock, so
  // that a later save can create the file.
  if (!client.file->readText())
    return client;
  auto read = ReadClientFile(*client.file->readText(), path.string());
  if (const ClientFileProblem* problem = (read ? nullptr : &read.error())) {
    client.file->Refused();
    return Error{Described(path.string(), *problem)};
  }
  client.client = std::move(read.value());
  return client;
}

void ForgetClient(Run& run) {
  run.clientFile.reset();
  run.clientFileProblem.clear();
  run.plan = LoanPlan{};
  run.savings = SavingsFigures{};
}

void AttachClient(Run& run, OpenedClient opened) {
  if (opened.client.plan) {
    run.plan = *opened.client.plan;
    // A file written by hand keeps its layout until a value changes.
    opened.file->AssumeSaved(ClientFileText(run.plan.terms));
  }
  run.clientFile = std::move(opened.file);
}

void KeepClientBeforeExit(Run& run) {
  if (run.clientFileProblem.empty())
    return;
  KeepClient(run);
  if (run.clientFileProblem.empty())
    return;
  constexpr std::string_view kHint = " (press a key)";
  // Cut so that the hint stays whole within 78 characters: its 14 leave 64 for the problem.
  ShowMessage(run.console, run.clientFileProblem.substr(0, 78 - kHint.size()) + std::string(kHint));
  run.console.WaitForKey();
}

void KeepClient(Run& run) {
  if (!run.clientFile)
    return;
  const Status saved = run.clientFile->Save(ClientFileText(run.plan.terms));
  run.clientFileProblem = saved ? std::string() : saved.error().message;
}

}  // namespace prepay
