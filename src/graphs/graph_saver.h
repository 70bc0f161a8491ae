#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "platform/screen.h"

namespace prepay {

// Keeps each graph, when it is shown, as a picture file in one folder:
// <folder>/<name>.png ("home-equity", "interest-payments"). The folder is
// made when it does not exist yet.
class GraphSaver {
 public:
  explicit GraphSaver(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Empty when the file was written; otherwise a message for the user. The
  // graph is shown either way.
  std::string Save(const Screen& screen, const std::string& name) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace prepay
