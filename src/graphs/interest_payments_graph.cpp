/*
 * Plots the running sum of interest under both plans and marks the month in which the optional
 * balance runs out. ComputeScales has to come first: NothingToDraw judges its total and scale, and
 * both DrawMonths and ExplainNothingToDraw use its results. DrawMonths then carries the two sums
 * from month to month, hands the optional one to PayoffMarker at the payoff, and finishes with the
 * traditional total and the amounts along the right edge.
 */
#include "graphs/interest_payments_graph.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "graphs/graph_text.h"
#include "graphs/graphics_canvas.h"
#include "graphs/interest_axis_labels.h"
#include "graphs/shown_graph.h"
#include "model/numeric.h"
#include "model/picture_formatter.h"

namespace prepay {
namespace {

// The scales below use this frame's width, 565 - 50 = 515, and height, 190 - 10 = 180, as plain
// numbers; change them together.
constexpr int kFrameLeft = 50;
constexpr int kFrameTop = 10;
constexpr int kFrameRight = 565;
constexpr int kFrameBottom = 190;

constexpr std::string_view kNoSchedule = "No schedule has been built: there is nothing to graph.";
constexpr std::string_view kPaidOffAtOnce =
    "The next payment pays off the loan: there is nothing to graph.";
constexpr std::string_view kNoInterest =
    "No interest is charged on this loan: there is nothing to graph.";

class InterestPaymentsDrawing {
 public:
  InterestPaymentsDrawing(TextConsole& console, const LoanPlan& loan)
      : loan_(loan),
        canvas_(console.screen(), console.drawingObserver()),
        text_(console),
        months_(loan_.scheduleLength) {}

  // The scales are computed only when they have a divisor: one month has no
  // step between months, and a total of 0 (a loan without interest) no height
  // to scale the interest to.
  void ComputeScales() {
    total_ = 0;
    for (int i = 1; i <= months_; ++i) total_ += Row(i).TraditionalInterest;
    if (months_ >= 2)
      xStep_ = 515.0 / static_cast<int16_t>(months_ - 1);
    // Scaling to the whole traditional sum makes that line end at the top edge. A total of 90,000
    // gives 0.002 pixels per unit, so 45,000 paid so far is drawn at 190 - 90 = 100.
    if (total_ != 0)
      yScale_ = 180 / total_;
  }

  // Why the graph cannot be drawn; nothing when it can.
  std::optional<std::string_view> NothingToDraw() const {
    if (months_ < 1)
      return kNoSchedule;
    if (months_ < 2)
      return kPaidOffAtOnce;
    // A total of 0 needs its own test, because yScale_ then keeps its initial 0, which is finite.
    // The second test catches a total so small that the division overflows.
    if (total_ == 0 || !std::isfinite(yScale_))
      return kNoInterest;
    return std::nullopt;
  }

  void DrawFrame() { canvas_.DrawBox(kFrameLeft, kFrameTop, kFrameRight, kFrameBottom); }

  void ExplainNothingToDraw(std::string_view reason) {
    text_.MoveTo(12, 7);
    text_.Item(reason);
    // With a single month there is still an interest total to print, even though no line can be
    // drawn.
    if (months_ >= 1)
      TraditionalTotalLine(total_);
  }

  void DrawMonths() {
    double xPrev = kFrameLeft;
    // The sums start with month 1 already counted, so both lines begin above the bottom edge by
    // that month's interest.
    double cumT = Row(1).TraditionalInterest;
    double cumO = Row(1).OptionalInterest;
    double yTPrev = kFrameBottom - cumT * yScale_;
    double yOPrev = kFrameBottom - cumO * yScale_;
    bool markerDrawn = false;
    for (int b = 2; b <= months_; ++b) {
      cumT = cumT + Row(b).TraditionalInterest;
      cumO = cumO + Row(b).OptionalInterest;
      const double yT = kFrameBottom - cumT * yScale_;
      const double yO = kFrameBottom - cumO * yScale_;
      const double x = (b - 1) * xStep_ + kFrameLeft;
      canvas_.DrawLine(xPrev, yTPrev, x, yT, SolidStyle);
      // The segment into the payoff month is drawn; none after it.
      if (!markerDrawn)
        canvas_.DrawLine(xPrev, yOPrev, x, yO, SolidStyle);
      // Tested after the segment is drawn, so the optional line reaches the marker before it
      // stops.
      if (!markerDrawn && Row(b).OptionalBalance <= 0) {
        PayoffMarker(b, x, yO, cumO);
        markerDrawn = true;
      }
      xPrev = x;
      yTPrev = yT;
      yOPrev = yO;
    }
    TraditionalTotalLine(cumT);
    // These come last, so where a payoff near the right edge has put its amount in the same cells,
    // the axis amounts replace it.
    InterestAxisLabels(text_, total_, yScale_);
  }

 private:
  const ScheduleRow& Row(int month) const { return loan_.schedule(month); }

  void WriteDate(int month) {
    const PaymentDate& date = loan_.paymentDates(month);
    text_.Pictured(Picture("##/", date.Month));
    text_.Pictured(Picture("####", date.Year));
  }

  // On rows 23 and 24 the line ends below run onto row 25 rather than scroll
  // the picture away (GraphText).
  void PayoffMarker(int b, double x, double yO, double cumO) {
    const PaymentDate& payoff = loan_.paymentDates(b);
    canvas_.DrawLine(x, kFrameBottom, x, yO, DottedStyle);
    const int row = TextRowNearest(yO);
    // For x = 320 and yO = 100, col is 38 and row is 12 (12.5 goes to even): the amount starts at
    // column 40 of row 12, "Optional" at column 42 of row 13, and the date at column 38 of row 25.
    const int col = IntFloor(80 * x / 640) - 2;
    text_.MoveTo(row, col + 2);
    text_.Pictured(Picture("$$###,###", cumO), true);
    text_.MoveTo(row + 1, col + 4);
    text_.Item("Optional", true);
    text_.MoveTo(25, col);
    WriteDate(b);
    text_.MoveTo(1, 7);
    text_.Item("---------     Interest Payments     ---------", true);
    text_.MoveTo(2, 7);
    text_.Item("Optionally Paid Mortgage paid off in ");
    text_.Item(MonthName(payoff.Month));
    text_.Item(", ");
    text_.Free(payoff.Year, true);
    text_.MoveTo(3, 7);
    text_.Item("Total Optional Interest Payments ");
    text_.Pictured(Picture("$$###,###", cumO));
    // Written after the payoff date, so on row 25 the first and last dates win any cell they share
    // with it.
    text_.MoveTo(25, 4);
    WriteDate(1);
    text_.MoveTo(25, 67);
    WriteDate(months_);
    text_.MoveTo(1, 1);
  }

  void TraditionalTotalLine(double cumT) {
    text_.MoveTo(4, 7);
    text_.Item("Traditional Interest Payments  ");
    text_.Pictured(Picture("$$###,###", cumT));
  }

  // months_ is initialised from loan_, so loan_ has to stay declared before it.
  const LoanPlan& loan_;
  GraphicsCanvas canvas_;
  GraphText text_;
  const int months_;
  double total_ = 0;
  double xStep_ = 0;
  double yScale_ = 0;
};

}  // namespace

void InterestPaymentsGraph(TextConsole& console, const LoanPlan& loan, GraphKeeper* keeper) {
  InterestPaymentsDrawing drawing(console, loan);
  console.EnterGraphicsMode();
  drawing.ComputeScales();
  console.ClearScreen();
  drawing.DrawFrame();
  if (const std::optional<std::string_view> reason = drawing.NothingToDraw()) {
    drawing.ExplainNothingToDraw(*reason);
  } else {
    drawing.DrawMonths();
  }
  // The total line and the axis amounts leave the cursor behind their text, so it goes back to the
  // corner here, before the graph is kept.
  console.MoveCursor(1, 1);
  KeepShownGraph(console, keeper, "interest-payments");
  const TextConsole::HelpScope help(console, kGraphHelp);
  console.WaitForKey();
}

}  // namespace prepay
