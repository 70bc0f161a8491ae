#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/mortgage_model.h"

namespace prepay {

// A client file read for an export: the loan entered and computed, and the
// investment rate the file holds, if any. On failure only `error` is set.
struct ClientForExport {
  std::unique_ptr<MortgageModel> model;
  std::optional<double> investmentRate;
  std::string error;
};

// The one door through which `prepay export` reads a client file.
ClientForExport LoadClientForExport(const std::string& path);

}  // namespace prepay
