#include <gtest/gtest.h>

#include <sstream>

#include "export/plan_printout.h"
#include "machine/screen/cp437.h"
#include "support/loan.h"
#include "support/session.h"

namespace prepay {
namespace {

using testing::TypedLoan;

// The keys that type the loan on the input screen, field by field.
std::string KeysOf(const TypedLoan& loan) {
  std::ostringstream keys;
  keys << loan.balance << "\n"
       << loan.term << "\n"
       << loan.rate << "\n"
       << loan.paymentsMade << "\n\n"
       << loan.month << "\n"
       << loan.day << "\n"
       << loan.year << "\n"
       << loan.client << "\n"
       << loan.address << "\n"
       << loan.extra << "\nn\n";
  return keys.str();
}

struct TextCase {
  const char* name;
  TypedLoan loan;
  double rate;
  SchedulePlans plans;
  const char* planKeys;  // menu 9's answers in the same order
  PrinterCharset charset;
};

class ExportText : public ::testing::TestWithParam<TextCase> {};

// The text export is the cover sheet's lines, then what printing reports 2, 4,
// 5, 7, 8, the comparison of payment strategies (11) and 9 from the menu sends
// to the printer, byte for byte.
TEST_P(ExportText, IsThePrinterStreamOfTheMenuSession) {
  const TextCase& c = GetParam();
  testing::Session session(c.charset);
  session.machine.Type("x").Type(KeysOf(c.loan));
  session.machine.Type("2\nP\n4\nP\n ").Type("5\nP\n7\nP\n");
  std::ostringstream rate;
  rate << c.rate;
  session.machine.Type("8\nP\n" + rate.str() + "\n");
  session.machine.Type("11\n\n\n\n" + rate.str() + "\nP\n");
  session.machine.Type(c.planKeys).Type("99\n");
  ASSERT_EQ(session.Play(), 0);

  ASSERT_NE(session.machine.printed().find("\f"), std::string::npos);
  const auto model = testing::EnterLoan(c.loan);
  // The cover sheet's lines on a sheet of their own, then the printer stream.
  std::vector<std::string> lines = CoverSheetLines(*model);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string cover;
  for (const std::string& line : lines)
    cover += (c.charset == PrinterCharset::Cp437 ? Utf8ToCp437(line) : line) + "\r\n";
  const std::string text = PlanPrintout(*model, {c.rate, c.plans}, c.charset);
  const std::string printed = session.machine.printed();
  ASSERT_GT(text.size(), printed.size());
  EXPECT_EQ(text.substr(text.size() - printed.size()), printed);
  const std::string head = text.substr(0, text.size() - printed.size());
  EXPECT_EQ(head, cover + "\f");
  EXPECT_NE(head.find(c.loan.client), std::string::npos) << "the client is named first";
}

INSTANTIATE_TEST_SUITE_P(
    Loans, ExportText,
    ::testing::Values(
        TextCase{"reference", {}, 8, SchedulePlans::Optional, "9\nO\nP\n", PrinterCharset::Utf8},
        TextCase{"madePaymentsBoth",
                 {87500, 7.125, 180, 12, 2, 28, 2027, 75, "Lee Sample", "4 Oak Road"},
                 5.5,
                 SchedulePlans::Both,
                 "9\nT\nP\n9\nO\nP\n",
                 PrinterCharset::Utf8},
        TextCase{"lowRateBoth",
                 {185000, 2.875, 360, 0, 3, 1, 2021, 150, "Robin Lowrate", "9 Birch Lane"},
                 4,
                 SchedulePlans::Both,
                 "9\nT\nP\n9\nO\nP\n",
                 PrinterCharset::Utf8},
        TextCase{"traditionalCp437",
                 {250000, 12.5, 240, 30, 7, 1, 2001, 0, "A", ""},
                 0,
                 SchedulePlans::Traditional,
                 "9\nt\np\n",
                 PrinterCharset::Cp437}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace prepay
