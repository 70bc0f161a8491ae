// The client edition's text: the explanation with its list items apart and
// the typewriter's habits set as type, and its amounts.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "compute/plan_analysis.h"
#include "export/client_edition_figures.h"
#include "support/loan.h"

namespace prepay {
namespace {

// Builds the figures anew on each call, with the same rate of 8 for the analysis and the edition,
// and keeps only the explanation's blocks.
std::vector<ProseBlock> ReferenceExplanation() {
  const auto plan = testing::PlanOf(testing::EnteredTerms());
  return ClientEditionFiguresOf(*plan, AnalysePlan(*plan, 8), {8}, "", {}).explanation;
}

TEST(ClientEditionText, ListItemsKeepTheirNumberAndTextApart) {
  std::vector<ProseBlock> items;
  for (const ProseBlock& block : ReferenceExplanation()) {
    // Other kinds of block are passed over, so the expected table needs only the list items, in
    // the order they appear.
    if (block.kind == ProseBlock::Kind::ListItem)
      items.push_back(block);
  }
  struct Expected {
    const char* label;
    const char* start;
  };
  // Two lists follow one another: four items numbered "1)" to "4)", then four numbered "1." to
  // "4.". The label holds the number with its mark, and the text begins after it.
  const Expected expected[] = {{"1)", "Principal \u2013 the part"},
                               {"2)", "Interest \u2013 the part"},
                               {"3)", "Taxes \u2013 property taxes"},
                               {"4)", "Insurance \u2013 homeowner"},
                               {"1.", "You will be free"},
                               {"2.", "You will pay much less"},
                               {"3.", "You will build equity"},
                               {"4.", "Once your home is paid off, the money"}};
  // Must stop the test on a mismatch, since the loop below indexes both lists by the same number.
  ASSERT_EQ(items.size(), std::size(expected));
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].label, expected[i].label);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the item may change freely.
    EXPECT_EQ(items[i].text.rfind(expected[i].start, 0), 0u) << items[i].text;
  }
}

TEST(ClientEditionText, NoTypewriterHabitOrMisspellingIsLeft) {
  // Looks through the text of every block, whatever its kind; labels are not searched.
  for (const ProseBlock& block : ReferenceExplanation()) {
    for (const char* left : {" -- ", "  ", "\"", "Feburary", "Schecule", "prinicpal"})
      EXPECT_EQ(block.text.find(left), std::string::npos) << left << " in: " << block.text;
  }
}

TEST(ClientEditionText, AmountsAreGroupedInThousandsToTheCent) {
  struct Case {
    double amount;
    const char* amount_text;
    const char* dollars_text;
  };
  // The edge cases are the sign and the rounding: -0.004 rounds to zero and loses its minus,
  // -1234.5 puts the minus before the dollar sign, and 1234567.891 drops to 89 cents. 485.38 needs
  // no comma, 1000 is the first to need one.
  const Case cases[] = {{0, "0.00", "$0.00"},
                        {-0.004, "0.00", "$0.00"},
                        {0.5, "0.50", "$0.50"},
                        {485.38, "485.38", "$485.38"},
                        {1000, "1,000.00", "$1,000.00"},
                        {-1234.5, "-1,234.50", "-$1,234.50"},
                        {84432.6, "84,432.60", "$84,432.60"},
                        {999999.99, "999,999.99", "$999,999.99"},
                        {1234567.891, "1,234,567.89", "$1,234,567.89"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Amount(c.amount), c.amount_text) << c.amount;
    EXPECT_EQ(Dollars(c.amount), c.dollars_text) << c.amount;
  }
}

}  // namespace
}  // namespace prepay
