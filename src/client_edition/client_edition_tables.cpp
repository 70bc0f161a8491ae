/*
 * Sets the tables of the plan: balances by year, the month-by-month comparison and the
 * amortization schedules. The page functions fill a Table with columns and cell texts and hand it
 * to TablePages, which divides the rows over pages and returns a drawing callback for each.
 * DrawTable draws a single table on a page the caller is already setting. Rows are divided before
 * anything is drawn, from calculated heights, so the spacing in DrawHeadings and the allowance in
 * HeadingsHeight have to be changed together.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>

#include "client_edition/client_edition_layout.h"

namespace prepay::edition {
namespace {

// The default type size, and the size at which DrawRow's baseline offset was fixed.
constexpr double kCellSize = 8.4;
constexpr double kCellPadding = 5;
constexpr double kHeadingGrey[] = {0.30, 0.32, 0.36};
constexpr double kMarkTint[] = {0.99, 0.93, 0.84};

// Column shares are relative, and a row's cells match the columns by position.
struct Table {
  std::string title;
  std::string subtitle;
  std::string bookmark;
  std::vector<Column> columns;
  std::vector<TableRow> rows;
  std::string closing;      // set under the last row
  double size = kCellSize;  // of the type in the cells
  // Follows the type size: 8.4 gives rows of 12.6, and 7.6 gives 11.4.
  double rowHeight() const { return 1.5 * size; }
};

// Takes the size from the table, so headings and cells shrink together.
TextStyle Cell(const Table& table, bool bold = false, const double (&rgb)[3] = kInk) {
  TextStyle style{table.size, bold};
  style.red = rgb[0];
  style.green = rgb[1];
  style.blue = rgb[2];
  return style;
}

// The left edge of each column and the right edge of the last.
std::vector<double> Edges(const Table& table, const PageGeometry& page) {
  // There is one edge more than there are columns, so column i lies between edges i and i + 1.
  // Shares 1, 1 and 2 over a width of 400 from a margin of 50 give 50, 150, 250 and 450.
  double total = 0;
  for (const Column& c : table.columns) total += c.share;
  std::vector<double> edges{page.margin};
  for (const Column& c : table.columns)
    edges.push_back(edges.back() + c.share / total * page.textWidth());
  return edges;
}

void CellText(Typesetter& set, const std::string& text, const TextStyle& style, const Column& c,
              double left, double right, double baseline) {
  if (text.empty())
    return;
  // The point the text is anchored to depends on the alignment: its left end, its right end or its
  // middle, with the padding kept from the edge.
  const double x = c.align == Align::Left    ? left + kCellPadding
                   : c.align == Align::Right ? right - kCellPadding
                                             : (left + right) / 2;
  set.Line(text, style, x, baseline, c.align);
}

// The group headings and the column headings; returns the y below them.
double DrawHeadings(Typesetter& set, const Table& table, const std::vector<double>& edges,
                    double y) {
  cairo_t* cr = set.cr();
  // Without any group the row of group headings is left out and takes no height.
  const bool groups = std::any_of(table.columns.begin(), table.columns.end(),
                                  [](const Column& c) { return !c.group.empty(); });
  if (groups) {
    // Each pass takes a run of neighbouring columns with the same group, so "Balance owed" on two
    // columns side by side is set once, centred over both. A run with an empty group is passed
    // over.
    for (std::size_t i = 0; i < table.columns.size();) {
      std::size_t end = i + 1;
      while (end < table.columns.size() && table.columns[end].group == table.columns[i].group)
        ++end;
      if (!table.columns[i].group.empty()) {
        const double left = edges[i] + kCellPadding;
        const double right = edges[end] - kCellPadding;
        set.Line(table.columns[i].group, Cell(table, true, kAccent), (left + right) / 2, y + 9,
                 Align::Centre);
        HorizontalRule(cr, left, right, y + 13, 0.6, kAccent);
      }
      i = end;
    }
    // The same 16 is allowed for in HeadingsHeight.
    y += 16;
  }
  // The tallest heading has to be known before the first is shown, hence two loops.
  double tallest = 0;
  const TextStyle style = Cell(table, true, kHeadingGrey);
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const double width = edges[i + 1] - edges[i] - 2 * kCellPadding;
    tallest = std::max(tallest,
                       set.Measure(table.columns[i].heading, style, width, table.columns[i].align));
  }
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const Column& c = table.columns[i];
    const double width = edges[i + 1] - edges[i] - 2 * kCellPadding;
    const double height = set.Measure(c.heading, style, width, c.align);
    // Lines the headings up at the bottom: if the tallest is 22 high, one of 11 starts 11 lower.
    set.Show(c.heading, style, edges[i] + kCellPadding, y + 3 + tallest - height, width, c.align);
  }
  y += tallest + 7;
  HorizontalRule(cr, edges.front(), edges.back(), y, 0.9, kInk);
  // In all the headings take the tallest plus 9, here 7 and 2, besides the groups' 16.
  return y + 2;
}

// Allows for column headings of two lines without measuring them: at size 8.4 that is 22.68 + 9 =
// 31.68, or 47.68 with groups. A heading that wraps to a third line would take more than the page
// count allows for.
double HeadingsHeight(const Table& table) {
  const bool groups = std::any_of(table.columns.begin(), table.columns.end(),
                                  [](const Column& c) { return !c.group.empty(); });
  return (groups ? 16 : 0) + 2 * 1.35 * table.size + 9;
}

// The tints behind the rows, one path a colour: every fill costs the PDF
// surface a pass of its own.
void DrawTints(cairo_t* cr, const Table& table, const std::vector<double>& edges, std::size_t first,
               std::size_t last, double top) {
  // The plain shade first, then the marked rows' tint, each collected into one path and filled
  // once.
  for (const bool marked : {false, true}) {
    bool any = false;
    for (std::size_t i = first; i < last; ++i) {
      const TableRow& row = table.rows[i];
      // Shading counts from the page's first row, so each page starts with an unshaded one: from
      // row 10 on, rows 11 and 13 are shaded. Marked rows are left out of that pass and so never
      // get both colours.
      if (marked ? row.marked : !row.marked && (i - first) % 2 == 1) {
        cairo_rectangle(cr, edges.front(), top + static_cast<double>(i - first) * table.rowHeight(),
                        edges.back() - edges.front(), table.rowHeight());
        any = true;
      }
    }
    if (any) {
      SetColour(cr, marked ? kMarkTint : kShade);
      cairo_fill(cr);
    }
  }
}

void DrawRow(Typesetter& set, const Table& table, const std::vector<double>& edges,
             const TableRow& row, double top) {
  // A total is set off by a rule along its top edge, heavier for the grand total than for a
  // subtotal.
  if (row.kind != TableRow::Kind::Plain)
    HorizontalRule(set.cr(), edges.front(), edges.back(), top + 0.3,
                   row.kind == TableRow::Kind::Total ? 0.9 : 0.4, kRule);
  const TextStyle style = Cell(table, row.kind != TableRow::Kind::Plain);
  // The text sits 3.6 above the row's bottom at size 8.4, and in proportion at others: about 3.26
  // at 7.6.
  const double baseline = top + table.rowHeight() - 3.6 * table.size / kCellSize;
  // Stops at the shorter of the two lists, so a row with fewer cells leaves its last columns
  // blank.
  for (std::size_t i = 0; i < row.cells.size() && i < table.columns.size(); ++i)
    CellText(set, row.cells[i], style, table.columns[i], edges[i], edges[i + 1], baseline);
}

// The table page by page, each page under the title and the headings.
std::vector<EditionPage> TablePages(Table table, const PageGeometry& page) {
  // The callbacks run after this function has returned, so they share ownership of one table
  // instead of each copying its rows.
  auto shared = std::make_shared<const Table>(std::move(table));
  // Allows for one line of title and one of subtitle: 38.95 without a subtitle, 59.05 with one. A
  // longer subtitle would push the rows below the place they are counted from.
  const double titleHeight = 17 * 1.35 + (shared->subtitle.empty() ? 0 : 3 + 9.5 * 1.8) + 16;
  const double rowsTop = page.bodyTop + titleHeight + HeadingsHeight(*shared) + 2;
  const double closingHeight = shared->closing.empty() ? 0 : 34;
  // At least one row a page, even if the calculated room is smaller; zero would be divided by
  // below.
  const auto perPage = static_cast<std::size_t>(
      std::max(1.0, std::floor((page.bodyBottom - rowsTop) / shared->rowHeight())));
  std::vector<EditionPage> pages;
  const std::size_t count = shared->rows.size();
  // The rows spread evenly over the pages they need, the closing line's room
  // counted, so that no page is left half empty.
  const auto closingRows = static_cast<std::size_t>(std::ceil(closingHeight / shared->rowHeight()));
  // Rounds up. With 100 rows, a closing line counted as 3 and 45 rows to a page, 103 need 3 pages.
  const std::size_t pageCount =
      std::max<std::size_t>(1, (count + closingRows + perPage - 1) / perPage);
  // Also rounded up: those 103 over 3 pages give 35, so the pages hold 35, 35 and 30 rows instead
  // of 45, 45 and 10.
  const std::size_t even = std::min(perPage, (count + closingRows + pageCount - 1) / pageCount);
  // The second condition lets a table without rows through once, for a page with the headings
  // alone.
  for (std::size_t first = 0; first < count || pages.empty();) {
    // The steps back below can make more pages than were counted; the loop simply runs until the
    // rows are used up. Both stop at one row, so each page moves on.
    std::size_t last = std::min(count, first + even);
    // A subtotal or total never starts a page: the row it sums goes with it.
    while (last < count && last - first > 1 && shared->rows[last].kind != TableRow::Kind::Plain)
      --last;
    // The closing line stays with the last rows.
    if (last == count && !shared->closing.empty() &&
        rowsTop + static_cast<double>(last - first) * shared->rowHeight() + closingHeight >
            page.bodyBottom &&
        last - first > 1)
      --last;
    // Pages after the first say "(continued)" and have no bookmark, so a table is listed once.
    const bool continued = first > 0;
    const bool closes = last == count;
    // The row range and flags are captured by value, because they change with each pass of the
    // loop.
    pages.push_back({[shared, page, first, last, continued, closes](Typesetter& set) {
                       const Table& t = *shared;
                       const double y0 = PageTitle(
                           set, page, t.title + (continued ? " (continued)" : ""), t.subtitle);
                       const std::vector<double> edges = Edges(t, page);
                       double y = DrawHeadings(set, t, edges, y0);
                       DrawTints(set.cr(), t, edges, first, last, y);
                       for (std::size_t i = first; i < last; ++i) {
                         DrawRow(set, t, edges, t.rows[i], y);
                         y += t.rowHeight();
                       }
                       HorizontalRule(set.cr(), edges.front(), edges.back(), y + 0.5, 0.9, kInk);
                       if (closes && !t.closing.empty()) {
                         TextStyle style{9.5};
                         set.Show(t.closing, style, page.margin, y + 12, page.textWidth());
                       }
                     },
                     continued ? "" : shared->bookmark});
    first = last;
    // With no rows, first would stay at 0.
    if (count == 0)
      break;
  }
  return pages;
}

// A missing amount gives an empty text, which CellText does not draw.
std::string Optional(const std::optional<double>& amount) {
  return amount ? Amount(*amount) : "";
}

}  // namespace

// Draws all rows below top without breaking the page, so the caller has to know that they fit.
// Returns the y of the closing rule, from which the caller goes on.
double DrawTable(Typesetter& set, const PageGeometry& page, std::vector<Column> columns,
                 std::vector<TableRow> rows, double top, double size) {
  Table table;
  table.size = size;
  table.columns = std::move(columns);
  table.rows = std::move(rows);
  const std::vector<double> edges = Edges(table, page);
  double y = DrawHeadings(set, table, edges, top);
  DrawTints(set.cr(), table, edges, 0, table.rows.size(), y);
  for (const TableRow& row : table.rows) {
    DrawRow(set, table, edges, row, y);
    y += table.rowHeight();
  }
  HorizontalRule(set.cr(), edges.front(), edges.back(), y + 0.5, 0.9, kInk);
  return y + 0.5;
}

std::vector<EditionPage> AnnualTablePages(const ClientEditionFigures& f, const PageGeometry& page) {
  Table table;
  table.title = "Balances and equity, year by year";
  table.subtitle = "At the end of each year of payments, from " + LongMonth(f.firstPayment) +
                   ". Amounts in dollars.";
  table.bookmark = "Balances and equity by year";
  table.columns = {{"", "Year", 0.6},
                   {"", "Year ending", 1.45, Align::Left},
                   {"Balance owed", "Traditional", 1.25},
                   {"Balance owed", "Optional", 1.25},
                   {"", "Optional advantage", 1.25},
                   {"Home equity", "Traditional", 1.25},
                   {"Home equity", "Optional", 1.25}};
  for (const ScheduleYear& year : f.years) {
    // A year of fewer than 12 payments says so beside its date, as "(8 months)" or "(1 month)".
    // The optional plan's cells stay blank where it has no figure.
    table.rows.push_back(
        {{std::to_string(year.year),
          ShortMonth(year.ends) + (year.months < 12
                                       ? " (" + std::to_string(year.months) +
                                             (year.months == 1 ? " month)" : " months)")
                                       : ""),
          Amount(year.traditionalBalance), Optional(year.optionalBalance), Optional(year.advantage),
          Amount(year.traditionalEquity), Optional(year.optionalEquity)}});
  }
  // The closing sentence compares the plans at the optional payoff, so it needs one. The equity is
  // what has been repaid by then: with 200,000 owed at the start and 150,000 left, it is 50,000.
  if (f.optionalPayoff) {
    table.closing = "When the optional plan pays your mortgage off in " +
                    LongMonth(*f.optionalPayoff) + ", the traditional plan still leaves " +
                    Dollars(f.traditionalBalanceAtOptionalPayoff) + " to pay; its equity is then " +
                    Dollars(f.outstandingBalance - f.traditionalBalanceAtOptionalPayoff) + ".";
  }
  return TablePages(std::move(table), page);
}

// One row for each month, with both plans side by side; the unnamed last column holds a note on
// the month.
std::vector<EditionPage> MonthTablePages(const ClientEditionFigures& f, const PageGeometry& page) {
  Table table;
  table.title = "Month-by-month comparison";
  table.subtitle = "Each payment of both plans, the balance after it and the interest paid so far.";
  if (!f.lumpSums.empty())
    table.subtitle += " Tinted rows carry a lump sum.";
  table.bookmark = "Month-by-month comparison";
  table.columns = {
      {"", "Payment date", 1.05, Align::Left},    {"Traditional plan", "Payment", 1.0},
      {"Traditional plan", "Balance", 1.2},       {"Traditional plan", "Interest to date", 1.2},
      {"Optional plan", "Payment", 1.0},          {"Optional plan", "Balance", 1.2},
      {"Optional plan", "Interest to date", 1.2}, {"", "", 0.95}};
  for (const ScheduleMonth& m : f.months) {
    // After its payoff the optional plan has nothing more to show.
    const bool optionalOver = f.optionalPayments > 0 && m.number > f.optionalPayments;
    const auto optional = [&](double amount) { return optionalOver ? "" : Amount(amount); };
    // A month has room for one note; if a lump sum falls in the payoff month, the lump sum is
    // named.
    const char* note = m.lumpSum ? "lump sum" : m.number == f.optionalPayments ? "paid off" : "";
    table.rows.push_back(
        {{ShortMonth(m.date), Amount(m.traditionalPayment), Amount(m.traditionalBalance),
          Amount(m.traditionalInterestSoFar), optional(m.optionalPayment),
          optional(m.optionalBalance), optional(m.optionalInterestSoFar), note},
         TableRow::Kind::Plain,
         m.lumpSum});
  }
  // Needed before back(), which must not be called on an empty list.
  if (!f.months.empty()) {
    const std::string last = LongMonth(f.months.back().date);
    // The plans get separate dates only when the optional one has a payoff and takes fewer
    // payments; otherwise one date serves both.
    table.closing = f.optionalPayoff && f.optionalPayments < f.traditionalPayments
                        ? "The optional plan's last payment falls in " +
                              LongMonth(*f.optionalPayoff) + ", the traditional plan's in " + last +
                              ", where the table ends."
                        : "Both plans make their last payment in " + last + ".";
  }
  return TablePages(std::move(table), page);
}

// Makes a separate table for each plan, so each starts on a new page with its own bookmark.
std::vector<EditionPage> SchedulePages(const ClientEditionFigures& f, const PageGeometry& page) {
  std::vector<EditionPage> pages;
  for (const AmortizationPlanFigures& plan : f.schedules) {
    Table table;
    std::string name = plan.name + " plan";
    // The name follows a colon or comma in the titles, so its first letter is made small. The text
    // is never empty, as " plan" was added, and the cast is there because tolower must not be
    // given a negative value.
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    table.title = "Amortization schedule: " + name;
    table.subtitle = "Amount " + Dollars(f.outstandingBalance) + " at " + Percent(f.mortgageRate) +
                     ", with a total for each calendar year. Amounts in dollars.";
    table.bookmark = "Amortization schedule, " + name;
    table.columns = {{"", "No.", 0.55},     {"", "Payment date", 1.15, Align::Left},
                     {"", "Payment", 1.1},  {"", "Principal", 1.1},
                     {"", "Interest", 1.1}, {"", "Balance", 1.25},
                     {"", "", 0.8}};
    // One line, as the pages are counted.
    if (plan.lumpSums) {
      // Replaces the subtitle instead of adding to it, which would make it too long for its line.
      table.subtitle = Dollars(f.outstandingBalance) + " at " + Percent(f.mortgageRate) +
                       ", a total for each calendar year; tinted rows carry a lump sum.";
    }
    // A year's payments come first, then its subtotal, which TablePages keeps from opening a page.
    for (const AmortizationYear& year : plan.years) {
      for (const AmortizationLine& line : year.lines) {
        table.rows.push_back({{std::to_string(line.number), ShortMonth(line.date),
                               Amount(line.payment), Amount(line.principal), Amount(line.interest),
                               Amount(line.balance), line.lumpSum ? "lump sum" : ""},
                              TableRow::Kind::Plain,
                              line.lumpSum});
      }
      // The label stands in the date column. Only principal and interest are summed; payment and
      // balance stay blank.
      table.rows.push_back({{"", std::to_string(year.calendarYear) + " total", "",
                             Amount(year.principal), Amount(year.interest), "", ""},
                            TableRow::Kind::Subtotal});
    }
    table.rows.push_back(
        {{"", "Grand total", "", Amount(plan.principal), Amount(plan.interest), "", ""},
         TableRow::Kind::Total});
    // The table is moved from, which is fine because each plan starts with a new one.
    for (EditionPage& p : TablePages(std::move(table), page)) pages.push_back(std::move(p));
  }
  return pages;
}

}  // namespace prepay::edition
