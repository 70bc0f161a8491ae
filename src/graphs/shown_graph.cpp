#include "graphs/shown_graph.h"

#include "graphs/graph_text.h"

namespace prepay {

void KeepShownGraph(TextConsole& console, const std::string& name) {
  const std::string problem = console.platform().GraphShown(console.screen(), name);
  if (problem.empty())
    return;
  GraphText text(console);
  text.MoveTo(ScreenRows, 1);
  text.Pictured(std::string(ScreenColumns - 1, ' '));
  text.MoveTo(ScreenRows, 1);
  text.Pictured(problem.substr(0, ScreenColumns - 1));
  text.MoveTo(1, 1);
}

}  // namespace prepay
