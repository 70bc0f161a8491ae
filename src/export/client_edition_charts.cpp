/*
 * Draws line charts comparing the traditional and the optional plan month by month, and supplies
 * the page that holds two of them. DrawChart turns the schedule into two equally long series,
 * picks a round money scale that covers both, and maps month and value to page positions with two
 * small functions. Grid, dates, payoff marker, curves and legend all rely on that mapping. Cairo's
 * dash, width and colour persist between calls, so each step sets or restores what it needs.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "export/client_edition_layout.h"

namespace prepay::edition {
namespace {

// 6 points drawn, 3.5 left open. The curve and its legend sample share it so that they match.
constexpr double kDash[] = {6, 3.5};

// Index i is the position after payment i, and index 0 is the start. Both vectors have the same
// length, one more than the number of schedule months.
struct Series {
  std::vector<double> traditional;
  std::vector<double> optional;
};

Series SeriesOf(const ClientEditionFigures& f, ChartFigure figure) {
  Series s;
  // Month 0 is the starting point, before the first payment.
  const double start = f.outstandingBalance;
  s.traditional.push_back(figure == ChartFigure::Balance ? start : 0);
  s.optional.push_back(s.traditional.front());
  for (const ScheduleMonth& m : f.months) {
    switch (figure) {
      case ChartFigure::Balance:
        s.traditional.push_back(m.traditionalBalance);
        s.optional.push_back(m.optionalBalance);
        break;
      case ChartFigure::HomeEquity:
        // Equity here is the principal repaid since the start, not the home's value less the debt:
        // from 100,000 down to 99,800 gives 200.
        s.traditional.push_back(start - m.traditionalBalance);
        s.optional.push_back(start - m.optionalBalance);
        break;
      case ChartFigure::CumulativeInterest:
        s.traditional.push_back(m.traditionalInterestSoFar);
        s.optional.push_back(m.optionalInterestSoFar);
        break;
    }
  }
  return s;
}

// A round step for about `wanted` divisions of `span`: 1, 2, 2.5 or 5 times a
// power of ten.
double NiceStep(double span, int wanted) {
  // For a span of 230,000 and 5 divisions, raw is 46,000 and power 10,000; 2.5 gives 25,000, too
  // small, so 5 gives 50,000. The span must be above zero for the logarithm.
  const double raw = span / wanted;
  const double power = std::pow(10, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (m * power >= raw)
      return m * power;
  }
  // Reached only if rounding leaves even 10 times the power just under raw.
  return 10 * power;
}

std::string Money(double amount) {
  std::string text = Dollars(amount);
  // Dollars ends in a point and two digits, so cutting three characters turns "$50,000.00" into
  // "$50,000".
  return text.substr(0, text.size() - 3);  // whole dollars on an axis
}

TextStyle Small(double size, const double (&rgb)[3] = kInk) {
  TextStyle style{size};
  style.red = rgb[0];
  style.green = rgb[1];
  style.blue = rgb[2];
  return style;
}

constexpr double kAxisGrey[] = {0.40, 0.42, 0.46};

// Joins the first `count` values, which must be at least 1 and no more than the vector holds.
void Stroke(cairo_t* cr, const std::vector<double>& values, std::size_t count,
            const std::function<double(double)>& x, const std::function<double(double)>& y) {
  cairo_move_to(cr, x(0), y(values[0]));
  for (std::size_t i = 1; i < count; ++i)
    cairo_line_to(cr, x(static_cast<double>(i)), y(values[i]));
  cairo_stroke(cr);
}

}  // namespace

void DrawChart(Typesetter& set, const ClientEditionFigures& f, ChartFigure figure, double left,
               double top, double width, double height) {
  cairo_t* cr = set.cr();
  const Series s = SeriesOf(f, figure);
  const std::size_t months = s.traditional.size();
  // One point means the schedule has no months. Leaving here protects the division by months - 1
  // and the front() and back() calls below.
  if (months < 2)
    return;
  // Indexed by the numeric value of ChartFigure, so the order must follow that enum.
  const char* titles[] = {"Balance owed on both plans", "Home equity", "Interest paid, cumulative"};
  const TextStyle title = [] {
    TextStyle t{11.5, true};
    t.red = kAccent[0];
    t.green = kAccent[1];
    t.blue = kAccent[2];
    return t;
  }();
  set.Show(titles[static_cast<int>(figure)], title, left, top, width);

  double highest = 0;
  for (std::size_t i = 0; i < months; ++i)
    highest = std::max({highest, s.traditional[i], s.optional[i]});
  // With nothing above zero the scale still needs a positive height, for the logarithm in NiceStep
  // and the division in y.
  if (highest <= 0)
    highest = 1;
  const double step = NiceStep(highest, 5);
  // The scale ends on a whole step: 230,000 with steps of 50,000 is 4.6 steps, rounded up to 5, so
  // the top is 250,000.
  const double ceiling = std::ceil(highest / step) * step;
  const TextStyle label = Small(7.5, kAxisGrey);
  // The top label's width sets the space left of the plot.
  const double labelWidth = set.Advance(Money(ceiling), label) + 6;

  const double plotLeft = left + labelWidth;
  const double plotRight = left + width;
  const double plotTop = top + 40;
  const double plotBottom = top + height - 30;
  // Month 0 falls on the left edge and the last month on the right edge.
  const auto x = [&](double month) {
    return plotLeft + month / static_cast<double>(months - 1) * (plotRight - plotLeft);
  };
  // Cairo's y grows downwards, so larger values are subtracted from the bottom edge.
  const auto y = [&](double value) {
    return plotBottom - value / ceiling * (plotBottom - plotTop);
  };

  // Grid and money axis.
  for (double v = 0; v <= ceiling + step / 2; v += step) {
    // The loop runs half a step past the ceiling because repeated addition may drift slightly
    // above it and would otherwise lose the top line. The zero line is heavier, as it is the axis.
    HorizontalRule(cr, plotLeft, plotRight, y(v), v == 0 ? 0.8 : 0.35, v == 0 ? kAxisGrey : kRule);
    set.Line(Money(v), label, plotLeft - 5, y(v) + 2.6, Align::Right);
  }
  // Date axis: a tick at each January, a label every few years.
  const int firstYear = f.months.front().date.year;
  const int lastYear = f.months.back().date.year;
  // A schedule from 2024 to 2054 spans 30 years and is labelled every 5, at 2025, 2030 and so on;
  // spans of 11 to 24 years are labelled every 2.
  const int every = lastYear - firstYear > 24 ? 5 : lastYear - firstYear > 10 ? 2 : 1;
  for (std::size_t i = 0; i < f.months.size(); ++i) {
    const CalendarMonth& d = f.months[i].date;
    if (d.month != 1)
      continue;
    // months[0] is the first payment, which is point 1 on the axis, hence the added 1.
    const double at = x(static_cast<double>(i + 1));
    const bool labelled = d.year % every == 0;
    cairo_move_to(cr, at, plotBottom);
    cairo_line_to(cr, at, plotBottom + (labelled ? 4 : 2));
    // Labels within 10 points of either end are left out, but their ticks stay.
    if (labelled && at > plotLeft + 10 && at < plotRight - 10)
      set.Line(std::to_string(d.year), label, at, plotBottom + 13, Align::Centre);
  }
  SetColour(cr, kAxisGrey);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  set.Line(ShortMonth(f.firstPayment), label, plotLeft, plotBottom + 24, Align::Left);
  set.Line("Payment date", Small(7.5, kAxisGrey), (plotLeft + plotRight) / 2, plotBottom + 24,
           Align::Centre);

  // The payoff of the optional plan.
  if (f.optionalPayoff && f.optionalPayments > 0 &&
      static_cast<std::size_t>(f.optionalPayments) < months - 1) {
    // Drawn only when the optional plan ends before the chart's last month. Payment n is point n,
    // so the count serves directly as the position.
    const double at = x(f.optionalPayments);
    SetColour(cr, kAxisGrey);
    cairo_set_line_width(cr, 0.6);
    const double dots[] = {1.5, 2};
    cairo_set_dash(cr, dots, 2, 0);
    cairo_move_to(cr, at, plotBottom);
    cairo_line_to(cr, at, plotTop);
    cairo_stroke(cr);
    // Back to solid, or the strokes that follow would be dotted as well.
    cairo_set_dash(cr, nullptr, 0, 0);
    const std::string text = "Optional plan paid off " + ShortMonth(*f.optionalPayoff);
    // The caption goes right of the marker unless it would cross the plot's edge; then it ends
    // just left of it.
    const bool fitsRight = at + 4 + set.Advance(text, Small(7.5)) < plotRight;
    set.Line(text, Small(7.5), fitsRight ? at + 4 : at - 4, plotTop + 8,
             fitsRight ? Align::Left : Align::Right);
  }

  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 1.8);
  SetColour(cr, kTraditional);
  Stroke(cr, s.traditional, months, x, y);
  // Round caps would lengthen each dash by half the line width at both ends, taking 2.2 of the 3.5
  // gap.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_width(cr, 2.2);
  cairo_set_dash(cr, kDash, 2, 0);
  SetColour(cr, kOptional);
  // The optional balance ends where that plan does, not along the axis.
  std::size_t optionalCount = months;
  // After 200 payments the balance curve has 201 points, the start included. The other figures
  // keep their level beyond the payoff, so they run the full width.
  if (f.optionalPayments > 0 && figure == ChartFigure::Balance)
    optionalCount = std::min(months, static_cast<std::size_t>(f.optionalPayments) + 1);
  Stroke(cr, s.optional, optionalCount, x, y);
  cairo_restore(cr);

  // Legend, above the plot at its right.
  const TextStyle legend = Small(8);
  const std::string names[] = {"Traditional plan", "Optional plan"};
  // The legend is laid out from the right edge leftwards, which is why the second name comes
  // first.
  double lx = plotRight;
  const double ly = top + 27;
  for (int i = 1; i >= 0; --i) {
    const double textWidth = set.Advance(names[i], legend);
    lx -= textWidth;
    set.Line(names[i], legend, lx, ly + 3, Align::Left);
    // Room for the 21 point line sample and a gap of 5 before the name.
    lx -= 26;
    cairo_save(cr);
    cairo_set_line_width(cr, i == 0 ? 1.8 : 2.2);
    if (i == 1)
      cairo_set_dash(cr, kDash, 2, 0);
    SetColour(cr, i == 0 ? kTraditional : kOptional);
    cairo_move_to(cr, lx, ly);
    cairo_line_to(cr, lx + 21, ly);
    cairo_stroke(cr);
    cairo_restore(cr);
    lx -= 16;
  }
}

std::vector<EditionPage> ChartPages(const ClientEditionFigures& f, const PageGeometry& page) {
  // The page is drawn later, and the lambda holds the figures by reference, so they must outlive
  // the returned pages.
  return {{[&f, page](Typesetter& set) {
             const double y = PageTitle(set, page, "Your plans in pictures",
                                        "Both plans month by month, from the schedule.");
             // With the title ending at 120 and the body at 720, each chart gets (720 - 120 - 24)
             // / 2 = 288, and the second starts at 432.
             const double height = (page.bodyBottom - y - 24) / 2;
             DrawChart(set, f, ChartFigure::HomeEquity, page.margin, y, page.textWidth(), height);
             DrawChart(set, f, ChartFigure::CumulativeInterest, page.margin, y + height + 24,
                       page.textWidth(), height);
           },
           "Charts"}};
}

}  // namespace prepay::edition
