/*
 * Exports a whole folder of client files as one book, a table with a row for each client, and
 * checks it as JSON, as CSV and when the command line is wrong. BookFolder supplies the same mix
 * of good, broken and unrelated files to the tests. The JSON test takes each usable client's own
 * export as the measure for its row, and the CSV test then checks how such rows are written out as
 * text. Broken clients do not stop the book: it is written in full, and the exit status is 1.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client_files/client_folder.h"
#include "model/money.h"
#include "support/export_files.h"
#include "support/json_schema.h"
#include "support/loan.h"

namespace prepay {
namespace {

using nlohmann::json;
using testing::ClientFile;
using testing::Export;
using testing::ExportFolder;
using testing::FileBytes;
using testing::WriteFile;

std::filesystem::path BookSchemaPath() {
  return testing::PlanSchemaPath().parent_path() / "book.schema.json";
}

// A folder of five client files, two of them unusable, and files that are not
// clients: written out of order, so that the book's order is its own.
std::filesystem::path BookFolder(const std::filesystem::path& base) {
  const std::filesystem::path folder = base / "clients";
  std::filesystem::create_directories(folder);
  // The one client with a lump sum, so its row must count 1.
  WriteFile(folder / "lee.toml",
            ClientFile({87500, 7.125, 180, 12, 2, 28, 2027, 75, "Lee Sample", "4 Oak Road"},
                       "investment_rate = 8\n[[lump_sum]]\nmonth = \"2029-12\"\namount = 5000\n"));
  // The rate of 30 is refused, but the file is otherwise readable, so its row can still show the
  // name and address.
  WriteFile(folder / "broken.toml",
            ClientFile({100000, 30, 360, 0, 12, 15, 1995, 100, "Bad Rate", "1 Main St"}));
  WriteFile(folder / "ann.toml", ClientFile({}, "investment_rate = 6.5\n"));
  // Has no investment rate, so the figures that need one stay empty. The escapes undo in two
  // steps: C++ leaves \" in the file, and TOML reads that as a plain quote, giving the name
  // =HYPERLINK("x"). The comma in the address calls for quoting in the CSV.
  WriteFile(folder / "zoe.toml", ClientFile({64000, 9.5, 240, 30, 7, 1, 2024, 0,
                                             "=HYPERLINK(\\\"x\\\")", "2 Elm, Apt 3"}));
  // Not valid TOML, so unlike broken.toml it fails while being parsed.
  WriteFile(folder / "garbled.toml", "client = \"Unclosed\n");
  WriteFile(folder / "notes.txt", "not a client\n");
  WriteFile(folder / ".hidden.toml", "neither\n");
  return folder;
}

// Every figure of a book row is the one the client's own JSON export gives;
// the row of a file that cannot be used holds its reason and no figures.
TEST(BookExport, RowsAreEachClientsOwnJsonFiguresAndABrokenFileIsARowWithItsReason) {
  const std::filesystem::path base = ExportFolder();
  const std::filesystem::path folder = BookFolder(base);
  const std::filesystem::path out = base / "book.json";
  const testing::ExportRan ran = Export({"--book", folder.string(), out.string()});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(testing::JsonSchemaProblems(out, BookSchemaPath()), "");
  // One line for each file that failed, naming it.
  EXPECT_NE(ran.err.find("broken.toml:5: interest_rate must be from"), std::string::npos)
      << ran.err;
  EXPECT_NE(ran.err.find("garbled.toml:1"), std::string::npos) << ran.err;
  // Exactly two lines, one for each unusable file: the good clients and the files that are not
  // clients cause no message.
  EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 2);

  const json book = json::parse(FileBytes(out));
  std::vector<std::string> files;
  for (const json& row : book["clients"]) files.push_back(row["file"]);
  // Sorted by file name, whatever the order of writing; notes.txt and .hidden.toml have no row.
  EXPECT_EQ(files, (std::vector<std::string>{"ann.toml", "broken.toml", "garbled.toml", "lee.toml",
                                             "zoe.toml"}));

  for (const json& row : book["clients"]) {
    const std::string file = row["file"];
    SCOPED_TRACE(file);
    if (file == "broken.toml" || file == "garbled.toml") {
      EXPECT_TRUE(row["problem"].is_string());
      // The keys must be in the row and hold null. The row is const, so looking up a key does not
      // add it.
      for (const char* figure : {"outstanding_balance", "level_payment", "interest_saved",
                                 "optional_payoff_month", "present_value"})
        EXPECT_TRUE(row[figure].is_null()) << figure;
      continue;
    }
    EXPECT_TRUE(row["problem"].is_null());
    const std::filesystem::path own = base / (file + ".json");
    // The client's own export at its own rate, or at any when it has none.
    std::vector<std::string> args = {(folder / file).string(), own.string()};
    // The option goes in right after the client file, ahead of the output. The 5 is arbitrary: the
    // present value and rate of return it leads to are not compared for such a row.
    if (row["investment_rate"].is_null())
      args.insert(args.begin() + 1, {"--investment-rate", "5"});
    ASSERT_EQ(Export(args).status, 0);
    const json plan = json::parse(FileBytes(own));
    EXPECT_EQ(row["client"], plan["client"]);
    EXPECT_EQ(row["address"], plan["address"]);
    for (const char* key : {"outstanding_balance", "interest_rate", "level_payment",
                            "extra_monthly", "interest_saved"})
      EXPECT_EQ(row[key], plan[key]) << key;
    // The book holds the number of lump sums, where the client's own export holds the list of
    // them.
    EXPECT_EQ(row["lump_sums"], plan["lump_sums"].size());
    EXPECT_EQ(row["traditional_payoff_month"], plan["traditional"]["payoff_month"]);
    EXPECT_EQ(row["optional_payoff_month"], plan["optional"]["payoff_month"]);
    if (row["investment_rate"].is_null()) {
      EXPECT_TRUE(row["present_value"].is_null());
      EXPECT_TRUE(row["equivalent_rate_of_return"].is_null());
    } else {
      EXPECT_EQ(row["investment_rate"], plan["investment_rate"]);
      EXPECT_EQ(row["present_value"], plan["summary"]["present_value"]);
      EXPECT_EQ(row["equivalent_rate_of_return"], plan["summary"]["equivalent_rate_of_return"]);
    }
  }
}

// Splits at each CRLF, so "a\r\nb\r\n" gives "a" and "b". Text after the last CRLF is dropped,
// which means a final row without its line ending would be missed by the count of lines.
std::vector<std::string> CsvLines(const std::string& csv) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(csv.substr(start, end - start));
  return lines;
}

// The CSV holds the same rows for a spreadsheet: amounts in cents, texts
// quoted where they hold a comma or a quote, and a name that a spreadsheet
// would run as a formula kept as text. The date last saved is the file's.
TEST(BookExport, TheCsvHoldsTheSameRowsSafelyForASpreadsheet) {
  const std::filesystem::path base = ExportFolder();
  const std::filesystem::path folder = BookFolder(base);
  struct utimbuf when {};
  when.modtime = 1798790400;  // 2027-01-01 UTC
  // Set after BookFolder has written the file, as a later write would change its time again, and
  // before the export reads it.
  ASSERT_EQ(::utime((folder / "ann.toml").c_str(), &when), 0);
  const std::filesystem::path out = base / "book.csv";
  ASSERT_EQ(Export({"--book", folder.string(), out.string()}).status, 1);
  const std::vector<std::string> lines = CsvLines(FileBytes(out));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0],
            "file,client,address,outstanding_balance,interest_rate,level_payment,extra_monthly,"
            "lump_sums,traditional_payoff_month,optional_payoff_month,interest_saved,"
            "investment_rate,present_value,equivalent_rate_of_return,last_saved,problem");
  const auto ann = testing::EnterLoan({});
  // Runs from the file name through the two payoff months, 361 and 231, and stops before the
  // interest saved. The level payment comes from the same default loan entered in memory.
  const std::string annStart = "ann.toml,Pat Homeowner,12 Elm Street,100000.00,10," +
                               TwoDecimals(ann->monthlyPayment) + ",100,0,361,231,";
  EXPECT_EQ(lines[1].rfind(annStart, 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("," + LastSavedText(when.modtime) + ","), std::string::npos) << lines[1];
  // The twelve commas after the address enclose eleven empty fields, from outstanding_balance to
  // equivalent_rate_of_return. The date last saved comes next, so a broken file still has one.
  EXPECT_EQ(lines[2].rfind("broken.toml,Bad Rate,1 Main St,,,,,,,,,,,,", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find("interest_rate must be from"), std::string::npos);
  // An apostrophe is put before the equals sign so that a spreadsheet takes the name as text. The
  // field is then quoted and its inner quotes doubled, while the address is quoted for its comma
  // alone.
  EXPECT_EQ(lines[5].rfind("zoe.toml,\"'=HYPERLINK(\"\"x\"\")\",\"2 Elm, Apt 3\",", 0), 0u)
      << lines[5];
}

TEST(BookExport, CommandLinesItRefuses) {
  const std::filesystem::path base = ExportFolder();
  const std::filesystem::path folder = BookFolder(base);
  const std::string book = (base / "book.csv").string();
  // In turn: an output kind the book does not have, no output, two outputs, --book together with
  // --to, and a folder that does not exist.
  const std::vector<std::vector<std::string>> refused = {
      {"--book", folder.string(), (base / "book.pdf").string()},
      {"--book", folder.string()},
      {"--book", folder.string(), book, book},
      {"--book", folder.string(), "--to", base.string(), book},
      {"--book", (folder / "missing").string(), book},
  };
  for (const auto& args : refused) {
    const testing::ExportRan ran = Export(args);
    EXPECT_EQ(ran.status, 2) << args.back() << ": " << ran.err;
    // Checked after each command, so a book written by a refused one is pinned to the command that
    // wrote it.
    EXPECT_FALSE(std::filesystem::exists(book));
  }
}

}  // namespace
}  // namespace prepay
