#pragma once

#include <filesystem>
#include <utility>

#include "graphs/graph_keeper.h"

namespace prepay {

// Keeps each graph, when it is shown, as a picture file in one folder:
// <folder>/<name>.png ("home-equity", "interest-payments"). The folder is
// made when it does not exist yet.
class GraphSaver final : public GraphKeeper {
 public:
  explicit GraphSaver(std::filesystem::path folder) : folder_(std::move(folder)) {}

  Status Keep(const Screen& screen, const std::string& name) override;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace prepay
