#include "graphs/graph_saver.h"

#include <system_error>

#include "graphs/png_writer.h"

namespace prepay {

std::string GraphSaver::Save(const Screen& screen, const std::string& name) const {
  std::error_code error;
  if (!std::filesystem::is_directory(folder_, error)) {
    std::filesystem::create_directories(folder_, error);
    if (error) {
      return "Graph not saved: cannot make the folder " + folder_.string() + ": " + error.message();
    }
  }
  const std::string problem = WriteCanvasPng(screen, folder_ / (name + ".png"));
  if (problem.empty())
    return {};
  return "Graph not saved: " + problem;
}

}  // namespace prepay
