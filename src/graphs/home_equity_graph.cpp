/*
 * Plots how much of the balance each plan has paid off since month 1, as two lines rising from the
 * bottom left of a frame, and marks the month in which the optional balance runs out.
 * HomeEquityGraph draws the frame and asks NothingToDraw; DrawMonths runs only when that gives no
 * reason, because it divides by the values checked there. DrawMonths sets the scales that X,
 * TraditionalY and OptionalY read, and calls PayoffMarker at most once.
 */
#include "graphs/home_equity_graph.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "graphs/graph_text.h"
#include "graphs/graphics_canvas.h"
#include "graphs/shown_graph.h"
#include "model/numeric.h"
#include "model/picture_formatter.h"

namespace prepay {
namespace {

// The frame is 590 - 50 = 540 pixels wide and 190 - 10 = 180 high. The scales below use 540 and
// 180 as plain numbers, so they have to change together with these edges.
constexpr int kFrameLeft = 50;
constexpr int kFrameTop = 10;
constexpr int kFrameRight = 590;
constexpr int kFrameBottom = 190;
// Pixel rows count downward, so a label waits until its line has climbed above this row.
constexpr double kMonthlyLabelBelow = 108;
constexpr double kOptionalLabelBelow = 160;

constexpr std::string_view kNoSchedule = "No schedule has been built: there is nothing to graph.";
constexpr std::string_view kPaidOffAtOnce =
    "The next payment pays off the loan: there is nothing to graph.";

class HomeEquityDrawing {
 public:
  HomeEquityDrawing(TextConsole& console, const LoanPlan& loan)
      : loan_(loan),
        canvas_(console.screen(), console.drawingObserver()),
        text_(console),
        months_(loan_.scheduleLength) {}

  // Why the graph cannot be drawn; nothing when it can. Both scales would divide
  // by zero otherwise: one month has no step between months, and a balance of
  // 0 after month 1 has no height to scale equity to.
  std::optional<std::string_view> NothingToDraw() const {
    // The length is tested first, so Row(1) is read only for a schedule of two months or more. The
    // finite check catches a balance so small that 180 divided by it overflows.
    if (months_ < 1)
      return kNoSchedule;
    if (months_ < 2 || Row(1).TraditionalBalance == 0 || !std::isfinite(Scale()))
      return kPaidOffAtOnce;
    return std::nullopt;
  }

  void DrawFrame() { canvas_.DrawBox(kFrameLeft, kFrameTop, kFrameRight, kFrameBottom); }

  void ExplainNothingToDraw(std::string_view reason) {
    text_.MoveTo(12, 11);
    text_.Item(reason);
    text_.MoveTo(1, 1);
  }

  void DrawMonths() {
    // With 361 months the step is 540 / 360 = 1.5 pixels, and month 361 lands on 360 * 1.5 + 50 =
    // 590, the right edge.
    xStep_ = 540.0 / static_cast<int16_t>(months_ - 1);
    yScale_ = Scale();
    double xPrev = kFrameLeft;
    double yTPrev = kFrameBottom;
    double yOPrev = kFrameBottom;
    for (int b = 2; b <= months_; ++b) {
      const double x = X(b);
      const double yT = TraditionalY(b);
      const double yO = OptionalY(b);
      canvas_.DrawLine(xPrev, yTPrev, x, yT, SolidStyle);
      if (!monthlyPlaced_ && yT < kMonthlyLabelBelow) {
        // At x = 320, yT = 104 this gives row 14, the row of the line itself, and column 44, three
        // to the right of the point's own column 41.
        text_.MoveTo(IntFloor(yT / 8 + 1), IntFloor(x / 8 + 4));
        text_.Item("Monthly", true);
        monthlyPlaced_ = true;
      }
      if (Row(b).OptionalBalance > 0) {
        // Three pixels thick.
        for (const int d : {0, -1, 1}) canvas_.DrawLine(xPrev, yOPrev + d, x, yO + d, SolidStyle);
        if (!optionalPlaced_ && yO < kOptionalLabelBelow) {
          text_.MoveTo(IntFloor(yO / 8), IntFloor(x / 8 - 5));
          text_.Item("Optional", true);
          optionalPlaced_ = true;
        }
      }
      // The thick line stops before the payoff month, and the marker takes over there.
      // PayoffMarker also writes the heading and the first and last dates, so they appear only
      // when such a month is found.
      if (!markerDrawn_ && Row(b).OptionalBalance <= 0) {
        PayoffMarker(b);
        markerDrawn_ = true;
      }
      xPrev = x;
      yTPrev = yT;
      yOPrev = yO;
    }
  }

 private:
  const ScheduleRow& Row(int month) const { return loan_.schedule(month); }
  double Scale() const { return 180 / Row(1).TraditionalBalance; }
  double X(int b) const { return (b - 1) * xStep_ + kFrameLeft; }
  // Month 1 sits on the bottom edge. With 100,000 owed after month 1 and 40,000 after month b, the
  // line is 60,000 * 0.0018 = 108 pixels up, at 82.
  double TraditionalY(int b) const {
    return kFrameBottom - (Row(1).TraditionalBalance - Row(b).TraditionalBalance) * yScale_;
  }
  double OptionalY(int b) const {
    return kFrameBottom - (Row(1).OptionalBalance - Row(b).OptionalBalance) * yScale_;
  }

  void WriteDate(int month) {
    const PaymentDate& date = loan_.paymentDates(month);
    text_.Pictured(Picture("##/", date.Month));
    text_.Pictured(Picture("####", date.Year));
  }

  // The label texts are written after the dotted lines and before the lines of
  // later months, which may cross them.
  void PayoffMarker(int b) {
    const double x = X(b);
    const double yT = TraditionalY(b);
    const PaymentDate& payoff = loan_.paymentDates(b);
    const double outstanding = loan_.terms.outstandingBalance;
    // Counted from the balance in the loan's terms, while the plotted height counts from the
    // balance of month 1, so the amount printed can differ from the height beside it.
    const double equity = outstanding - Row(b).TraditionalBalance;

    canvas_.DrawLine(x, kFrameTop, x, yT, DottedStyle);
    canvas_.DrawLine(x, yT, kFrameLeft, yT, DottedStyle);
    // Two columns are taken off to centre the seven-character date: x = 320 lies in column 41, and
    // the date covers columns 38 to 44.
    text_.MoveTo(25, IntFloor(80 * x / 640) - 2);
    WriteDate(b);
    text_.MoveTo(IntFloor(25 * yT / 200) + 1, 1);
    text_.Pictured(Picture("$$###,###", equity));
    text_.MoveTo(2, 1);
    text_.Pictured(Picture("$$###,###", outstanding));
    text_.MoveTo(24, 1);
    text_.Pictured(Picture("$$#", int16_t{0}));
    text_.MoveTo(1, 35);
    text_.Item("Home Equity", true);
    text_.MoveTo(3, 11);
    text_.Item("During ");
    text_.Item(MonthName(payoff.Month));
    text_.Item(", ");
    text_.Free(payoff.Year);
    text_.Item(" you could", true);
    text_.MoveTo(4, 11);
    text_.Item("own your home free and clear", true);
    text_.MoveTo(5, 11);
    text_.Item("with the Optional payment method.", true);
    text_.MoveTo(6, 11);
    text_.Item("Using traditional monthly payments,");
    text_.MoveTo(7, 11);
    text_.Item("your equity will then be ");
    text_.Pictured(Picture("$$###,###", equity));
    text_.Item(".");
    text_.MoveTo(25, 4);
    WriteDate(1);
    text_.MoveTo(25, 70);
    WriteDate(months_);
    text_.MoveTo(1, 1);
  }

  // months_ is initialised from loan_, so loan_ has to stay declared before it.
  const LoanPlan& loan_;
  GraphicsCanvas canvas_;
  GraphText text_;
  const int months_;
  double xStep_ = 0;
  double yScale_ = 0;
  bool monthlyPlaced_ = false;
  bool optionalPlaced_ = false;
  bool markerDrawn_ = false;
};

}  // namespace

void HomeEquityGraph(TextConsole& console, const LoanPlan& loan, GraphKeeper* keeper) {
  HomeEquityDrawing drawing(console, loan);
  console.ClearScreen();
  console.EnterGraphicsMode();
  drawing.DrawFrame();
  if (const std::optional<std::string_view> reason = drawing.NothingToDraw()) {
    drawing.ExplainNothingToDraw(*reason);
  } else {
    drawing.DrawMonths();
  }
  KeepShownGraph(console, keeper, "home-equity");
  const TextConsole::HelpScope help(console, kGraphHelp);
  console.WaitForKey();
  console.LeaveGraphicsMode();
}

}  // namespace prepay
