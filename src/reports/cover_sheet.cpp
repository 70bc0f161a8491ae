/*
 * Lays out a fixed title page on the console, with the client's name and address centred between
 * set lines, and then waits for a key. The layout depends on counting lines from the cleared
 * screen, so adding a line above moves everything below it.
 */
#include "reports/cover_sheet.h"

#include <cstdint>
#include <string_view>

#include "console/report_channel.h"
#include "machine/screen/cp437.h"
#include "model/numeric.h"

namespace prepay {
namespace {

// Seven lines, each indented to stand roughly centred.
constexpr std::string_view kParagraph[] = {
    "        This plan explains how you can earn a safe return on your money",
    "          by putting it toward the early payoff of your home mortgage.",
    "       Nearly every type of mortgage (FHA, VA and most conventional loans)",
    "        accepts additional payments of principal, known as prepayments.",
    "        Such prepayments are always optional: you decide whether to make",
    "          them and how much to pay.  But the wise investor makes them",
    "                 regularly, month after month, year after year.",
};

// Blanks before a text so that it stands centred: 38 - LEN / 2, halves to the
// even neighbour; 0 or less writes none.
int16_t CentringBlanks(std::string_view text) {
  // A text of 25 characters gives 25.5, stored as 26; one of 27 gives 24.5, stored as 24.
  return StoreInt16(38 - static_cast<double>(text.size()) / 2);
}

void WriteCentred(TextConsole& console, std::string_view text) {
  console.PrintSpaces(CentringBlanks(text));
  console.PrintText(text, true);
}

}  // namespace

void CoverSheet(TextConsole& console, const LoanPlan& loan) {
  console.ClearScreen();
  console.LineBreak();
  console.LineBreak();
  console.LineBreak();
  console.PrintText("                       Personal Optional Payment Plan", true);
  console.LineBreak();
  console.PrintText("                         Prepared Specifically For:", true);
  console.LineBreak();
  // Converted before centring, because the blanks are computed from the byte count: CP437 has one
  // byte per character, while UTF-8 may need several.
  WriteCentred(console, Utf8ToCp437(loan.terms.clientName));
  console.LineBreak();
  console.PrintText("                                For Home At:", true);
  console.LineBreak();
  WriteCentred(console, Utf8ToCp437(loan.terms.streetAddress));
  for (int row = 13; row <= 16; ++row) console.LineBreak();
  for (std::string_view line : kParagraph) console.PrintText(line, true);
  // A named object, so that it lives through the wait below; an unnamed temporary would be gone
  // before it.
  const TextConsole::HelpScope help(console, kReportPauseHelp);
  console.WaitForKey();
}

}  // namespace prepay
