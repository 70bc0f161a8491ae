#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/run.h"
#include "client_files/client_file.h"
#include "client_files/client_file_store.h"

namespace prepay {

// A client file taken for a run, with the client it holds (no plan when the
// file does not exist yet).
struct OpenedClient {
  std::unique_ptr<ClientFile> file;
  LoadedClient client;
};

// Locks and reads the client file before anything is shown. The message for
// the user, naming the file and the line, when it cannot be used.
Result<OpenedClient> OpenClient(const std::filesystem::path& path,
                                std::shared_ptr<FileSystem> files = std::make_shared<FileSystem>());

// The run as it starts, for the next client: the start-up values, no client
// file (its lock given back).
void ForgetClient(Run& run);

// The run starts from the client as if the values had been typed.
void AttachClient(Run& run, OpenedClient opened);

// Writes the run's client file when the values changed; a failure is kept for
// the menu to show, and the next save tries again.
void KeepClient(Run& run);

// At the end of the run: a save that failed is tried once more, and when it
// fails again the user is told, and presses a key, before prepay ends.
void KeepClientBeforeExit(Run& run);

}  // namespace prepay
