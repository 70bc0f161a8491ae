#include <algorithm>
#include <cmath>
#include <string>

#include "client_edition/client_edition_layout.h"

namespace prepay::edition {
namespace {

constexpr double kDash[] = {6, 3.5};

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
  const double raw = span / wanted;
  const double power = std::pow(10, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (m * power >= raw)
      return m * power;
  }
  return 10 * power;
}

std::string Money(double amount) {
  std::string text = Dollars(amount);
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

struct Point {
  double x, y;
};

// How far a point may lie off the straight line drawn in its place: a
// hundredth of a point, far below what a printer or a screen can show.
constexpr double kCurveTolerance = 0.01;

// Whether every point strictly between `from` and `to` lies within the
// tolerance of the straight line between them.
bool Straight(const std::vector<Point>& points, std::size_t from, std::size_t to) {
  const double dx = points[to].x - points[from].x;
  const double dy = points[to].y - points[from].y;
  const double length = std::hypot(dx, dy);
  for (std::size_t i = from + 1; i < to; ++i) {
    const double ox = points[i].x - points[from].x;
    const double oy = points[i].y - points[from].y;
    // Off the line, and not beyond either end.
    const double along = ox * dx + oy * dy;
    if (length == 0 || along < 0 || along > length * length ||
        std::abs(ox * dy - oy * dx) > kCurveTolerance * length)
      return false;
  }
  return true;
}

// A curve through the points as one path, each run of points on a straight
// line drawn as one line: the PDF surface pays for every point it is given,
// and a balance falls along straight stretches for years.
void StrokeCurve(cairo_t* cr, const std::vector<Point>& points) {
  if (points.empty())
    return;
  cairo_move_to(cr, points[0].x, points[0].y);
  for (std::size_t from = 0, to = 1; to < points.size(); ++to) {
    if (to + 1 < points.size() && Straight(points, from, to + 1))
      continue;
    cairo_line_to(cr, points[to].x, points[to].y);
    from = to;
  }
  cairo_stroke(cr);
}

// The plot's box in the chart's and the scales of its two axes.
struct Plot {
  double left, right, top, bottom;
  double ceiling;
  std::size_t months;  // points along the date axis, month 0 included
  double x(double month) const {
    return left + month / static_cast<double>(months - 1) * (right - left);
  }
  double y(double value) const { return bottom - value / ceiling * (bottom - top); }
};

// The chart's title, its money grid up to `highest` and its date axis from
// the first payment; `below` is the room left under the dates.
Plot DrawFrame(Typesetter& set, const ClientEditionFigures& f, const std::string& name,
               double highest, std::size_t months, double left, double top, double width,
               double height, double below) {
  cairo_t* cr = set.cr();
  const TextStyle title = [] {
    TextStyle t{11.5, true};
    t.red = kAccent[0];
    t.green = kAccent[1];
    t.blue = kAccent[2];
    return t;
  }();
  set.Show(name, title, left, top, width);

  if (highest <= 0)
    highest = 1;
  const double step = NiceStep(highest, 5);
  const double ceiling = std::ceil(highest / step) * step;
  const TextStyle label = Small(7.5, kAxisGrey);
  const double labelWidth = set.Advance(Money(ceiling), label) + 6;
  const Plot plot{left + labelWidth, left + width, top + 40, top + height - below, ceiling, months};

  // Grid and money axis.
  for (double v = 0; v <= ceiling + step / 2; v += step) {
    HorizontalRule(cr, plot.left, plot.right, plot.y(v), v == 0 ? 0.8 : 0.35,
                   v == 0 ? kAxisGrey : kRule);
    set.Line(Money(v), label, plot.left - 5, plot.y(v) + 2.6, Align::Right);
  }
  // Date axis: a tick at each January, a label every few years.
  const int firstYear = f.months.front().date.Year;
  const int lastYear = f.months.back().date.Year;
  const int every = lastYear - firstYear > 24 ? 5 : lastYear - firstYear > 10 ? 2 : 1;
  for (std::size_t i = 0; i < f.months.size(); ++i) {
    const CalendarMonth& d = f.months[i].date;
    if (d.Month != 1)
      continue;
    const double at = plot.x(static_cast<double>(i + 1));
    const bool labelled = d.Year % every == 0;
    cairo_move_to(cr, at, plot.bottom);
    cairo_line_to(cr, at, plot.bottom + (labelled ? 4 : 2));
    if (labelled && at > plot.left + 10 && at < plot.right - 10)
      set.Line(std::to_string(d.Year), label, at, plot.bottom + 13, Align::Centre);
  }
  SetColour(cr, kAxisGrey);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  set.Line(ShortMonth(f.firstPayment), label, plot.left, plot.bottom + 24, Align::Left);
  set.Line("Payment date", Small(7.5, kAxisGrey), (plot.left + plot.right) / 2, plot.bottom + 24,
           Align::Centre);
  return plot;
}

}  // namespace

void DrawChart(Typesetter& set, const ClientEditionFigures& f, ChartFigure figure, double left,
               double top, double width, double height) {
  cairo_t* cr = set.cr();
  const Series s = SeriesOf(f, figure);
  const std::size_t months = s.traditional.size();
  if (months < 2)
    return;
  const char* titles[] = {"Balance owed on both plans", "Home equity", "Interest paid, cumulative"};
  double highest = 0;
  for (std::size_t i = 0; i < months; ++i)
    highest = std::max({highest, s.traditional[i], s.optional[i]});
  const Plot plot = DrawFrame(set, f, titles[static_cast<int>(figure)], highest, months, left, top,
                              width, height, 30);
  const auto x = [&plot](double month) { return plot.x(month); };
  const auto curve = [&plot](const std::vector<double>& values, std::size_t count) {
    std::vector<Point> points;
    for (std::size_t i = 0; i < count; ++i)
      points.push_back({plot.x(static_cast<double>(i)), plot.y(values[i])});
    return points;
  };

  // The payoff of the optional plan.
  if (f.optionalPayoff && f.optionalPayments > 0 &&
      static_cast<std::size_t>(f.optionalPayments) < months - 1) {
    const double at = x(f.optionalPayments);
    SetColour(cr, kAxisGrey);
    cairo_set_line_width(cr, 0.6);
    const double dots[] = {1.5, 2};
    cairo_set_dash(cr, dots, 2, 0);
    cairo_move_to(cr, at, plot.bottom);
    cairo_line_to(cr, at, plot.top);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    const std::string text = "Optional plan paid off " + ShortMonth(*f.optionalPayoff);
    const bool fitsRight = at + 4 + set.Advance(text, Small(7.5)) < plot.right;
    set.Line(text, Small(7.5), fitsRight ? at + 4 : at - 4, plot.top + 8,
             fitsRight ? Align::Left : Align::Right);
  }

  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 1.8);
  SetColour(cr, kTraditional);
  StrokeCurve(cr, curve(s.traditional, months));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_width(cr, 2.2);
  cairo_set_dash(cr, kDash, 2, 0);
  SetColour(cr, kOptional);
  // The optional balance ends where that plan does, not along the axis.
  std::size_t optionalCount = months;
  if (f.optionalPayments > 0 && figure == ChartFigure::Balance)
    optionalCount = std::min(months, static_cast<std::size_t>(f.optionalPayments) + 1);
  StrokeCurve(cr, curve(s.optional, optionalCount));
  cairo_restore(cr);

  // Legend, above the plot at its right.
  const TextStyle legend = Small(8);
  const std::string names[] = {"Traditional plan", "Optional plan"};
  double lx = plot.right;
  const double ly = top + 27;
  for (int i = 1; i >= 0; --i) {
    const double textWidth = set.Advance(names[i], legend);
    lx -= textWidth;
    set.Line(names[i], legend, lx, ly + 3, Align::Left);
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

namespace {

// A line of each way to pay: colours of different lightness and dashes of
// their own, so that they stay apart in greyscale.
struct LineStyle {
  double rgb[3];
  double width;
  std::vector<double> dashes;  // empty: solid
};

const LineStyle kStrategyLines[] = {
    {{0.10, 0.22, 0.45}, 2.2, {}},
    {{0.55, 0.56, 0.58}, 1.4, {}},
    {{0.91, 0.55, 0.12}, 1.8, {6, 3}},
    {{0.18, 0.58, 0.32}, 1.8, {1.2, 2.4}},
    {{0.58, 0.24, 0.55}, 1.6, {7, 2.5, 1.5, 2.5}},
    {{0.80, 0.18, 0.14}, 1.6, {11, 3}},
    {{0.12, 0.55, 0.66}, 1.6, {4, 2, 1.2, 2, 1.2, 2}},
};

void UseLine(cairo_t* cr, const LineStyle& line) {
  cairo_set_source_rgb(cr, line.rgb[0], line.rgb[1], line.rgb[2]);
  cairo_set_line_width(cr, line.width);
  cairo_set_dash(cr, line.dashes.data(), static_cast<int>(line.dashes.size()), 0);
  cairo_set_line_cap(cr, line.dashes.size() == 2 && line.dashes[0] < 2 ? CAIRO_LINE_CAP_ROUND
                                                                       : CAIRO_LINE_CAP_BUTT);
}

constexpr std::size_t kLegendColumns = 3;
constexpr double kLegendSample = 24;  // the length of line beside a name
constexpr double kLegendRow = 13;

}  // namespace

void DrawStrategyChart(Typesetter& set, const ClientEditionFigures& f, double left, double top,
                       double width, double height) {
  std::vector<std::size_t> drawn;
  for (std::size_t i = 0; i < f.strategies.size(); ++i) {
    if (f.strategies[i].reachable && !f.strategies[i].balances.empty())
      drawn.push_back(i);
  }
  const std::size_t months = f.months.size() + 1;
  if (drawn.empty() || months < 2)
    return;
  // As many legend columns as the longest name leaves room for.
  const TextStyle legend = Small(8);
  double widest = 0;
  for (const std::size_t i : drawn)
    widest = std::max(widest, set.Advance(f.strategies[i].name, legend));
  const double entry = kLegendSample + 6 + widest + 14;
  // The money labels take at most 50 points of the width; the last column
  // needs no gap after it.
  const std::size_t columns = std::clamp<std::size_t>(
      static_cast<std::size_t>((width - 50 + 14) / entry), 1, kLegendColumns);
  const auto rows = static_cast<double>((drawn.size() + columns - 1) / columns);
  const double legendTop = top + height - rows * kLegendRow;
  const Plot plot = DrawFrame(set, f, "Balance owed, each way to pay", f.outstandingBalance, months,
                              left, top, width, height, 36 + rows * kLegendRow);
  cairo_t* cr = set.cr();
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Your own plan last, on top of the others.
  for (auto at = drawn.rbegin(); at != drawn.rend(); ++at) {
    const StrategyFigures& s = f.strategies[*at];
    UseLine(cr, kStrategyLines[*at % std::size(kStrategyLines)]);
    std::vector<Point> points{{plot.x(0), plot.y(f.outstandingBalance)}};
    for (std::size_t m = 0; m < s.balances.size() && m + 1 < months; ++m)
      points.push_back({plot.x(static_cast<double>(m + 1)), plot.y(s.balances[m])});
    StrokeCurve(cr, points);
  }
  cairo_restore(cr);

  // The legend under the dates, in columns.
  const double columnWidth = (plot.right - plot.left) / static_cast<double>(columns);
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    const double x = plot.left + static_cast<double>(k % columns) * columnWidth;
    const double y = legendTop + static_cast<double>(k / columns) * kLegendRow + 6;
    cairo_save(cr);
    UseLine(cr, kStrategyLines[drawn[k] % std::size(kStrategyLines)]);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + kLegendSample, y);
    cairo_stroke(cr);
    cairo_restore(cr);
    set.Line(f.strategies[drawn[k]].name, legend, x + kLegendSample + 6, y + 3, Align::Left);
  }
}

std::vector<EditionPage> ChartPages(const ClientEditionFigures& f, const PageGeometry& page) {
  return {{[&f, page](Typesetter& set) {
             const double y = PageTitle(set, page, "Your plans in pictures",
                                        "Both plans month by month, from the schedule.");
             const double height = (page.bodyBottom - y - 24) / 2;
             DrawChart(set, f, ChartFigure::HomeEquity, page.margin, y, page.textWidth(), height);
             DrawChart(set, f, ChartFigure::CumulativeInterest, page.margin, y + height + 24,
                       page.textWidth(), height);
           },
           "Charts"}};
}

}  // namespace prepay::edition
