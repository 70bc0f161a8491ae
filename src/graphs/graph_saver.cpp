/*
 * Creates the folder only when it is missing, then hands the picture to WriteCanvasPng; a failure
 * at either step comes back as one message that starts with "Graph not saved: ".
 */
#include "graphs/graph_saver.h"

#include <system_error>

#include "graphs/png_writer.h"

namespace prepay {

Status GraphSaver::Keep(const Screen& screen, const std::string& name) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder_, error)) {
    std::filesystem::create_directories(folder_, error);
    if (error) {
      return Error{"Graph not saved: cannot make the folder " + folder_.string() + ": " +
                   error.message()};
    }
  }
  Status written = WriteCanvasPng(screen, folder_ / (name + ".png"));
  if (!written)
    return Error{"Graph not saved: " + written.error().message};
  return written;
}

}  // namespace prepay
