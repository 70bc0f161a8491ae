#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "console/text_console.h"
#include "graphs/graph_keeper.h"
#include "machine/platform/headless_platform.h"
#include "model/loan_plan.h"

namespace prepay::testing {

// Keeps the screen as it stood when the graph was shown (before the key), and
// the names of the graphs; fails with `problem` when one is set.
class GraphCapture : public GraphKeeper {
 public:
  Status Keep(const Screen& screen, const std::string& name) override {
    shown = screen;
    names.push_back(name);
    if (!problem.empty())
      return Error{problem};
    return Done{};
  }
  std::optional<Screen> shown;
  std::vector<std::string> names;
  std::string problem;
};

// 64-bit FNV-1a over the canvas, one byte a pixel, row by row.
inline uint64_t CanvasHash(const Screen& screen) {
  uint64_t hash = 14695981039346656037ull;
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) {
      hash ^= screen.Pixel(x, y) ? 1u : 0u;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

// A schedule written row by row, for the shapes the builder never makes.
inline LoanPlan HandMadeSchedule(int16_t months) {
  LoanPlan model;
  model.scheduleLength = months;
  model.terms.outstandingBalance = 1000;
  for (int b = 1; b <= months; ++b) {
    const int monthIndex = 11 + b;  // month 1 is December 1995
    model.paymentDates(b) = {static_cast<int16_t>(1995 + (monthIndex - 1) / 12),
                             static_cast<int16_t>((monthIndex - 1) % 12 + 1), 15};
  }
  return model;
}

// What a graph left: the screen as shown, the display mode it returned in and
// the names it announced.
struct ShownGraph {
  Screen screen;
  DisplayMode modeAfter = DisplayMode::Text;
  std::vector<std::string> names;
};

// Runs a graph on the model with one key waiting for its pause.
inline ShownGraph ShowGraph(void (*graph)(TextConsole&, const LoanPlan&, GraphKeeper*),
                            const LoanPlan& model) {
  HeadlessPlatform machine;
  machine.Type("x");
  TextConsole console(machine);
  GraphCapture capture;
  graph(console, model, &capture);
  if (!capture.shown || machine.keysLeft() != 0)
    throw std::logic_error("graph did not pause");
  return {*capture.shown, console.screen().mode(), capture.names};
}

}  // namespace prepay::testing
