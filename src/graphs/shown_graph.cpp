#include "graphs/shown_graph.h"

#include "graphs/graph_text.h"

namespace prepay {

void KeepShownGraph(TextConsole& console, const std::string& name) {
  const std::string problem = console.platform().GraphShown(console.screen(), name);
  if (problem.empty())
    return;
  GraphText text(console);
  text.MoveTo(kScreenRows, 1);
  text.Pictured(std::string(kScreenColumns - 1, ' '));
  text.MoveTo(kScreenRows, 1);
  text.Pictured(problem.substr(0, kScreenColumns - 1));
  text.MoveTo(1, 1);
}

}  // namespace prepay
