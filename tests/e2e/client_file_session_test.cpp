#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/client_keeping.h"
#include "compute/savings_analysis.h"
#include "machine/platform/headless_platform.h"
#include "support/client_files.h"
#include "support/screen_text.h"
#include "support/session.h"

extern char** environ;

namespace prepay {
namespace {

using testing::ClientFolder;
using testing::FileBytes;
using testing::Session;
using testing::WriteFile;

// Every printable report, printed, then 99.
constexpr const char* kPrintEveryReport =
    "4\nP\n 5\nP\n7\nP\n8\nP\n8\n9\nT\nP\n9\nO\nP\n2\nP\n99\n";

void Attach(Session& session, const std::filesystem::path& path,
            std::shared_ptr<FileSystem> files = std::make_shared<FileSystem>()) {
  auto opened = OpenClient(path, std::move(files));
  ASSERT_TRUE(opened) << opened.error().message;
  AttachClient(session.run, std::move(*opened));
}

// A loan typed on the input screen and the client file that holds the same.
struct Client {
  std::string typed;  // title key, the fields, the grid
  std::string file;
  bool lumpSums;
};

std::vector<Client> Clients() {
  return {
      {"x100000\n360\n10\n0\n\n12\n15\n1995\nJane Doe\n1 Main St\n100\nn\n",
       "original_balance = 100000\nterm_months = 360\ninterest_rate = 10\n"
       "next_payment = \"1995-12-15\"\nclient = \"Jane Doe\"\naddress = \"1 Main St\"\n"
       "extra_monthly = 100\n",
       false},
      {"x87500\n180\n7.125\n12\n\n2\n28\n2027\nJos\x82 N\xa3\xa4"
       "ez\n4 Oak Road\n75\n"
       "y\n\n\n\n\n\n\n\n\n\n\n\t\t5000",
       "# hand-written\nclient = \"Jos\u00e9 N\u00fa\u00f1ez\"\naddress = \"4 Oak Road\"\n"
       "original_balance = 87500.00\nterm_months = 180\ninterest_rate = 7.125\n"
       "payments_made = 12\nnext_payment = \"2027-02-28\"\n"
       "extra_monthly = 75\ninvestment_rate = 8\n"
       "[[lump_sum]]\nmonth = \"2029-12\"\namount = 5000\n",
       true},
      {"x64000\n240\n9.5\n30\n\n7\n1\n2024\nSam Poe\n\n0\ny\n2000\n\n-20",
       "original_balance = 64000\nterm_months = 240\ninterest_rate = 9.5\npayments_made = 30\n"
       "next_payment = \"2024-07-01\"\nclient = \"Sam Poe\"\nextra_monthly = 0\n"
       "[[lump_sum]]\nmonth = \"2024-07\"\namount = 2000\n"
       "[[lump_sum]]\nmonth = \"2024-08\"\namount = -20\n",
       true},
      // A balance of its own, not the one the payments made roll forward to.
      {"x87500\n180\n7.125\n12\n83110.35\n2\n28\n2027\nLee Sample\n4 Oak Road\n75\nn\n",
       "client = \"Lee Sample\"\naddress = \"4 Oak Road\"\noriginal_balance = 87500.00\n"
       "term_months = 180\ninterest_rate = 7.125\npayments_made = 12\n"
       "outstanding_balance = 83110.35\nnext_payment = \"2027-02-28\"\nextra_monthly = 75\n",
       false},
  };
}

// A client loaded from a file and taken through every field with Enter gives
// the schedules and every printed report that typing the same values gives.
TEST(ClientFileSession, ALoadedClientPrintsWhatTypingTheSameValuesPrints) {
  for (const Client& client : Clients()) {
    Session typed;
    typed.machine.Type(client.typed);
    if (client.lumpSums)
      typed.machine.Extended(scan::End);
    typed.machine.Type(kPrintEveryReport);
    ASSERT_EQ(typed.Play(), 0);

    const auto path = ClientFolder() / "client.toml";
    WriteFile(path, client.file);
    Session loaded;
    Attach(loaded, path);
    loaded.machine.Type("x" + std::string(12, '\n'));
    if (client.lumpSums)
      loaded.machine.Extended(scan::End);
    loaded.machine.Type(kPrintEveryReport);
    ASSERT_EQ(loaded.Play(), 0);

    const LoanPlan& want = typed.run.plan;
    const LoanPlan& got = loaded.run.plan;
    EXPECT_EQ(got.terms.clientName, want.terms.clientName);
    EXPECT_EQ(got.scheduleLength, want.scheduleLength);
    for (int month = 1; month <= want.scheduleLength; ++month) {
      EXPECT_EQ(got.schedule(month).OptionalBalance, want.schedule(month).OptionalBalance);
      EXPECT_EQ(got.schedule(month).TraditionalBalance, want.schedule(month).TraditionalBalance);
      EXPECT_EQ(got.extraPayments(month), want.extraPayments(month)) << month;
    }
    EXPECT_EQ(loaded.machine.printed(), typed.machine.printed());
  }
}

// The file appears after the first data entry, is written again after a
// summary with its rate, and a hand-written file stays as it is while
// nothing changes.
TEST(ClientFileSession, TheFileIsWrittenAfterDataEntryAndSummaryWhenSomethingChanged) {
  const auto path = ClientFolder() / "client.toml";
  Session first;
  Attach(first, path);
  first.machine.Type(Clients()[0].typed);
  ASSERT_FALSE(first.Play().has_value());
  const std::string entered = FileBytes(path);
  EXPECT_NE(entered.find("client = \"Jane Doe\""), std::string::npos);
  EXPECT_EQ(entered.find("investment_rate"), std::string::npos);
  first.run.clientFile.reset();

  WriteFile(path, Clients()[1].file);
  Session second;
  Attach(second, path);
  second.machine.Type("x" + std::string(12, '\n')).Extended(scan::End).Type("8\nS\n8\n   ");
  ASSERT_FALSE(second.Play().has_value());
  EXPECT_EQ(FileBytes(path), Clients()[1].file);

  second.run.clientFile.reset();
  Session third;
  Attach(third, path);
  third.machine.Type("x" + std::string(12, '\n')).Extended(scan::End).Type("8\nS\n6.5\n   ");
  ASSERT_FALSE(third.Play().has_value());
  EXPECT_NE(FileBytes(path).find("investment_rate = 6.5\n"), std::string::npos);
}

class FailingFolder : public FileSystem {
 public:
  bool failing = true;
  int opensToFail = 1000;
  int Open(const std::string& path, int flags, mode_t mode) override {
    if (failing && opensToFail > 0) {
      --opensToFail;
      errno = EACCES;
      return -1;
    }
    return FileSystem::Open(path, flags, mode);
  }
};

// A save that fails is told on row 24 under the menu; the run goes on and the
// next save writes the file.
TEST(ClientFileSession, AFailedSaveIsShownOnTheMessageLineAndTheRunGoesOn) {
  const auto path = ClientFolder() / "client.toml";
  auto files = std::make_shared<FailingFolder>();
  Session session;
  Attach(session, path, files);
  session.machine.Type(Clients()[0].typed);
  ASSERT_FALSE(session.Play().has_value());
  const Screen& screen = session.run.console.screen();
  EXPECT_EQ(testing::Row(screen, 24), "Client file client.toml not saved: Permission denied");
  EXPECT_EQ(screen.cursorRow(), 21);
  EXPECT_FALSE(std::filesystem::exists(path));

  files->failing = false;
  session.machine.Type(Clients()[0].typed + "8\nS\n8\n   ");
  ASSERT_FALSE(session.Play().has_value());
  EXPECT_EQ(testing::Row(screen, 24), "");
  EXPECT_NE(FileBytes(path).find("investment_rate = 8\n"), std::string::npos);
}

// A file without write permission is opened to be read: the first save that
// would change it says so on row 24, and the file is never replaced.
TEST(ClientFileSession, AReadOnlyFileIsToldAtTheFirstSaveAndKept) {
  const auto path = ClientFolder() / "client.toml";
  WriteFile(path, Clients()[1].file);
  ::chmod(path.c_str(), 0444);
  Session session;
  Attach(session, path);
  session.machine.Type("x" + std::string(12, '\n')).Extended(scan::End).Type("8\nS\n6.5\n   ");
  ASSERT_FALSE(session.Play().has_value());
  EXPECT_EQ(testing::Row(session.run.console.screen(), 24),
            "Client file client.toml not saved: the file is read-only");
  EXPECT_EQ(FileBytes(path), Clients()[1].file);
}

// Changes made after a failed save are not lost at 99: the save is tried once
// more, and a save that still fails is told before prepay ends.
TEST(ClientFileSession, AtTheEndAFailedSaveIsTriedAgainAndToldIfItStillFails) {
  for (const bool folderMended : {true, false}) {
    SCOPED_TRACE(folderMended);
    const auto path = ClientFolder() / "client.toml";
    // Mended: only the save after the data entry fails (its temporary file and
    // nothing else is opened).
    auto files = std::make_shared<FailingFolder>();
    files->opensToFail = folderMended ? 1 : 1000;
    Session session;
    session.machine.RecordShownScreens();
    Attach(session, path, files);
    session.machine.Type(Clients()[0].typed + "99\n");
    session.machine.NoKey().Type(" ");
    EXPECT_EQ(session.Play(), folderMended ? 0 : 1);
    if (folderMended) {
      EXPECT_NE(FileBytes(path).find("client = \"Jane Doe\""), std::string::npos);
      EXPECT_EQ(session.machine.keysLeft(), 2u) << "nothing waited for a key";
    } else {
      EXPECT_EQ(session.machine.keysLeft(), 0u);
      EXPECT_EQ(testing::Row(session.machine.shownScreens().back(), 24),
                "Client file client.toml not saved: Permission denied (press a key)");
      EXPECT_FALSE(std::filesystem::exists(path));
    }
  }
}

// What the saved file gives when reopened: the terms and plan the session
// had, and the figures of its last summary.
void ExpectTheFileGivesTheSessionsFigures(const Session& session,
                                          const std::filesystem::path& path) {
  auto read = ReadClientFile(FileBytes(path), "client.toml");
  const auto* problem = (read ? nullptr : &read.error());
  ASSERT_EQ(problem, nullptr) << problem->line << ": " << problem->what;
  const LoanPlan& reopened = *read.value().plan;
  const LoanPlan& held = session.run.plan;
  // The file keeps the lump sums, not the Y/N answer: a Y with none reopens as N.
  LoanTerms typed = session.run.plan.terms;
  typed.lumpSumAnswer = reopened.terms.lumpSumAnswer;
  EXPECT_TRUE(reopened.terms == typed);
  EXPECT_EQ(reopened.scheduleLength, held.scheduleLength);
  for (int month = 1; month <= held.scheduleLength; ++month) {
    EXPECT_EQ(reopened.schedule(month), held.schedule(month)) << month;
    EXPECT_EQ(reopened.extraPayments(month), held.extraPayments(month)) << month;
  }
  EXPECT_EQ(reopened.totalOptionalInterest, held.totalOptionalInterest);
  if (!session.run.plan.terms.investmentRate)
    return;  // no summary shown
  const SavingsFigures savings = SavingsAnalysis(reopened, *session.run.plan.terms.investmentRate);
  EXPECT_EQ(savings.firstYearExtra, session.run.savings.firstYearExtra);
  EXPECT_EQ(savings.presentValue, session.run.savings.presentValue);
}

// A term shortened at menu 10 leaves no extra amount in force after it: the
// summary shows what the saved file gives, and what typing the same values
// afresh gives.
TEST(ClientFileSession, AShortenedTermKeepsNoExtraAmountsAfterIt) {
  const auto path = ClientFolder() / "client.toml";
  Session session;
  Attach(session, path);
  session.machine.Type("x20000\n360\n5\n0\n\n1\n15\n2027\nAnn Lee\n2 Elm St\n50\nn\n")
      .Type("10\n\n5\n\n\n30000\n" + std::string(7, '\n'))
      .Type("8\nS\n5\n   ");
  ASSERT_FALSE(session.Play().has_value());
  EXPECT_NEAR(session.run.plan.totalOptionalInterest, 532.97, 0.005);
  EXPECT_EQ(session.run.savings.firstYearExtra, 250);
  ExpectTheFileGivesTheSessionsFigures(session, path);
}

// The lump sums a shortened term drops are named on row 24, with their months
// (as many as the row holds), and leave the file; those within the new term stay.
TEST(ClientFileSession, AShortenedTermSaysWhichLumpSumsItDropped) {
  const auto LumpSum = [](const std::string& month, int amount) {
    return "[[lump_sum]]\nmonth = \"" + month + "\"\namount = " + std::to_string(amount) + "\n";
  };
  const struct {
    std::string dropped;
    std::string told;
  } cases[] = {
      {LumpSum("2050-06", 30000) + LumpSum("2051-07", 5000),
       "2 lump sums after the new term were dropped: $30,000 in June 2050, ..."},
      {LumpSum("2047-02", 500), "1 lump sum after the new term was dropped: $500 in February 2047"},
      {LumpSum("2047-05", -20) + LumpSum("2048-05", 0),
       "2 lump sums after the new term were dropped: -$20 in May 2047, $0 in May 2048"},
  };
  for (const auto& c : cases) {
    const auto path = ClientFolder() / "client.toml";
    WriteFile(path,
              "original_balance = 20000\nterm_months = 360\ninterest_rate = 5\n"
              "next_payment = \"2027-01-15\"\nextra_monthly = 50\n" +
                  LumpSum("2028-03", 1000) + c.dropped);
    Session session;
    session.machine.RecordShownScreens();
    Attach(session, path);
    session.machine.Type("x\n240\n" + std::string(10, '\n')).Extended(scan::End);
    ASSERT_FALSE(session.Play().has_value());
    std::vector<std::string> told;
    for (const Screen& screen : session.machine.shownScreens()) {
      std::string row = testing::Row(screen, 24);
      row.erase(row.find_last_not_of(' ') + 1);
      if (row.find("lump sum") != std::string::npos && (told.empty() || told.back() != row))
        told.push_back(row);
    }
    EXPECT_EQ(told, std::vector<std::string>{c.told});
    const std::string saved = FileBytes(path);
    EXPECT_NE(saved.find("\"2028-03\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("[[lump_sum]]"), saved.rfind("[[lump_sum]]")) << saved;
  }
}

// A recast month the shortened term no longer holds cannot be kept (the file
// would be refused when read again): it is dropped, and row 24 says so.
TEST(ClientFileSession, AShortenedTermSaysItDroppedTheRecastMonth) {
  const auto path = ClientFolder() / "client.toml";
  WriteFile(path,
            "original_balance = 20000\nterm_months = 360\ninterest_rate = 5\n"
            "next_payment = \"2027-01-15\"\nrecast_month = \"2049-06\"\nrecast_fee = 100\n");
  Session session;
  session.machine.RecordShownScreens();
  Attach(session, path);
  session.machine.Type("x\n240\n" + std::string(10, '\n')).Extended(scan::End).Type(" 99\n");
  ASSERT_EQ(session.Play(), 0);
  bool told = false;
  for (const Screen& screen : session.machine.shownScreens())
    told = told || testing::Row(screen, 24)
                       .starts_with(
                           "Recast month June 2049 is outside the plan now: dropped (press a key)");
  EXPECT_TRUE(told);
  EXPECT_FALSE(session.run.plan.terms.recast.month);
  EXPECT_EQ(FileBytes(path).find("recast_month"), std::string::npos) << FileBytes(path);
}

// Extra amounts after a shortened term that hid a lump sum below zero: the
// session now refuses them as the reopened file would, and the client is
// saved only once the grid mends the lump sum (a new level amount keeps it).
TEST(ClientFileSession, ALumpSumBelowZeroIsCheckedAgainstTheShortenedTerm) {
  const auto path = ClientFolder() / "client.toml";
  WriteFile(path,
            "original_balance = 20000\nterm_months = 360\ninterest_rate = 5\n"
            "next_payment = \"2027-01-15\"\nextra_monthly = 50\n"
            "[[lump_sum]]\nmonth = \"2027-02\"\namount = -2100\n");
  Session session;
  session.machine.RecordShownScreens();
  Attach(session, path);
  session.machine.Type("x\n5\n\n\n30000\n" + std::string(7, '\n'))
      .Extended(scan::End)
      .Type("50\ny\n")
      .Extended(scan::Down)
      .Type("50")
      .Extended(scan::End)
      .Type("8\nS\n5\n   ");
  ASSERT_FALSE(session.Play().has_value());
  bool told = false;
  for (const Screen& screen : session.machine.shownScreens()) {
    told = told ||
           testing::Row(screen, 24)
                   .rfind("These extra payments would pay the loan off later, not sooner", 0) == 0;
  }
  EXPECT_TRUE(told);
  EXPECT_EQ(session.run.plan.terms.extraPayments(2), 50);
  ExpectTheFileGivesTheSessionsFigures(session, path);
}

// A balance typed on its own stays that across a save, even once it equals
// the rolled-forward balance: a new original balance after reopening keeps
// it, as it does in the session that typed it.
TEST(ClientFileSession, ABalanceEnteredOnItsOwnStaysSoWhenItEqualsTheRolledForwardOne) {
  const auto path = ClientFolder() / "client.toml";
  const std::string newOriginalBalance = "10\n25000\n" + std::string(11, '\n');
  Session typed;
  Attach(typed, path);
  typed.machine.Type("x30000\n360\n5\n0\n20000\n1\n15\n2027\nAnn Lee\n\n50\nn\n")
      .Type("10\n20000\n" + std::string(11, '\n'));
  ASSERT_FALSE(typed.Play().has_value());
  ASSERT_EQ(typed.run.plan.terms.originalBalance, typed.run.plan.terms.outstandingBalance);
  ASSERT_TRUE(typed.run.plan.terms.outstandingBalanceEntered);
  ExpectTheFileGivesTheSessionsFigures(typed, path);
  typed.run.clientFile.reset();

  Session reopened;
  Attach(reopened, path);
  reopened.machine.Type("x" + std::string(12, '\n') + newOriginalBalance);
  ASSERT_FALSE(reopened.Play().has_value());
  typed.machine.Type(newOriginalBalance);
  ASSERT_FALSE(typed.Play().has_value());
  EXPECT_EQ(reopened.run.plan.terms.outstandingBalance, 20000);
  EXPECT_EQ(reopened.run.plan.terms, typed.run.plan.terms);
}

// The program itself, on a file it cannot use: status 2 before the title, one
// message naming the file, the line and what is wrong, the file as it was and
// no lock file left beside it.
TEST(ClientFileSession, ABadFileStopsTheProgramNamingTheLine) {
  const std::string good =
      "original_balance = 100000\nterm_months = 360\ninterest_rate = 10\n"
      "next_payment = \"1995-12-15\"\n";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"original_balance = [\n", ":1: "},
      {"term_months = 360\ninterest_rate = 10\nnext_payment = \"1995-12-15\"\n",
       ":1: original_balance is missing"},
      {good + "interest_ratee = 10\n", ":5: unknown key interest_ratee"},
      {"original_balance = 100000\nterm_months = 360\ninterest_rate = 25\n"
       "next_payment = \"1995-12-15\"\n",
       ":3: interest_rate must be from 1 to 20"},
      {good + "payments_made = 361\n", ":5: payments_made must be from 0 to the term, 360"},
      {good + "client = 7\n", ":5: client must be a quoted text"},
      {good + "\n[[lump_sum]]\nmonth = \"2025-12\"\namount = 100\n",
       ":7: lump_sum month 2025-12 is outside the term"},
      {good + "\n[[lump_sum]]\nmonth = \"1996-01\"\namount = -500\n",
       ":8: these extra amounts would pay the loan off later, not sooner"},
      {"original_balance = 100000\nterm_months = 360\ninterest_rate = 10\n"
       "next_payment = \"1995-13-15\"\n",
       ":4: next_payment must have a month from 1 to 12 and a day from 1 to 31"},
      {"original_balance = 100000\nterm_months = 360\ninterest_rate = 10\n"
       "next_payment = \"9950-01-15\"\n",
       ":4: next_payment must have a year from 1 to 9949"},
      {"original_balance = 1\nterm_months = 360\ninterest_rate = 10\n"
       "next_payment = \"1995-12-15\"\n",
       ":1: the monthly payment of 0.01 does not pay off original_balance"},
      {"original_balance = 1000\nterm_months = 480\ninterest_rate = 20\n"
       "next_payment = \"1995-12-15\"\n",
       ":1: the monthly payment of 16.67 does not pay off original_balance"},
      {good + "outstanding_balance = 0\n", ":5: outstanding_balance must be above 0"},
      {"\u00e9 = 1\n", ":1: "},
  };
  for (const auto& c : cases) {
    const auto folder = ClientFolder();
    const auto path = folder / "client.toml";
    WriteFile(path, c.text);
    const std::string errors = (folder / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT, 0644);
    std::string binary = PREPAY_BINARY;
    std::string file = path.string();
    char* argv[] = {binary.data(), file.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.text;
    const std::string said = FileBytes(errors);
    EXPECT_EQ(said.rfind("prepay: " + file + c.message, 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(FileBytes(path), c.text);
    EXPECT_FALSE(std::filesystem::exists(folder / ".client.toml.lock")) << c.text;
  }
}

}  // namespace
}  // namespace prepay
