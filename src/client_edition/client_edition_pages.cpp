/*
 * Builds the cover, the summary of key figures, the explanation and the closing assumptions of a
 * client's mortgage prepayment plan. The page functions return pages that pair a drawing callback
 * with a bookmark text; nothing is painted until a callback runs with a Typesetter. Drawing moves
 * a y coordinate down the page by the heights that Show returns. The explanation is the exception:
 * its blocks are measured and given their positions beforehand, then drawn there. The callbacks
 * refer to the caller's figures instead of copying them, so the figures must outlive the pages.
 */
#include <algorithm>
#include <string>

#include "client_edition/client_edition_layout.h"

namespace prepay::edition {
namespace {

// The colour is a reference to an array of exactly three doubles, so an array of another length
// does not compile.
TextStyle Styled(double size, bool bold = false, const double (&rgb)[3] = kInk) {
  TextStyle style{size, bold};
  style.red = rgb[0];
  style.green = rgb[1];
  style.blue = rgb[2];
  return style;
}

constexpr double kGrey[] = {0.38, 0.40, 0.44};

// Only a count of exactly 1 takes the singular, so zero reads "0 months".
std::string Plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "6 years and 8 months".
std::string YearsAndMonths(int years, int months) {
  // A part that is zero is left out: 1 and 0 give "1 year", 0 and 8 give "8 months". When both are
  // zero the last return still gives a text, "0 months".
  if (years != 0 && months != 0)
    return Plural(years, "year", "years") + " and " + Plural(months, "month", "months");
  if (years != 0)
    return Plural(years, "year", "years");
  return Plural(months, "month", "months");
}

// The fallback is worded to stand both as a value by itself and after "traditional plan: ".
std::string PayoffText(const std::optional<CalendarMonth>& payoff) {
  return payoff ? LongMonth(*payoff) : "not within the term";
}

// "$15,000": an amount of whole dollars.
std::string WholeDollars(double amount) {
  std::string text = Dollars(amount);
  // Only a ".00" ending is cut, so an amount with cents keeps them. The size test comes first
  // because size() - 3 would wrap round on a shorter text.
  if (text.size() > 3 && text.compare(text.size() - 3, 3, ".00") == 0)
    text.erase(text.size() - 3);
  return text;
}

// "$15,000 in December 2028", as the month's extra in place of the monthly one.
std::string LumpSumText(const ClientEditionFigures::LumpSumFigure& sum) {
  // The sign of the amount picks the wording: above zero it is an extra, zero means the month has
  // none, and below zero the month is paid that much less.
  const std::string month = LongMonth(sum.month);
  if (sum.amount > 0)
    return WholeDollars(sum.amount) + " in " + month;
  if (sum.amount == 0)
    return "no extra in " + month;
  // The word "less" carries the sign, so the amount is negated: -200 reads "$200 less in" and the
  // month.
  return WholeDollars(-sum.amount) + " less in " + month;
}

// The monthly extra's sentence: every month, or every month but the lump
// sums', which are listed (the first few; the tables mark them all).
std::string MonthlyExtraSentence(const ClientEditionFigures& f) {
  std::string sentence = "The amount you add to your regular principal and interest payment of " +
                         Dollars(f.levelPayment) + " each month";
  if (f.lumpSums.empty())
    return sentence + ".";
  // Keeps the sentence short enough for the glance page; sums past the sixth are only counted.
  constexpr std::size_t kListed = 6;
  sentence += f.lumpSums.size() == 1 ? ", but for your lump sum, paid in its place: "
                                     : ", but for your lump sums, each paid in its month's place: ";
  const std::size_t listed = std::min(f.lumpSums.size(), kListed);
  for (std::size_t i = 0; i < listed; ++i) {
    // " and " goes before the last sum only when all of them are listed. Three sums read "a, b and
    // c"; with eight, the six listed are parted by commas and the " and " is left for "2 more".
    if (i > 0)
      sentence += i + 1 == listed && f.lumpSums.size() <= kListed ? " and " : ", ";
    sentence += LumpSumText(f.lumpSums[i]);
  }
  if (f.lumpSums.size() > kListed) {
    // "more" is passed for both forms because the word does not change with the count.
    sentence += " and " + Plural(static_cast<int>(f.lumpSums.size() - kListed), "more", "more") +
                ", marked in the tables";
  }
  return sentence + ".";
}

// One row of the glance page: label, value and beside are stacked on the left, the sentence runs
// on the right.
struct GlanceFigure {
  std::string label;
  std::string value;
  // May be empty, and then takes no room in the row.
  std::string beside;  // a second, smaller value
  std::string sentence;
};

// The order of the pushes is the order of the rows on the page. Values and sentences are chosen
// from the same conditions, so a row that has no figure to show also says so in words.
std::vector<GlanceFigure> GlanceFigures(const ClientEditionFigures& f) {
  std::vector<GlanceFigure> figures;
  // Either part alone is enough: 0 years and 3 months still counts as earlier.
  const bool earlier = f.earlier.years > 0 || f.earlier.months > 0;
  figures.push_back(
      {"Mortgage-free", PayoffText(f.optionalPayoff),
       "traditional plan: " + PayoffText(f.traditionalPayoff),
       earlier ? "With the optional payments your last payment falls in " +
                     PayoffText(f.optionalPayoff) + ", " +
                     YearsAndMonths(f.earlier.years, f.earlier.months) +
                     " earlier than on the traditional schedule."
               : "With these optional payments the loan is paid off no sooner than on the "
                 "traditional schedule."});
  figures.push_back({"Interest saved", Dollars(f.interestSaved), "",
                     "Over the life of the loan you pay " + Dollars(f.optionalInterest) +
                         " in interest instead of " + Dollars(f.traditionalInterest) + "."});
  figures.push_back({"Total extra paid", Dollars(f.totalExtra), "",
                     "Everything you add to your regular payments" +
                         std::string(f.lumpSums.empty() ? "" : ", lump sums included,") +
                         " until the loan is paid off. All of it goes toward principal."});
  figures.push_back({"Monthly extra", WholeDollars(f.monthlyExtra),
                     "regular payment: " + Dollars(f.levelPayment), MonthlyExtraSentence(f)});
  figures.push_back(
      {"Value of the freed payments", Dollars(f.presentValue),
       "invested at " + Percent(f.investmentRate),
       f.freedMonths > 0
           ? "Once the loan is paid off, your payment of " + Dollars(f.levelPayment) +
                 " is yours to keep for " + Plural(f.freedMonths, "more month", "more months") +
                 ", " + Dollars(f.totalAvailable) + " in all. A sum of " + Dollars(f.presentValue) +
                 " invested at " + Percent(f.investmentRate) + " would provide the same."
           : "The loan is paid off no sooner, so no payments are freed to invest."});
  // The rate can be absent; the value then reads "none" and the sentence changes with it, so the
  // optional is dereferenced only where it holds a rate.
  figures.push_back({"Equivalent rate of return",
                     f.equivalentRateOfReturn ? Percent(*f.equivalentRateOfReturn, 2) : "none",
                     "mortgage rate: " + Percent(f.mortgageRate),
                     f.equivalentRateOfReturn
                         ? "Every dollar you prepay earns exactly your mortgage's own " +
                               Percent(f.mortgageRate) + ", as interest you no longer pay; the " +
                               Percent(*f.equivalentRateOfReturn, 2) +
                               " counts the freed payments and the added equity together."
                         : "These optional payments give no rate of return that can be stated."});
  // The reference is bound to the optional itself, and the condition tests whether it holds a
  // value. A loan without insurance figures simply has one row fewer.
  if (const std::optional<InsuranceEditionFigures>& insurance = f.insurance) {
    figures.push_back({"Mortgage insurance ends",
                       insurance->alreadyEnded ? "now" : LongMonth(insurance->ends),
                       "traditional plan: " + LongMonth(insurance->traditionalEnds),
                       InsuranceSentence(*insurance)});
  }
  return figures;
}

// Draws the title, then one ruled row for each figure, and gives the chart the room that remains.
void DrawGlance(Typesetter& set, const ClientEditionFigures& f, const PageGeometry& page) {
  double y = PageTitle(set, page, "Your plan at a glance",
                       "Your mortgage of " + Dollars(f.outstandingBalance) + " at " +
                           Percent(f.mortgageRate) + ", from the payment of " +
                           LongMonth(f.firstPayment) + ".");
  cairo_t* cr = set.cr();
  // The left column takes 40 percent of the text width; the sentence gets the rest after a gap of
  // 14.
  const double labelWidth = page.textWidth() * 0.40;
  const double sentenceX = page.margin + labelWidth + 14;
  const double sentenceWidth = page.right() - sentenceX;
  HorizontalRule(cr, page.margin, page.right(), y, 0.8, kAccent);
  for (const GlanceFigure& figure : GlanceFigures(f)) {
    const double top = y + 9;
    double left = top;
    left += set.Show(figure.label, Styled(8.5, true, kGrey), page.margin, left, labelWidth);
    left += 2;
    left += set.Show(figure.value, Styled(15, true, kAccent), page.margin, left, labelWidth);
    if (!figure.beside.empty())
      left += set.Show(figure.beside, Styled(8.5, false, kGrey), page.margin, left, labelWidth);
    const double right =
        top + 2 + set.Show(figure.sentence, Styled(9.5), sentenceX, top + 2, sentenceWidth);
    // The two columns grow independently, so the rule goes 9 below whichever ends lower. With the
    // left column ending at 150 and the sentence at 162, it is drawn at 171.
    y = std::max(left, right) + 9;
    HorizontalRule(cr, page.margin, page.right(), y, 0.4, kRule);
  }
  y += 22;
  // The chart is at most 230 high and shrinks when the rows leave less: with y at 520 and the body
  // ending at 700 it gets 180.
  const double chartHeight = std::min(230.0, page.bodyBottom - y);
  DrawChart(set, f, ChartFigure::Balance, page.margin, y, page.textWidth(), chartHeight);
}

// The cover is set from two ends: the title and client run downward from 30 percent of the page
// height, while the preparer's lines are stacked upward from the bottom band.
void DrawCover(Typesetter& set, const ClientEditionFigures& f, const PageGeometry& page) {
  cairo_t* cr = set.cr();
  const double centre = page.width / 2;
  const double width = page.textWidth();
  SetColour(cr, kAccent);
  cairo_rectangle(cr, page.margin, page.margin, width, 5);
  cairo_fill(cr);
  if (f.adviser.firm)
    set.Show(*f.adviser.firm, Styled(11, true, kAccent), page.margin, page.margin + 18, width,
             Align::Centre);

  double y = page.height * 0.30;
  y += set.Show("Personal Optional Payment Plan", Styled(24, true, kAccent), page.margin, y, width,
                Align::Centre);
  y += 10;
  y += set.Show("How extra principal pays your home off sooner", Styled(12, false, kGrey),
                page.margin, y, width, Align::Centre);
  y += 28;
  HorizontalRule(cr, centre - 90, centre + 90, y, 0.8, kRule);
  y += 28;
  y += set.Show("Prepared for", Styled(10, false, kGrey), page.margin, y, width, Align::Centre);
  y += 6;
  y += set.Show(f.client, Styled(20, true), page.margin, y, width, Align::Centre);
  y += 4;
  // Without an address the lines below move up, as y grows only by what is shown.
  if (!f.address.empty())
    y += set.Show(f.address, Styled(12), page.margin, y, width, Align::Centre);
  y += 22;
  set.Show(f.prepared, Styled(11, false, kGrey), page.margin, y, width, Align::Centre);

  // Who prepared it, above the closing band.
  std::vector<std::string> lines;
  if (f.adviser.adviser)
    lines.push_back(*f.adviser.adviser);
  if (f.adviser.firm)
    lines.push_back(*f.adviser.firm);
  std::string contact;
  // Phone and email share one line; the dot between them is added only when something already
  // stands before it, so either one alone has no stray separator.
  for (const auto& part : {f.adviser.phone, f.adviser.email}) {
    if (part)
      contact += (contact.empty() ? "" : "   \u00B7   ") + *part;
  }
  if (!contact.empty())
    lines.push_back(contact);
  // Starts 14 above the bottom margin, which clears the closing band, 5 high.
  double bottom = page.height - page.margin - 14;
  // Goes from the last line to the first, because the stack grows upward from a fixed bottom. Each
  // line is measured before it is shown, since Show needs the top of the text and only the bottom
  // is known.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    // rend() - 1 is the first entry of lines, which is the adviser's name only if there is one.
    // With a firm alone, no line gets the bold style.
    const bool name = f.adviser.adviser && line == lines.rend() - 1;
    const TextStyle style = Styled(name ? 11.5 : 10, name, name ? kInk : kGrey);
    bottom -= set.Measure(*line, style, width, Align::Centre) + 3;
    set.Show(*line, style, page.margin, bottom, width, Align::Centre);
  }
  // The caption comes last because it stands above the lines, and is left out when there are none.
  if (!lines.empty()) {
    bottom -= set.Measure("Prepared by", Styled(9), width, Align::Centre) + 6;
    set.Show("Prepared by", Styled(9, false, kGrey), page.margin, bottom, width, Align::Centre);
  }
  SetColour(cr, kAccent);
  cairo_rectangle(cr, page.margin, page.height - page.margin - 5, width, 5);
  cairo_fill(cr);
}

// The explanation's blocks as they are set.
struct SetBlock {
  // Not owned: points into the figures' explanation, which must stay alive and unmoved until the
  // pages have been drawn.
  const ProseBlock* block;
  TextStyle style;
  // Distance of the text from the left margin; a list item's label is set within it.
  double indent;
  // Space before the block, not applied to the first block on a page.
  double above;
};

// Size, indent and spacing are decided here for both measuring and drawing. Only a heading looks
// at first: it drops its 16 of space at the top of a page.
SetBlock StyleOf(const ProseBlock& block, bool first) {
  switch (block.kind) {
    case ProseBlock::Kind::Heading:
      return {&block, Styled(13, true, kAccent), 0, first ? 0.0 : 16.0};
    case ProseBlock::Kind::ListItem:
      return {&block, Styled(10), 22, 3};
    case ProseBlock::Kind::Quote: {
      TextStyle style = Styled(9.5, false, kGrey);
      style.size = 9.5;
      return {&block, style, 24, 8};
    }
    // Leaves the switch for the return below it, so that the function returns a value on every
    // path.
    case ProseBlock::Kind::Paragraph:
      break;
  }
  return {&block, Styled(10), 0, 8};
}

// The width a block's text is set in: a list item's runs to the right
// margin, a quote is indented on both sides.
double TextWidthOf(const SetBlock& b, const PageGeometry& page) {
  // With a text width of 468, a list item indented by 22 gets 446 and a quote indented by 24 gets
  // 420. Headings and paragraphs have no indent, so the factor does not matter to them.
  return page.textWidth() - (b.block->kind == ProseBlock::Kind::ListItem ? 1 : 2) * b.indent;
}

// Takes its width from TextWidthOf, as the measuring did; a different width here would break the
// lines elsewhere and the positions would no longer fit.
void DrawBlock(Typesetter& set, const SetBlock& b, const PageGeometry& page, double y) {
  const double x = page.margin + b.indent;
  const double width = TextWidthOf(b, page);
  if (b.block->kind == ProseBlock::Kind::ListItem) {
    set.Show(b.block->label, b.style, page.margin + 4, y, b.indent);
    set.Show(b.block->text, b.style, x, y, width);
    return;
  }
  if (b.block->kind == ProseBlock::Kind::Quote) {
    // The height is needed before the text is shown, because the shade has to be painted first to
    // lie behind it.
    const double height = set.Measure(b.block->text, b.style, width);
    SetColour(set.cr(), kShade);
    // The shade reaches 6 beyond the text above and below. A quote has 8 of space above it, so 2
    // stay clear between the shade and the block before.
    cairo_rectangle(set.cr(), page.margin, y - 6, page.textWidth(), height + 12);
    cairo_fill(set.cr());
  }
  set.Show(b.block->text, b.style, x, y, width);
}

// Each entry becomes one bullet. Neighbouring literals are joined, so the comma alone separates
// entries; dropping one would merge two assumptions.
constexpr const char* kAssumptions[] = {
    "The interest rate stays fixed for the life of the loan.",
    "Every payment, regular and extra, is made on time, and every extra amount is credited to "
    "principal in the month it is paid.",
    "The figures leave out taxes, insurance and escrow: they are principal and interest only.",
    "Interest is worked out each month on the balance owed and rounded to the cent, as the "
    "lender does; the last payment is what is then still owed.",
    "The freed payments are valued at the investment rate you chose; no tax is counted on "
    "what they earn.",
};

void DrawClosing(Typesetter& set, const ClientEditionFigures& f, const PageGeometry& page) {
  double y = PageTitle(set, page, "What this plan assumes",
                       "Every figure in this plan rests on these assumptions; your lender's "
                       "statements show what is actually credited.");
  for (const char* assumption : kAssumptions) {
    set.Show("\u2022", Styled(10), page.margin + 4, y, 18);
    // Only the text's height moves y on; the bullet is a single line beside it.
    y += set.Show(assumption, Styled(10), page.margin + 22, y, page.textWidth() - 22) + 6;
  }
  std::vector<std::string> contact;
  for (const auto& part : {f.adviser.adviser, f.adviser.firm, f.adviser.phone, f.adviser.email}) {
    if (part)
      contact.push_back(*part);
  }
  // With no contact details the page ends after the assumptions, without a heading over nothing.
  if (contact.empty())
    return;
  y += 24;
  y += set.Show("Questions about your plan", Styled(13, true, kAccent), page.margin, y,
                page.textWidth()) +
       8;
  for (std::size_t i = 0; i < contact.size(); ++i) {
    // The first entry is the adviser's name only when one is given; otherwise it is the firm,
    // phone or email, set plainly.
    const bool name = i == 0 && f.adviser.adviser;
    y += set.Show(contact[i], Styled(name ? 11.5 : 10, name), page.margin, y, page.textWidth()) + 3;
  }
}

}  // namespace

// The callback keeps a reference to the figures but its own copy of the page geometry, so only the
// figures have to outlive the returned page. The cover and glance pages work the same way.
std::vector<EditionPage> ClosingPages(const ClientEditionFigures& f, const PageGeometry& page) {
  return {{[&f, page](Typesetter& set) { DrawClosing(set, f, page); }, "What this plan assumes"}};
}

std::vector<EditionPage> CoverPages(const ClientEditionFigures& f, const PageGeometry& page) {
  return {{[&f, page](Typesetter& set) { DrawCover(set, f, page); }, "Cover"}};
}

std::vector<EditionPage> GlancePages(const ClientEditionFigures& f, const PageGeometry& page) {
  return {{[&f, page](Typesetter& set) { DrawGlance(set, f, page); }, "Your plan at a glance"}};
}

// Two stages: the loop fixes each block's page and y with the measuring typesetter, then one
// callback is made for each page. An empty explanation still gives one page, without blocks.
std::vector<EditionPage> ExplanationPages(const ClientEditionFigures& f, const PageGeometry& page,
                                          Typesetter& measure) {
  // Blocks placed page by page; a heading never ends a page.
  struct Placed {
    SetBlock block;
    // The top of the text on its page, with the space above already added.
    double y;
  };
  // Starts with one empty page, so that pages.back() is valid from the first block on.
  std::vector<std::vector<Placed>> pages(1);
  double y = page.bodyTop;
  for (std::size_t i = 0; i < f.explanation.size(); ++i) {
    // Measured as drawn, so that drawing finds each block set.
    SetBlock b = StyleOf(f.explanation[i], pages.back().empty());
    double height = measure.Measure(b.block->text, b.style, TextWidthOf(b, page));
    // Two separate amounts: needed decides whether the block fits, height is what y moves on by
    // afterwards.
    double needed = height;
    // A heading also asks for room for the whole block after it. A heading 18 high before a
    // paragraph of 60 needs 18 + 8 + 60 = 86. A heading that is the last block has nothing to stay
    // with.
    if (b.block->kind == ProseBlock::Kind::Heading && i + 1 < f.explanation.size()) {
      const SetBlock next = StyleOf(f.explanation[i + 1], false);
      needed += 8 + measure.Measure(next.block->text, next.style, TextWidthOf(next, page));
    }
    // A page that is still empty takes the block whatever its height; otherwise a block taller
    // than the body would leave an empty page before it.
    if (!pages.back().empty() && y + b.above + needed > page.bodyBottom) {
      pages.emplace_back();
      y = page.bodyTop;
      // Styled again because the block now opens a page, which takes away a heading's space above.
      b = StyleOf(f.explanation[i], true);
    }
    if (!pages.back().empty())
      y += b.above;
    pages.back().push_back({b, y});
    y += height;
  }
  std::vector<EditionPage> out;
  for (std::vector<Placed>& placed : pages) {
    // The callback copies its page's placements, as the local vector is gone by the time it runs.
    // Only the first page carries a bookmark, so the explanation appears once.
    out.push_back({[placed, page](Typesetter& set) {
                     for (const Placed& p : placed) DrawBlock(set, p.block, page, p.y);
                   },
                   out.empty() ? "Why optional payments work" : ""});
  }
  return out;
}

}  // namespace prepay::edition
