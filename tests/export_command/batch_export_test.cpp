/*
 * Exports several client files in one run and checks what is left: the exit status, the error
 * lines and the exact list of files in the folders. The fixture writes the client files, and the
 * tests run the command through Export, whose status tells two kinds of failure apart: 2 for a
 * command line refused as a whole, 1 for a run that went ahead and lost some client or output.
 * Workers may finish in any order, so error lines and file names are sorted before they are
 * compared. The last test calls RunBatchExport itself with its own exporter, so that it can kill a
 * worker at a chosen client.
 */
#include "export_command/batch_export.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "export/plan_printout.h"
#include "export_command/export_command.h"
#include "support/export_files.h"
#include "support/json_schema.h"
#include "support/loan.h"

namespace prepay {
namespace {

namespace fs = std::filesystem;

using Ran = testing::ExportRan;

// A batch writes nothing on standard output.
Ran Export(const std::vector<std::string>& args) {
  Ran ran = testing::Export(args);
  // A non-fatal check, so the caller still gets the result and can report its status and error
  // text as well.
  EXPECT_EQ(ran.out, "");
  return ran;
}

// Sorted, so that two texts compare equal when they hold the same lines in another order. Repeated
// lines are kept, so a message printed twice still shows as a difference.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A directory iterator gives entries in no set order, hence the sort. Folders and names that start
// with a dot are listed too, which is how a temporary file left behind makes a comparison fail.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const testing::TypedLoan kLee{87500, 7.125, 180, 12, 2, 28, 2027, 75, "Lee Sample", "4 Oak Road"};
const testing::TypedLoan kAnn{120000, 6.5, 360, 24, 1, 15, 2027, 0, "Ann Other", "9 Elm Street"};

// The folder paths are members with initialisers, in the order they depend on each other, so they
// are set before the constructor's body writes into them. Only the clients folder is created here;
// out is left for the export to make, and the refusal tests rely on its absence.
class BatchExport : public ::testing::Test {
 protected:
  BatchExport() {
    fs::create_directories(clients);
    testing::WriteFile(Client("lee.toml"), testing::ClientFile(kLee, "investment_rate = 8\n"));
    testing::WriteFile(Client("ann.toml"), testing::ClientFile(kAnn, "investment_rate = 8\n"));
  }
  std::string Client(const std::string& name) const { return (clients / name).string(); }
  std::string Out(const std::string& name) const { return (out / name).string(); }
  fs::path folder = testing::ExportFolder();
  fs::path clients = folder / "clients";
  fs::path out = folder / "out";
};

// Each client's outputs, named after its file, are what the single export
// writes; the folder is made, and no temporary file is left, nor one that a
// killed export left before.
TEST_F(BatchExport, WritesEveryClientsOutputsNamedAfterItsFile) {
  // Gets the number of a process that has surely ended: the child exits at once and waitpid reaps
  // it. The temporary file named with that number below then looks like one a killed export left.
  const pid_t ended = ::fork();
  if (ended == 0)
    _exit(0);
  ::waitpid(ended, nullptr, 0);
  // Made by the test in this case only because the stale temporary file has to be there before the
  // run.
  fs::create_directory(out);
  testing::WriteFile(out / (".lee.pdf.tmp" + std::to_string(ended)), "part");
  // Both client files hold a rate of 8, so the 5 given here must win over them; the printout below
  // is computed with 5.
  const Ran ran =
      Export({"--to", out.string(), "--jobs", "2", "--format", "txt,pdf,json,csv",
              "--investment-rate", "5", "--plan", "both", Client("lee.toml"), Client("ann.toml")});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, "");
  // The list is exact, so it also proves that the stale .lee.pdf.tmp file is gone.
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"ann.csv", "ann.json", "ann.pdf", "ann.txt",
                                                    "lee.csv", "lee.json", "lee.pdf", "lee.txt"}));
  for (const auto& [name, loan] : {std::pair{"lee", kLee}, std::pair{"ann", kAnn}}) {
    SCOPED_TRACE(name);
    const std::string stem = Out(name);
    // The text output is compared whole with a printout made from the same loan in memory. The
    // other kinds get lighter checks: the PDF signature, the JSON schema and a CSV that is not
    // empty.
    EXPECT_EQ(
        testing::FileBytes(stem + ".txt"),
        PlanPrintout(*testing::EnterLoan(loan), {5, SchedulePlans::Both}, PrinterCharset::Utf8));
    EXPECT_EQ(testing::FileBytes(stem + ".pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(testing::JsonSchemaProblems(stem + ".json"), "");
    EXPECT_GT(fs::file_size(stem + ".csv"), 0u);
  }
}

// The same outputs, one client at a time or many, and PDF alone by default.
TEST_F(BatchExport, GivesTheSingleExportsBytesAndPdfByDefault) {
  ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  // Both runs happen while SOURCE_DATE_EPOCH is set, so that a time stamp in the PDFs cannot make
  // them differ. The batch goes first because it makes the out folder, into which the single
  // export then writes.
  const Ran batch = Export({"--to", out.string(), Client("lee.toml"), Client("ann.toml")});
  const Ran single = Export({Client("lee.toml"), Out("single.pdf")});
  ::unsetenv("SOURCE_DATE_EPOCH");
  // The fatal checks wait until the variable is unset again; one that failed earlier would return
  // from the test and leave it set for later tests.
  ASSERT_EQ(batch.status, 0) << batch.err;
  ASSERT_EQ(single.status, 0) << single.err;
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"ann.pdf", "lee.pdf", "single.pdf"}));
  EXPECT_EQ(testing::FileBytes(Out("lee.pdf")), testing::FileBytes(Out("single.pdf")));
}

// A client that cannot be exported is one line naming its file and why; the
// others are still written, and the status is 1.
TEST_F(BatchExport, ABadClientIsNamedAndTheRestAreStillWritten) {
  testing::WriteFile(Client("broken.toml"), "original_balance = [\n");
  testing::WriteFile(Client("norate.toml"), testing::ClientFile(kAnn));
  // A sound client with a rate: it can fail only at its JSON output, where the folder stands.
  testing::WriteFile(Client("blocked.toml"), testing::ClientFile(kAnn, "investment_rate = 8\n"));
  // An output that cannot be replaced: a folder stands in its place.
  fs::create_directories(out / "blocked.json");
  // missing.toml is never written, and norate.toml gets no help from the command line, as no
  // --investment-rate is given.
  const Ran ran = Export({"--to", out.string(), "--format", "pdf,json", Client("lee.toml"),
                          Client("broken.toml"), Client("missing.toml"), Client("norate.toml"),
                          Client("blocked.toml"), Client("ann.toml")});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(Lines(ran.err),
            Lines("prepay: " + Client("blocked.toml") + ": cannot write " + Out("blocked.json") +
                  ": Is a directory\n" + "prepay: " + Client("broken.toml") +
                  ":1: Error while parsing array: encountered end-of-file\n" +
                  "prepay: cannot read " + Client("missing.toml") +
                  ": No such file or directory\n" + "prepay: " + Client("norate.toml") +
                  " holds no investment_rate: give one with --investment-rate R\n"));
  // blocked.pdf is present although the same client's JSON failed, so one bad output does not take
  // back the other. The blocked.json listed here is the folder made above.
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"ann.json", "ann.pdf", "blocked.json",
                                                    "blocked.pdf", "lee.json", "lee.pdf"}));
}

struct Refused {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the test's folder
  // The whole first error line without its "prepay: " prefix, with "@" standing for the folder
  // here too.
  const char* says;
  bool usage;  // the export's usage follows the reason
};

class BatchRefusal : public BatchExport, public ::testing::WithParamInterface<Refused> {};

// Options that do not hold together, two clients for the same outputs, an
// output that would replace a client file: status 2 before anything is written.
TEST_P(BatchRefusal, ExitsWith2AndWritesNothing) {
  const Refused& r = GetParam();
  // The fixture's clients are joined by what single cases need: a second lee.toml in another
  // folder for sameName, and a plain file where a folder is wanted for toAFile.
  fs::create_directories(folder / "other");
  testing::WriteFile(folder / "other" / "lee.toml", testing::ClientFile(kLee));
  testing::WriteFile(folder / "file", "");
  // Replaces each "@" in the text, as a message can hold several: the sameName one has three.
  const auto inFolder = [&](std::string text) {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;)
      text.replace(at, 1, folder.string());
    return text;
  };
  std::vector<std::string> args;
  for (const std::string& arg : r.args) args.push_back(inFolder(arg));
  const Ran ran = Export(args);
  EXPECT_EQ(ran.status, 2);
  // rfind from position 0 asks whether the text starts with the reason. The line break included in
  // it pins the end of the line, while the usage may still follow.
  EXPECT_EQ(ran.err.rfind("prepay: " + inFolder(r.says) + "\n", 0), 0u) << ran.err;
  EXPECT_EQ(ran.err.find("usage:") != std::string::npos, r.usage) << ran.err;
  EXPECT_FALSE(fs::exists(out));
  // The unknownFormat case exports into the clients folder itself, so the check on out would not
  // notice files written there; this one does.
  EXPECT_EQ(FilesIn(clients), (std::vector<std::string>{"ann.toml", "lee.toml"}));
}

// Outputs take the client file's name without its extension, so clients/lee.toml and
// other/lee.toml both lead to out/lee.* and clash. The last argument turns each case's name into
// the test's suffix, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchRefusal,
    ::testing::Values(
        Refused{"sameName",
                {"--to", "@/out", "@/clients/lee.toml", "@/clients/ann.toml", "@/other/lee.toml"},
                "@/clients/lee.toml and @/other/lee.toml would both be written as @/out/lee.*; "
                "export them to different folders",
                false},
        Refused{"sameFileTwice",
                {"--to", "@/out", "@/clients/ann.toml", "@/clients/ann.toml"},
                "@/clients/ann.toml and @/clients/ann.toml would both be written as "
                "@/out/ann.*; export them to different folders",
                false},
        Refused{"unknownFormat",
                {"--to", "@/clients", "--format", "pdf,toml", "@/clients/lee.toml"},
                "--format wants kinds from pdf,txt,csv,json,html, not 'pdf,toml'",
                true},
        Refused{"noClients", {"--to", "@/out"}, "export --to needs client FILEs", true},
        Refused{
            "jobsAlone", {"--jobs", "2", "@/clients/lee.toml"}, "--jobs goes with --to DIR", true},
        Refused{"formatAlone",
                {"@/clients/lee.toml", "--format", "pdf", "@/out.pdf"},
                "--format goes with --to DIR",
                true},
        Refused{"noJobs",
                {"--to", "@/out", "--jobs", "0", "@/clients/lee.toml"},
                "--jobs wants a whole number from 1 to 1024, not '0'",
                true},
        Refused{"jobsNotANumber",
                {"--to", "@/out", "--jobs", "4x", "@/clients/lee.toml"},
                "--jobs wants a whole number from 1 to 1024, not '4x'",
                true},
        Refused{"emptyFormat",
                {"--to", "@/out", "--format", "pdf,", "@/clients/lee.toml"},
                "--format wants kinds from pdf,txt,csv,json,html, not 'pdf,'",
                true},
        Refused{
            "toAFile", {"--to", "@/file", "@/clients/lee.toml"}, "@/file is not a folder", false},
        Refused{"folderAsClient",
                {"--to", "@/out", "@/clients/"},
                "'@/clients/' names no client file",
                true}),
    [](const auto& info) { return std::string(info.param.name); });

// A client file that is itself an output of the run (a client file named
// ann.json, exported to JSON into its own folder) is never replaced.
TEST_F(BatchExport, AnOutputThatIsAClientFileIsRefused) {
  fs::copy_file(Client("ann.toml"), Client("ann.json"));
  // ann.json exported to JSON in its own folder would become clients/ann.json again, its own
  // source. The lee.toml outputs would harm nothing, yet the whole run is refused and they are not
  // written either.
  const Ran ran = Export(
      {"--to", clients.string(), "--format", "json,pdf", Client("lee.toml"), Client("ann.json")});
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.err, "prepay: " + Client("ann.json") + " is the client file " + Client("ann.json") +
                         "; give --to another folder\n");
  EXPECT_EQ(FilesIn(clients), (std::vector<std::string>{"ann.json", "ann.toml", "lee.toml"}));
}

// A worker that dies part way through a client loses that client alone: it is
// named, and a new worker exports the rest.
TEST(BatchWorkers, AWorkerThatDiesLosesOnlyItsClient) {
  const fs::path folder = testing::ExportFolder();
  BatchRequest batch;
  batch.folder = (folder / "out").string();
  // With one worker at a time, a.toml and crash.toml fall to the same process, and b.toml can only
  // be done by its successor.
  batch.jobs = 1;
  batch.clientFiles = {"a.toml", "crash.toml", "b.toml", "c.toml"};
  // Writes the worker's process number and the folder it was told is flushed later into each
  // output, which lets the test read back who wrote a file. The client files named above need not
  // exist, since this exporter never opens them.
  const ClientExport exportClient = [](const std::string& file,
                                       const std::vector<std::string>& outputs,
                                       const fs::path& flushedLater) {
    // SIGKILL cannot be caught, so the worker gets no chance to report anything; the batch has to
    // learn of the death from outside.
    if (file == "crash.toml")
      ::raise(SIGKILL);
    for (const std::string& output : outputs)
      testing::WriteFile(output, std::to_string(::getpid()) + " " + flushedLater.string());
    return ClientExported{};
  };
  std::ostringstream err;
  EXPECT_EQ(RunBatchExport(batch, exportClient, err), 1);
  EXPECT_EQ(err.str(), "prepay: crash.toml: not exported: its worker was killed by signal 9 (" +
                           std::string(strsignal(SIGKILL)) + ")\n");
  EXPECT_EQ(FilesIn(folder / "out"), (std::vector<std::string>{"a.pdf", "b.pdf", "c.pdf"}));
  const std::string a = testing::FileBytes(folder / "out" / "a.pdf");
  const std::string b = testing::FileBytes(folder / "out" / "b.pdf");
  EXPECT_NE(a, b) << "b was exported by the worker started after the first died";
  // Drops the process number up to the first space: "4321 /tmp/x/out" gives "/tmp/x/out". The
  // expected path is canonical, so links in it must have been resolved before the exporter was
  // called.
  EXPECT_EQ(b.substr(b.find(' ') + 1), fs::canonical(folder / "out").string())
      << "the outputs' folder is flushed once, by the batch";
}

}  // namespace
}  // namespace prepay
