#include "graphs/interest_axis_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "model/numeric.h"
#include "model/picture_formatter.h"

namespace prepay {
namespace {

constexpr int kLabelColumn = 71;
constexpr double kBottom = 190;
// Far beyond any loan; keeps the label count within exact integers.
constexpr int64_t kMostLabels = int64_t{1} << 52;

double LabelStep(double total) {
  if (total < 125000)
    return 25000;
  if (total < 250000)
    return 50000;
  return 100000;
}

// The labels of one total: value and row of label k.
struct AxisLabels {
  double step;
  double yScale;
  double Value(int64_t k) const { return static_cast<double>(k) * step; }
  int Row(int64_t k) const { return TextRowNearest(kBottom - Value(k) * yScale); }
};

// The last k with Value(k) <= total; none when there is none.
std::optional<int64_t> LastLabel(const AxisLabels& labels, double total) {
  if (!(total >= 0))
    return std::nullopt;
  auto last = static_cast<int64_t>(
      std::min(std::floor(total / labels.step), static_cast<double>(kMostLabels)));
  while (last >= 0 && labels.Value(last) > total) --last;
  while (last + 1 < kMostLabels && labels.Value(last + 1) <= total) ++last;
  return last;
}

}  // namespace

int TextRowNearest(double y) {
  return StoreInt16(25 * y / 200);
}

// A later label on the same row overwrites an earlier one completely (it is at
// least as long), so only the last of each row is written: a very large total
// would otherwise mean millions of labels.
void InterestAxisLabels(GraphText& text, double total, double yScale) {
  const AxisLabels labels{LabelStep(total), yScale};
  const std::optional<int64_t> last = LastLabel(labels, total);
  if (!last)
    return;
  for (int64_t k = 0; k <= *last;) {
    const int row = labels.Row(k);
    // Rows never grow with k: search for the last label of this row.
    int64_t low = k;
    int64_t high = *last;
    while (low < high) {
      const int64_t middle = low + (high - low + 1) / 2;
      if (labels.Row(middle) == row) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    text.MoveTo(row, kLabelColumn);
    text.Pictured(Picture("$$###,###", labels.Value(low)));
    k = low + 1;
  }
}

}  // namespace prepay
