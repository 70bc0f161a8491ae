#pragma once

#include <string>

#include "machine/base/result.h"
#include "machine/screen/screen.h"

namespace prepay {

// Keeps each graph when it is shown (as a picture file, say). Owned by the
// app and handed to the graphs; a graph handed none is only shown.
class GraphKeeper {
 public:
  virtual ~GraphKeeper() = default;
  // The graph is shown either way; the error says, for the user, why it was
  // not kept.
  virtual Status Keep(const Screen& screen, const std::string& name) = 0;
};

}  // namespace prepay
