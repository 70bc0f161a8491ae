/*
 * Passes the finished screen to the keeper and, when that fails, writes the reason over the bottom
 * row of the graph.
 */
#include "graphs/shown_graph.h"

#include "graphs/graph_text.h"

namespace prepay {

void KeepShownGraph(TextConsole& console, GraphKeeper* keeper, const std::string& name) {
  if (keeper == nullptr)
    return;
  const Status kept = keeper->Keep(console.screen(), name);
  if (kept)
    return;
  const std::string& problem = kept.error().message;
  GraphText text(console);
  text.MoveTo(kScreenRows, 1);
  // Spaces go first, because the message may be shorter than the row.
  text.Pictured(std::string(kScreenColumns - 1, ' '));
  text.MoveTo(kScreenRows, 1);
  text.Pictured(problem.substr(0, kScreenColumns - 1));
  text.MoveTo(1, 1);
}

}  // namespace prepay
