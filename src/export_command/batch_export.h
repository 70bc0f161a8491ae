#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "machine/base/option_reader.h"

namespace prepay {

// Many clients in one run: `prepay export --to DIR [--jobs N] [--format
// KINDS] FILE...`. Each client's outputs go into DIR named after its file
// (clients/lee.toml gives DIR/lee.pdf), exported by worker processes N at a
// time.
struct BatchRequest {
  std::string folder;  // --to; empty for the single export
  std::vector<std::string> formats = {"pdf"};
  int jobs = 0;  // 0: one a core this process may run on
  std::vector<std::string> clientFiles;
  bool formatsGiven = false;
  bool jobsGiven = false;
};

// --to, --jobs and --format, for the export's option reader.
std::vector<CommandOption> BatchOptions(BatchRequest& batch);

// What became of one client's export.
struct ClientExported {
  // 0; 1 when an output could not be written; 2 when nothing could be
  // written (the client file unusable), then the one problem names the file.
  int status = 0;
  std::vector<std::string> problems;
};

// Exports one client file to the outputs named, in a worker. Files written
// into `flushedLater` leave its flush to the batch.
using ClientExport = std::function<ClientExported(const std::string& clientFile,
                                                  const std::vector<std::string>& outputs,
                                                  const std::filesystem::path& flushedLater)>;

// The errors of a command line that are the batch's own (the client files
// already in `batch`), else nothing.
std::optional<std::string> BatchUsageProblem(const BatchRequest& batch);

// Runs the batch: 0 when every client was exported; 1 when any was not (one
// line each on `err`, naming the client file and why; the others are still
// written); 2, with the reason on `err`, when it cannot start (two client
// files of the same name, an output that is a client file, a folder that
// cannot be made), before anything is written. A progress line is kept on
// `err` when it is standard error on a terminal.
int RunBatchExport(const BatchRequest& batch, const ClientExport& exportClient, std::ostream& err);

}  // namespace prepay
