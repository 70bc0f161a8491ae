#include "export_command/export_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

#include "export/plan_printout.h"
#include "support/export_files.h"
#include "support/json_schema.h"
#include "support/loan.h"

namespace prepay {
namespace {

namespace fs = std::filesystem;

using Ran = testing::ExportRan;
using testing::Export;

class ExportCommand : public ::testing::Test {
 protected:
  ExportCommand() {
    testing::WriteFile(client, testing::ClientFile({}, "investment_rate = 8\n"));
    testing::WriteFile(earlier, "earlier export\n");
  }
  std::string In(const std::string& name) const { return (folder / name).string(); }
  fs::path folder = testing::ExportFolder();
  std::string client = In("client.toml");
  std::string earlier = In("earlier.txt");
};

// The client file gives the same loan as the same values typed.
TEST_F(ExportCommand, WritesEveryOutputAndStandardOutputAsTheReportsPrintThem) {
  const testing::TypedLoan lee{87500, 7.125, 180, 12, 2, 28, 2027, 75, "Lee Sample", "4 Oak Road"};
  testing::WriteFile(client, testing::ClientFile(lee));
  const Ran ran =
      Export({client, "--investment-rate", "5", "--plan", "both", "--printer-charset", "cp437", "-",
              In("plan.txt"), In("plan.csv"), In("plan.json"), In("plan.pdf"), earlier});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const auto model = testing::EnterLoan(lee);
  const std::string text = PlanPrintout(*model, {5, SchedulePlans::Both}, PrinterCharset::Cp437);
  EXPECT_EQ(ran.out, text);
  EXPECT_EQ(testing::FileBytes(In("plan.txt")), text);
  EXPECT_EQ(testing::FileBytes(earlier), text) << "an earlier output is replaced whole";
  EXPECT_EQ(testing::FileBytes(In("plan.pdf")).substr(0, 5), "%PDF-");
  EXPECT_EQ(fs::file_size(In("plan.csv")) > 0 && fs::file_size(In("plan.json")) > 0, true);
  EXPECT_EQ(testing::JsonSchemaProblems(In("plan.json")), "");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 6u) << "no temporary file is left";
}

// A loan of the rates written from 2012 to 2021, through every output: the
// printout is the reports' own, the JSON matches the schema, both PDFs are made.
TEST_F(ExportCommand, ALoanAtTwoAndSevenEighthsPercentGoesThroughEveryOutput) {
  const testing::TypedLoan low{185000, 2.875, 360, 0, 3, 1, 2021, 150, "Robin Lowrate", "9 Lane"};
  testing::WriteFile(client, testing::ClientFile(low));
  const Ran ran = Export({client, "--investment-rate", "4", "--plan", "both", In("plan.txt"),
                          In("plan.csv"), In("plan.json"), In("plan.pdf")});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const Ran printout = Export({client, "--investment-rate", "4", "--plan", "both", "--layout",
                               "printout", In("printout.pdf")});
  ASSERT_EQ(printout.status, 0) << printout.err;
  const auto model = testing::EnterLoan(low);
  EXPECT_EQ(testing::FileBytes(In("plan.txt")),
            PlanPrintout(*model, {4, SchedulePlans::Both}, PrinterCharset::Utf8));
  EXPECT_EQ(testing::FileBytes(In("plan.pdf")).substr(0, 5), "%PDF-");
  EXPECT_EQ(testing::FileBytes(In("printout.pdf")).substr(0, 5), "%PDF-");
  EXPECT_EQ(testing::JsonSchemaProblems(In("plan.json")), "");
  const std::string csv = testing::FileBytes(In("plan.csv"));
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), model->scheduleLength + 1);
}

// A file without a rate and no option: one line naming the file and the
// option to give, not the usage of a command given wrongly.
TEST_F(ExportCommand, WithoutAnyInvestmentRateOneLineNamesTheFileAndTheOption) {
  testing::WriteFile(client, testing::ClientFile({}));
  const Ran ran = Export({client, In("plan.json")});
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.err, "prepay: " + client + " holds no investment_rate: give one with " +
                         "--investment-rate R\n");
  EXPECT_FALSE(fs::exists(In("plan.json")));
}

// A client paying on the 31st: the CSV and JSON the command writes hold only
// dates a calendar has, and the JSON matches the schema.
TEST_F(ExportCommand, ADueDayOf31GivesFilesWithRealDates) {
  testing::WriteFile(
      client, testing::ClientFile({.month = 1, .day = 31, .year = 2027}, "investment_rate = 8\n"));
  const Ran ran = Export({client, "--plan", "both", In("plan.csv"), In("plan.json")});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(testing::JsonSchemaProblems(In("plan.json")), "");
  std::istringstream csv(testing::FileBytes(In("plan.csv")));
  std::string line;
  std::getline(csv, line);
  int rows = 0;
  while (std::getline(csv, line)) {
    int year = 0;
    unsigned month = 0, day = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%*d,%4d-%2u-%2u,", &year, &month, &day), 3) << line;
    ASSERT_TRUE((std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}).ok())
        << line;
    ++rows;
  }
  EXPECT_GT(rows, 300);
  EXPECT_NE(testing::FileBytes(In("plan.csv")).find("\n2,2027-02-28,"), std::string::npos);
}

// A FIFO or a character device (also behind a link) is written to as a shell
// redirection would; only a regular file is replaced, and a folder or a
// socket is refused, naming it.
TEST_F(ExportCommand, StreamsAreWrittenToAndOnlyRegularFilesAreReplaced) {
  const std::string fifo = In("pipe.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A device node of the test's own where it may make one (as root, where a
  // fault would otherwise replace the machine's /dev/null).
  std::string device = "/dev/null";
  if (::mknod(In("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0)
    device = In("null");
  fs::create_symlink(device, In("null.csv"));
  fs::create_directory(In("folder.json"));
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = In("socket.txt");
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  // Opened first, so that the export's open finds its reader; a run that never
  // writes to the FIFO leaves it unread rather than waiting forever.
  const int reading = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reading, 0);
  std::string read;
  std::thread reader([&] {
    for (;;) {
      pollfd ready{reading, POLLIN, 0};
      char buffer[4096];
      if (::poll(&ready, 1, 10000) <= 0)
        break;
      const ssize_t got = ::read(reading, buffer, sizeof buffer);
      if (got <= 0)
        break;
      read.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(reading);
  });
  const Ran ran = Export({client, fifo, In("null.csv"), In("folder.json"), socketPath});
  reader.join();
  ::close(socket);
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err, "prepay: cannot write " + In("folder.json") + ": Is a directory\n" +
                         "prepay: cannot write " + socketPath + ": it is a socket\n");
  EXPECT_EQ(read, PlanPrintout(*testing::EnterLoan({}), {8, SchedulePlans::Optional},
                               PrinterCharset::Utf8));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_symlink(In("null.csv")));
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_TRUE(fs::is_empty(In("folder.json")));
}

// Temporary files that killed exports left beside an output go at the next
// export of it; those of live processes and of other files stay.
TEST_F(ExportCommand, TemporaryFilesOfEndedExportsAreRemoved) {
  const pid_t ended = ::fork();
  if (ended == 0)
    _exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string abandoned = In(".plan.csv.tmp" + std::to_string(ended));
  const std::string live = In(".plan.csv.tmp1");
  const std::string other = In(".other.csv.tmp" + std::to_string(ended));
  for (const std::string& temporary : {abandoned, live, other}) testing::WriteFile(temporary, "x");
  ASSERT_EQ(Export({client, In("plan.csv")}).status, 0);
  EXPECT_FALSE(fs::exists(abandoned));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other));
}

struct Failure {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the folder
  const char* clientFile;         // null: the reference client with a rate
  int status;
  const char* says;
};

class ExportFailure : public ExportCommand, public ::testing::WithParamInterface<Failure> {};

// A usage error or a bad client file writes nothing (exit 2); an output that
// cannot be written is named (exit 1) and leaves the earlier file whole.
TEST_P(ExportFailure, ExitsWithItsStatusAndLeavesEarlierFilesWhole) {
  const Failure& f = GetParam();
  if (f.clientFile != nullptr)
    testing::WriteFile(client, f.clientFile);
  std::vector<std::string> args = {client};
  for (std::string arg : f.args) {
    if (const std::size_t at = arg.find('@'); at != std::string::npos)
      arg.replace(at, 1, folder.string());
    args.push_back(arg);
  }
  args.insert(args.begin() + 1, In("new.txt"));
  const Ran ran = Export(args);
  EXPECT_EQ(ran.status, f.status) << ran.err;
  EXPECT_NE(ran.err.find(f.says), std::string::npos) << ran.err;
  EXPECT_EQ(testing::FileBytes(earlier), "earlier export\n");
  EXPECT_EQ(fs::exists(In("new.txt")), f.status == 1) << "written only when the run went ahead";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportFailure,
    ::testing::Values(
        Failure{"unknownExtension", {"@/earlier.txt", "@/plan.doc"}, nullptr, 2, "plan.doc"},
        Failure{"missingValue", {"@/earlier.txt", "--plan"}, nullptr, 2, "--plan needs a value"},
        Failure{"badPlan", {"--plan", "neither", "@/earlier.txt"}, nullptr, 2, "neither"},
        Failure{"badPaper", {"--paper", "legal", "@/earlier.txt"}, nullptr, 2, "legal"},
        Failure{"badRate", {"--investment-rate", "30", "@/earlier.txt"}, nullptr, 2, "30"},
        Failure{"unknownOption", {"--colour", "@/earlier.txt"}, nullptr, 2, "--colour"},
        Failure{"noRate",
                {"@/earlier.txt"},
                "original_balance = 1000\nterm_months = 12\ninterest_rate = 5\n"
                "next_payment = \"2000-01-01\"\n",
                2,
                "--investment-rate"},
        Failure{"missingRequired",
                {"@/earlier.txt"},
                "term_months = 12\ninterest_rate = 5\nnext_payment = \"2000-01-01\"\n",
                2,
                "original_balance is missing"},
        Failure{"badToml",
                {"@/earlier.txt"},
                "client = \"Lee\"\noriginal_balance = = 1\n",
                2,
                "client.toml:2"},
        Failure{"unwritable", {"@/earlier.txt/plan.csv"}, nullptr, 1, "earlier.txt/plan.csv"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportHelp, ListsTheOptions) {
  const Ran ran = Export({"--help"});
  EXPECT_EQ(ran.status, 0);
  for (const char* option : {"--investment-rate", "--plan", "--paper", "--printer-charset"})
    EXPECT_NE(ran.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace prepay
