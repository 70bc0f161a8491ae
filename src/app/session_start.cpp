/*
 * Settles what a session begins with: the printer, then a listed folder, an opened client file or
 * neither. What the command line names wins over the configuration, and the first failure is
 * returned as the error.
 */
#include "app/session_start.h"

#include <system_error>
#include <utility>

namespace prepay {

Result<SessionStart> StartSession(const SessionOptions& options, const PrepayConfig& config) {
  SessionStart start;
  start.printer =
      options.printer.empty() ? config.printer.value_or("prepay-printer.txt") : options.printer;
  // Emptied below when the name proves to be a folder, so folder and client are never both set.
  std::optional<std::filesystem::path> clientFile = options.clientFile;
  // With an error code, a missing name gives false instead of throwing, and goes on as a client
  // file.
  std::error_code notFolder;
  // A name ending in .toml is a client file's, whatever stands there.
  if (clientFile && clientFile->extension() != ".toml" &&
      std::filesystem::is_directory(*clientFile, notFolder))
    start.folder = *std::exchange(clientFile, std::nullopt);
  else if (!clientFile && config.clients)
    start.folder = ClientsFolder(*config.clients);
  if (start.folder) {
    Result<std::vector<FolderClient>> listing = ListClientFolder(*start.folder);
    if (!listing)
      return listing.error();
    start.listed = std::move(*listing);
  }
  if (clientFile) {
    Result<OpenedClient> opened = OpenClient(*clientFile);
    if (!opened)
      return opened.error();
    start.client = std::move(*opened);
  }
  return start;
}

Result<SessionStart> StartSession(const SessionOptions& options) {
  const Result<PrepayConfig> config = ReadConfig();
  if (!config)
    return config.error();
  return StartSession(options, *config);
}

}  // namespace prepay
