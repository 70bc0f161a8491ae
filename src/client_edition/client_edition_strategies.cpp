/*
 * Builds the page that compares ways of paying a mortgage off early: a table with one row for each
 * strategy, a note on how to read it, and a chart underneath. RowsOf turns the figures into cell
 * texts, whose order must match the columns listed in DrawStrategies. Each part starts where the
 * one above ended, so the chart takes what room is left. The page callback refers to the caller's
 * figures, which must outlive it.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "client_edition/client_edition_layout.h"

namespace prepay::edition {
namespace {

// Stands in a cell where there is no figure, so that it does not look forgotten.
constexpr const char* kNone = "\u2013";

// "6 yr 8 mo", or a dash when it is not earlier at all.
std::string Earlier(int years, int months) {
  if (years == 0 && months == 0)
    return kNone;
  std::string text;
  if (years != 0)
    text = std::to_string(years) + " yr";
  // The space goes in only after a years part: 0 and 8 give "8 mo".
  if (months != 0)
    text += (text.empty() ? "" : " ") + std::to_string(months) + " mo";
  return text;
}

// A level extra is whole dollars: "1,250".
std::string WholeDollars(double amount) {
  // Relies on Amount ending in a point and two decimals: "1,250.00" loses three characters. Cents
  // would be cut, not rounded.
  const std::string text = Amount(amount);
  return text.substr(0, text.size() - 3);
}

// Gives the bare number, such as "6.25"; the note under the table says it is in percent a year.
std::string RateCell(const std::optional<double>& rate) {
  if (!rate)
    return kNone;
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.2f", *rate);
  return text.data();
}

std::vector<TableRow> RowsOf(const ClientEditionFigures& f) {
  std::vector<TableRow> rows;
  for (const StrategyFigures& s : f.strategies) {
    // The client's own plan first, tinted.
    const bool own = rows.empty();
    if (!s.reachable) {
      // The words go in the fourth cell, the payoff month's column; the blanks keep all eight
      // cells in place.
      rows.push_back({{s.name, "", "", "not reachable", "", "", "", ""}});
      continue;
    }
    rows.push_back(
        {{s.name, s.levelExtra ? WholeDollars(*s.levelExtra) : kNone, Amount(s.totalExtra),
          ShortMonth(s.payoff), Earlier(s.earlier.years, s.earlier.months), Amount(s.interestSaved),
          Amount(s.presentValue), RateCell(s.equivalentRateOfReturn)},
         TableRow::Kind::Plain,
         own});
  }
  return rows;
}

// The comparison's cells are smaller than the schedules': eight columns and
// the names in words share the width.
constexpr double kCellSize = 7.6;

void DrawStrategies(Typesetter& set, const ClientEditionFigures& f, const PageGeometry& page) {
  const double top = PageTitle(set, page, "Ways to pay off early",
                               "Each row is another way of paying extra principal, worked out on "
                               "your own loan: what it adds, when it makes you mortgage-free and "
                               "what it saves against paying no extra at all.");
  // Shares in points of the widest cells: the names in words, the amounts of
  // a loan of a million and more.
  const std::vector<Column> columns = {
      {"", "Way to pay", 132, Align::Left}, {"", "Extra each month", 40},
      {"", "Total extra paid", 61},         {"Mortgage-free", "In", 47},
      {"Mortgage-free", "Earlier by", 56},  {"", "Interest saved", 61},
      {"", "Value of freed payments", 61},  {"", "Rate of return", 38}};
  // The shares add up to 496 and are scaled to the text width, so widening one column narrows the
  // others.
  double y = DrawTable(set, page, columns, RowsOf(f), top, kCellSize);
  TextStyle note{8.5};
  note.red = note.green = note.blue = 0.35;
  y += 8;
  y += set.Show(
      "Amounts in dollars. A goal shows the least whole-dollar extra each month that "
      "meets it. Lump sums you have planned stay in every way but \u201CNo extra "
      "payments\u201D. Freed payments are valued at " +
          Percent(f.investmentRate) +
          " a year. The rate of return, in percent a year, counts the freed payments and "
          "the added equity together; each dollar prepaid earns exactly the mortgage's own "
          "rate.",
      note, page.margin, y, page.textWidth());
  const double chartTop = y + 26;
  // At most 320 high, less when the table and note leave less above the end of the body.
  const double height = std::min(320.0, page.bodyBottom - chartTop);
  DrawStrategyChart(set, f, page.margin, chartTop, page.textWidth(), height);
}

}  // namespace

std::vector<EditionPage> StrategyPages(const ClientEditionFigures& f, const PageGeometry& page) {
  // Without strategies there is no page at all, rather than a table of headings alone.
  if (f.strategies.empty())
    return {};
  return {{[&f, page](Typesetter& set) { DrawStrategies(set, f, page); }, "Ways to pay off early"}};
}

}  // namespace prepay::edition
