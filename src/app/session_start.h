#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/client_keeping.h"
#include "app/command_line.h"
#include "client_files/client_folder.h"
#include "client_files/prepay_config.h"
#include "machine/base/result.h"

namespace prepay {

// What a session starts from, settled before the terminal is needed.
struct SessionStart {
  // The command line's, else the configuration's, else a file beside the user.
  std::string printer;
  // A folder, named or configured, is a book of clients to choose from.
  std::optional<std::filesystem::path> folder;
  std::vector<FolderClient> listed;
  // The client file named, locked and read.
  std::optional<OpenedClient> client;
};

// The folder listed or the client file opened that the options and the
// configuration name. A folder that cannot be listed or a client file that
// cannot be used stops the program before anything is shown: the error says
// why, and the file is left as it is.
Result<SessionStart> StartSession(const SessionOptions& options, const PrepayConfig& config);

// The same with the user's configuration file (ReadConfig), whose error comes first.
Result<SessionStart> StartSession(const SessionOptions& options);

}  // namespace prepay
