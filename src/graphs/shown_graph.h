#pragma once

#include <string>

#include "console/text_console.h"
#include "graphs/graph_keeper.h"

namespace prepay {

// What F1 shows while a graph is on the screen.
inline constexpr std::string_view kGraphHelp[] = {
    "Graph",
    "",
    "  The graph compares the monthly plan with the optional plan; the",
    "  marker shows the month the optional plan pays the loan off.",
    "  Any key returns to the menu.",
};

// Hands the finished graph to the keeper, when there is one. When it could
// not be kept, the reason is written on row 25 of the graph.
void KeepShownGraph(TextConsole& console, GraphKeeper* keeper, const std::string& name);

}  // namespace prepay
