#pragma once

#include "graphs/graph_text.h"

namespace prepay {

// The amounts along the right edge of the interest graph, in column 71: 0,
// step, 2 step, ... up to the traditional interest total, each on the text row
// nearest its height (halves to even). The step is 25,000 below a total of
// 125,000, 50,000 below 250,000 and 100,000 from there on.
void InterestAxisLabels(GraphText& text, double total, double yScale);

// Text row of a height on the canvas: nearest, halves to even.
int TextRowNearest(double y);

}  // namespace prepay
