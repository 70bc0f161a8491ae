#pragma once

#include <filesystem>
#include <vector>

#include "app/run.h"
#include "client_files/client_folder.h"

namespace prepay {

// `prepay DIR`: the list of the folder's clients (as ListClientFolder read
// it), from which Enter opens one just as `prepay FILE` would and 99 there
// comes back to the list; Ins starts a new client. Esc, or 99 at the list,
// ends it, and the report channel and printer are closed. Returns the exit status: 1 when a
// client's file could not be saved at the end of its session, else 0.
int RunClientChooser(Run& run, const std::filesystem::path& folder,
                     std::vector<FolderClient> listed);

}  // namespace prepay
