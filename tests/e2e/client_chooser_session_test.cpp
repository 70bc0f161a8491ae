#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/client_chooser.h"
#include "app/client_keeping.h"
#include "client_files/client_file.h"
#include "client_files/client_folder.h"
#include "machine/platform/headless_platform.h"
#include "support/client_files.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

using testing::FileBytes;
using testing::Row;
using testing::WriteFile;

constexpr int kFirstListRow = 5;
constexpr int kFindRow = 23;
constexpr int kMessageRow = 24;

std::string Client(const std::string& name, const std::string& address, int extra = 100,
                   const std::string& rate = "10") {
  return "client = \"" + name + "\"\naddress = \"" + address +
         "\"\noriginal_balance = 100000\nterm_months = 360\ninterest_rate = " + rate +
         "\nnext_payment = \"1995-12-15\"\nextra_monthly = " + std::to_string(extra) + "\n";
}

// Five clients and a file that cannot be used, their file names in another
// order than their names.
std::filesystem::path FiveClients() {
  const std::filesystem::path folder = testing::ClientFolder() / "book";
  std::filesystem::create_directories(folder);
  WriteFile(folder / "a-lee.toml", Client("Lee Sample", "4 Oak Road", 75, "7.125"));
  WriteFile(folder / "b-pat.toml", Client("Pat Homeowner", "12 Elm Street"));
  WriteFile(folder / "c-jose.toml", Client("Jos\u00e9 N\u00fa\u00f1ez", "7 Via Roma"));
  WriteFile(folder / "d-emile.toml", Client("\u00c9mile Zola", "1 Rue Lepic"));
  WriteFile(folder / "e-ann.toml", Client("Ann Berg", "12 Elm Street"));
  WriteFile(folder / "f-bad.toml", Client("Bad Rate", "9 High St", 100, "30"));
  WriteFile(folder / "notes.txt", "not a client\n");
  return folder;
}

// The chooser on the headless machine: type the keys, then Play().
struct Chooser {
  // Printing goes to the target when one is named, as --printer names it.
  explicit Chooser(std::filesystem::path where, const std::string& printer = "")
      : folder(std::move(where)),
        machine(printer.empty() ? std::make_unique<HeadlessPlatform>()
                                : std::make_unique<HeadlessPlatform>(
                                      MakeSinkForTarget(printer), PrinterCharset::Utf8, printer)),
        run(*machine) {}

  // The exit status at Esc or 99, nothing when the keys ran out first.
  std::optional<int> Play() {
    auto listed = ListClientFolder(folder);
    EXPECT_TRUE(listed);
    try {
      return RunClientChooser(run, folder, std::move(*listed));
    } catch (const SessionEnded&) {
      return std::nullopt;
    }
  }
  const Screen& screen() const { return run.console.screen(); }
  // The name column of the listed rows, as shown.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int row = kFirstListRow; row < kFindRow - 1; ++row) {
      const std::string text = Row(screen(), row);
      if (text.size() > 2)
        names.push_back(text.substr(2, text.find("  ", 2) - 2));
    }
    return names;
  }
  // The screen row the cursor's client stands on (shown in reverse video).
  int SelectedRow() const {
    for (int row = kFirstListRow; row < kFindRow; ++row) {
      if (screen().At(row, 3).background == 7)
        return row;
    }
    return 0;
  }

  std::filesystem::path folder;
  std::unique_ptr<HeadlessPlatform> machine;
  Run run;
};

TEST(ClientChooser, ListsTheClientsByNameAndTypingFiltersByNameOrAddressInAnyCase) {
  Chooser chooser(FiveClients());
  ASSERT_EQ(chooser.Play(), std::nullopt);
  EXPECT_EQ(chooser.Names(),
            (std::vector<std::string>{"Ann Berg", "Bad Rate", "\x90mile Zola",  // É under E
                                      "Jos\x82 N\xa3\xa4"
                                      "ez",
                                      "Lee Sample", "Pat Homeowner"}));
  auto lee = ReadClient((chooser.folder / "a-lee.toml").string());
  ASSERT_TRUE(lee);
  const PaymentDate payoff = lee->plan->paymentDates(lee->plan->optionalPayoffMonth);
  char month[16];
  std::snprintf(month, sizeof month, "%04d-%02d", payoff.Year, payoff.Month);
  EXPECT_EQ(
      Row(chooser.screen(), kFirstListRow + 4),
      testing::Line({{3, "Lee Sample"},
                     {21, "4 Oak Road"},
                     {36, "  100,000.00"},
                     {49, " 7.125"},
                     {56, "    75"},
                     {63, month},
                     {71, LastSavedText(*ReadFolderClient(chooser.folder / "a-lee.toml").lastSaved)
                              .substr(0, 10)}}));
  EXPECT_EQ(chooser.SelectedRow(), kFirstListRow);
  EXPECT_NE(Row(chooser.screen(), kFindRow).find("6 of 6"), std::string::npos);

  const struct {
    std::string typed;
    std::vector<std::string> names;
  } filters[] = {
      {"ELM", {"Ann Berg", "Pat Homeowner"}},
      {"elm s", {"Ann Berg", "Pat Homeowner"}},
      {"\x90MILE", {"\x90mile Zola"}},  // É typed finds Émile
      {"\x82mile", {"\x90mile Zola"}},  // é typed finds Émile
      {"n\xa3\xa4",
       {"Jos\x82 N\xa3\xa4"
        "ez"}},
      {"oak", {"Lee Sample"}},
      {"nobody", {"No client matches."}},
  };
  for (const auto& filter : filters) {
    Chooser typed(chooser.folder);
    typed.machine->Type(filter.typed);
    ASSERT_EQ(typed.Play(), std::nullopt);
    EXPECT_EQ(typed.Names(), filter.names) << filter.typed;
    EXPECT_EQ(Row(typed.screen(), kFindRow).rfind("     Find: " + filter.typed, 0), 0u);
  }
  // Backspace takes a letter back.
  Chooser corrected(chooser.folder);
  corrected.machine->Type("oakx\b");
  ASSERT_EQ(corrected.Play(), std::nullopt);
  EXPECT_EQ(corrected.Names(), (std::vector<std::string>{"Lee Sample"}));
}

TEST(ClientChooser, TheMovementKeysMoveTheCursorAndThePage) {
  const std::filesystem::path folder = testing::ClientFolder() / "many";
  std::filesystem::create_directories(folder);
  for (int i = 0; i < 40; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    WriteFile(folder / ("c" + n + ".toml"), Client("Client " + n, n + " Main St"));
  }
  const struct {
    std::vector<uint8_t> keys;
    std::string first;  // the first row shown
    std::string selected;
  } moves[] = {
      {{scan::Down, scan::Down}, "Client 00", "Client 02"},
      {{scan::Down, scan::Up, scan::Up}, "Client 00", "Client 00"},
      {{scan::PageDown}, "Client 01", "Client 17"},
      {{scan::PageDown, scan::PageDown, scan::PageDown}, "Client 23", "Client 39"},
      {{scan::End}, "Client 23", "Client 39"},
      {{scan::End, scan::PageUp}, "Client 22", "Client 22"},
      {{scan::End, scan::Home}, "Client 00", "Client 00"},
  };
  for (const auto& move : moves) {
    Chooser chooser(folder);
    for (const uint8_t key : move.keys) chooser.machine->Extended(key);
    ASSERT_EQ(chooser.Play(), std::nullopt);
    ASSERT_FALSE(chooser.Names().empty());
    EXPECT_EQ(chooser.Names().front(), move.first);
    ASSERT_NE(chooser.SelectedRow(), 0);
    EXPECT_EQ(Row(chooser.screen(), chooser.SelectedRow()).substr(2, 9), move.selected);
  }
}

// Enter opens the client as `prepay FILE` does (the title, then its values
// on the input screen); 99 at its menu comes back to the list with the
// cursor on it and its row as the session left it.
TEST(ClientChooser, EnterOpensAClientAnd99ReturnsWithItsRowUpdated) {
  Chooser chooser(FiveClients());
  chooser.machine->Type("lee\n");
  chooser.machine->Type("x" + std::string(10, '\n') + "200\n\n");  // extra 75 becomes 200
  chooser.machine->Type("99\n");
  chooser.machine->Type("\b\b\b");  // the whole list again
  ASSERT_EQ(chooser.Play(), std::nullopt);
  EXPECT_NE(FileBytes(chooser.folder / "a-lee.toml").find("extra_monthly = 200\n"),
            std::string::npos);
  const int row = chooser.SelectedRow();
  ASSERT_EQ(row, kFirstListRow + 4);
  const std::string shown = Row(chooser.screen(), row);
  EXPECT_EQ(shown.substr(2, 10), "Lee Sample");
  EXPECT_EQ(shown.substr(55, 6), "   200");
  EXPECT_LT(shown.substr(62, 7), "2018-02");  // paid off sooner than with 75
  // The session gave the file back.
  EXPECT_EQ(ClientFile::HeldElsewhere(chooser.folder / "a-lee.toml"), std::nullopt);
}

// What others did to the folder while a client was open is listed on return:
// here the session's own printout, a file that is not a client.
TEST(ClientChooser, OnReturnTheListHoldsWhatCameIntoTheFolderMeanwhile) {
  const std::filesystem::path folder = FiveClients();
  Chooser chooser(folder, (folder / "printed.toml").string());
  chooser.machine->Type("lee\n").Type("x" + std::string(12, '\n'));
  chooser.machine->Type("4\nP\n \n99\n\b\b\b");  // the table ends with a pause
  ASSERT_EQ(chooser.Play(), std::nullopt);
  const std::vector<std::string> names = chooser.Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "printed.toml"), names.end());
  EXPECT_NE(Row(chooser.screen(), kFindRow).find("7 of 7"), std::string::npos);
  EXPECT_EQ(Row(chooser.screen(), chooser.SelectedRow()).substr(2, 10), "Lee Sample");
}

TEST(ClientChooser, EscAnd99EndPrepay) {
  for (const std::string keys : {"\x1b", "99\n", "lee\b\b\b99\n"}) {
    Chooser chooser(FiveClients());
    chooser.machine->Type(keys);
    EXPECT_EQ(chooser.Play(), 0) << keys;
  }
}

// A file that cannot be used is listed dimmed with its reason on row 24, and
// Enter neither opens nor changes it.
TEST(ClientChooser, ABrokenFileIsListedDimmedWithItsReasonAndNotOpened) {
  Chooser chooser(FiveClients());
  const std::string before = FileBytes(chooser.folder / "f-bad.toml");
  chooser.machine->Extended(scan::Down);  // Bad Rate, dimmed under the cursor
  chooser.machine->Type("\n");
  chooser.machine->Extended(scan::Up);
  ASSERT_EQ(chooser.Play(), std::nullopt);
  const int row = kFirstListRow + 1;
  EXPECT_EQ(Row(chooser.screen(), row).substr(0, 10), "! Bad Rate");
  EXPECT_EQ(chooser.screen().At(row, 3).foreground, 8);
  EXPECT_EQ(chooser.SelectedRow(), kFirstListRow);  // no session came between
  EXPECT_EQ(FileBytes(chooser.folder / "f-bad.toml"), before);

  Chooser selected(chooser.folder);
  selected.machine->Extended(scan::Down).Type("\n");
  ASSERT_EQ(selected.Play(), std::nullopt);
  EXPECT_NE(Row(selected.screen(), kMessageRow).find("f-bad.toml:5: interest_rate must be from"),
            std::string::npos)
      << Row(selected.screen(), kMessageRow);
  EXPECT_EQ(selected.SelectedRow(), kFirstListRow + 1);
}

TEST(ClientChooser, AFileOpenInAnotherPrepayIsMarkedAndRefused) {
  const std::filesystem::path folder = FiveClients();
  auto other = OpenClient(folder / "b-pat.toml");
  ASSERT_TRUE(other);
  Chooser chooser(folder);
  chooser.machine->Type("pat\n");
  ASSERT_EQ(chooser.Play(), std::nullopt);
  EXPECT_EQ(Row(chooser.screen(), kFirstListRow).substr(0, 15), "* Pat Homeowner");
  EXPECT_NE(Row(chooser.screen(), kMessageRow).find("is open in another prepay"), std::string::npos)
      << Row(chooser.screen(), kMessageRow);
  // Still the chooser: the title never came.
  EXPECT_EQ(Row(chooser.screen(), kFindRow).rfind("     Find: pat", 0), 0u);
}

// Ins asks for a file name: one that breaks the rules or exists is refused
// with its reason; a good one starts a client with the usual empty values,
// listed on return.
TEST(ClientChooser, InsStartsANewClientAndRefusesABadOrExistingName) {
  const struct {
    std::string typed;
    std::string reason;
  } refused[] = {
      {"a-lee", "a-lee.toml already exists"},
      {"two words", "only letters, digits, - and _"},
      {"-dash", "begins with a letter or a digit"},
      {"", "Type a name"},
  };
  for (const auto& name : refused) {
    Chooser chooser(FiveClients());
    chooser.machine->Extended(scan::Insert).Type(name.typed + "\n");
    ASSERT_EQ(chooser.Play(), std::nullopt);
    EXPECT_NE(Row(chooser.screen(), kMessageRow).find(name.reason), std::string::npos)
        << Row(chooser.screen(), kMessageRow);
  }

  Chooser chooser(FiveClients());
  chooser.machine->Extended(scan::Insert).Type("a-lee\n");
  chooser.machine->Type("x");  // the refusal stands until a key
  chooser.machine->Type(std::string(5, '\b') + "N\x82o_1\n");
  chooser.machine->Type("x100000\n360\n10\n0\n\n12\n15\n1995\nNew Person\n1 Main St\n100\nn\n99\n");
  ASSERT_EQ(chooser.Play(), std::nullopt);
  const std::filesystem::path made = chooser.folder / "N\u00e9o_1.toml";
  ASSERT_TRUE(std::filesystem::exists(made));
  EXPECT_NE(FileBytes(made).find("client = \"New Person\""), std::string::npos);
  const int row = chooser.SelectedRow();
  ASSERT_NE(row, 0);
  EXPECT_EQ(Row(chooser.screen(), row).substr(2, 10), "New Person");
  EXPECT_NE(Row(chooser.screen(), kFindRow).find("7 of 7"), std::string::npos);
}

TEST(ClientChooser, F1ExplainsTheKeysAndAnyKeyComesBack) {
  Chooser chooser(FiveClients());
  chooser.machine->RecordShownScreens();
  chooser.machine->Extended(scan::F1).Type(" ");
  ASSERT_EQ(chooser.Play(), std::nullopt);
  bool helpShown = false;
  for (const Screen& shown : chooser.machine->shownScreens())
    helpShown =
        helpShown || testing::Rows(shown).find("Ins starts a new client") != std::string::npos;
  EXPECT_TRUE(helpShown);
  EXPECT_EQ(chooser.Names().size(), 6u);
}

}  // namespace
}  // namespace prepay
