// Whole sessions on a client's file: what an adviser entered survives every
// ordinary key and every save.
#include <gtest/gtest.h>

#include <string>

#include "app/client_keeping.h"
#include "client_files/client_file.h"
#include "machine/platform/headless_platform.h"
#include "support/client_files.h"
#include "support/screen_text.h"
#include "support/session.h"

namespace prepay {
namespace {

using testing::ClientFolder;
using testing::FileBytes;
using testing::Row;
using testing::Session;
using testing::WriteFile;

// Every field of the input screen in order, each kept with Enter.
constexpr int kFields = 12;

void Attach(Session& session, const std::filesystem::path& path) {
  auto opened = OpenClient(path);
  ASSERT_TRUE(opened) << opened.error().message;
  AttachClient(session.run, std::move(*opened));
}

// Keys from the title to the field `field` (0 = the original balance), each
// earlier field kept.
std::string ToField(int field) {
  return "x" + std::string(static_cast<std::size_t>(field), '\n');
}

LoanTerms Reopened(const std::filesystem::path& path) {
  Result<LoadedClient> read = ReadClient(path.string());
  EXPECT_TRUE(read) << read.error().message;
  return read ? read->plan->terms : LoanTerms{};
}

constexpr const char* kLoan =
    "client = \"Jane Doe\"\noriginal_balance = 200000\nterm_months = 360\n"
    "interest_rate = 7\npayments_made = 24\nnext_payment = \"2027-01-15\"\n";

// A balance that arithmetic left a hair below its cents is shown in cents, and
// Enter keeps the very value stored, to the last bit.
TEST(ClientKeptSession, TheOutstandingBalanceShowsInCentsAndEnterKeepsItsBits) {
  const auto path = ClientFolder() / "client.toml";
  WriteFile(path, std::string(kLoan) + "outstanding_balance = 180419.9699999999\n");
  const double stored = 180419.9699999999;
  const std::string kBalanceRow = testing::Line({{10, "Outstanding Balance:"}, {49, " 180419.97"}});
  Session session;
  Attach(session, path);
  session.machine.Type(ToField(0));
  ASSERT_FALSE(session.Play());
  EXPECT_EQ(Row(session.run.console.screen(), 14), kBalanceRow)
      << testing::Rows(session.run.console.screen());

  // A changed name makes the session save; menu 10 shows the balance again.
  session.machine.Type(ToField(8) + "Jane Roe\n\n\n\n10\n");
  ASSERT_FALSE(session.Play());
  EXPECT_EQ(Row(session.run.console.screen(), 14), kBalanceRow);
  session.machine.Type(ToField(kFields) + "99\n");
  ASSERT_EQ(session.Play(), 0);
  EXPECT_EQ(session.run.plan.terms.outstandingBalance, stored);
  session.run.clientFile.reset();
  EXPECT_NE(FileBytes(path).find("outstanding_balance = 180419.9699999999\n"), std::string::npos);
  EXPECT_EQ(Reopened(path).outstandingBalance, stored);
}

// A new extra amount takes the place of the old one in the level months; the
// two lump sums keep their amounts through the save and the next visit.
TEST(ClientKeptSession, ANewExtraAmountKeepsTheLumpSums) {
  const auto path = ClientFolder() / "client.toml";
  WriteFile(path, std::string(kLoan) +
                      "extra_monthly = 150\n[[lump_sum]]\nmonth = \"2027-06\"\namount = 5000\n"
                      "[[lump_sum]]\nmonth = \"2029-03\"\namount = 0\n");
  Session session;
  Attach(session, path);
  session.machine.Type(ToField(10) + "200\n");
  ASSERT_FALSE(session.Play());
  EXPECT_EQ(Row(session.run.console.screen(), 24), "2 lump-sum months kept their amounts");

  // Enter keeps the answer Y; the grid is left as it is.
  session.machine.Type(ToField(10) + "200\n\n").Extended(scan::End).Type("99\n");
  ASSERT_EQ(session.Play(), 0);
  session.run.clientFile.reset();
  const std::string file = FileBytes(path);
  EXPECT_NE(file.find("extra_monthly = 200\n"), std::string::npos) << file;
  EXPECT_NE(file.find("month = \"2027-06\"\namount = 5000\n"), std::string::npos) << file;
  EXPECT_NE(file.find("month = \"2029-03\"\namount = 0\n"), std::string::npos) << file;

  const LoanTerms reopened = Reopened(path);
  EXPECT_EQ(reopened.optionalExtraPayment, 200);
  for (int month = 1; month <= reopened.termMonths; ++month) {
    const int16_t want = month == 6 ? 5000 : month == 27 ? 0 : 200;
    ASSERT_EQ(reopened.extraPayments(month), want) << month;
  }
}

// The summary's question offers the client's saved rate already typed in:
// Enter keeps it in the summary and in the file, Backspace edits it, typing
// replaces it.
TEST(ClientKeptSession, TheSummaryOffersTheSavedInvestmentRate) {
  const struct {
    std::string typed;
    double rate;
  } cases[] = {{"", 4.5}, {"\b75", 4.75}, {"6", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto path = ClientFolder() / "client.toml";
    WriteFile(path, std::string(kLoan) + "investment_rate = 4.5\n");
    Session session;
    Attach(session, path);
    session.machine.Type(ToField(kFields) + "8\nS\n");
    ASSERT_FALSE(session.Play());
    EXPECT_EQ(Row(session.run.console.screen(), 18), "? 4.5");

    session.machine.Type(ToField(kFields) + "8\nS\n" + c.typed + "\n   99\n");
    ASSERT_EQ(session.Play(), 0);
    EXPECT_EQ(session.run.savings.investmentRate, c.rate);
    session.run.clientFile.reset();
    EXPECT_EQ(Reopened(path).investmentRate, c.rate);
  }
}

// The adviser's notes, lines and all, are written back unchanged at every save.
TEST(ClientKeptSession, NotesSurviveThreeSaves) {
  const auto path = ClientFolder() / "client.toml";
  const std::string notes = "Met 2026-12-01.\nWants to retire at 60; \"no risk\".\n";
  WriteFile(path, std::string(kLoan) + "notes = \"\"\"\n" + notes + "\"\"\"\n");
  for (const char* name : {"Jane Roe", "Jane Poe", "Jane Doe"}) {
    SCOPED_TRACE(name);
    const std::string before = FileBytes(path);
    Session session;
    Attach(session, path);
    session.machine.Type(ToField(8) + name + "\n\n\n\n8\nS\n5\n   99\n");
    ASSERT_EQ(session.Play(), 0);
    session.run.clientFile.reset();
    EXPECT_NE(FileBytes(path), before) << "saved";
    EXPECT_EQ(Reopened(path).notes, notes);
  }
}

}  // namespace
}  // namespace prepay
