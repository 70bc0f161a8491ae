#include "app/client_chooser.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/client_keeping.h"
#include "app/driver.h"
#include "client_files/client_file.h"
#include "client_files/client_file_store.h"
#include "console/printer_status.h"
#include "data_entry/message_line.h"
#include "machine/base/short_text.h"
#include "machine/screen/cp437.h"
#include "model/picture_formatter.h"

namespace prepay {
namespace {

constexpr std::string_view kChooserHelp[] = {
    "Clients",
    "",
    "  One row per client file of the folder, sorted by the client's name.",
    "  Type letters or digits to show only the clients whose name or",
    "  address holds them; Backspace takes the last one back.",
    "  Up and Down move a row, PgUp and PgDn a page, Home and End go to",
    "  the first and the last client.",
    "",
    "  ENTER opens the client: the title, the input screen and the menu,",
    "  as prepay FILE does; 99 at the menu comes back to this list.",
    "  Ins starts a new client in a file of the name you type.",
    "",
    "  A dimmed row (!) is a file that cannot be used: row 24 says why.",
    "  A row marked * is open in another prepay and cannot be opened.",
    "",
    "  Esc, or 99 and ENTER, ends prepay.",
};

constexpr int kTitleRow = 2;
constexpr int kHeadingRow = 4;
constexpr int kFirstListRow = 5;
constexpr int kListRows = 17;
constexpr int kFindRow = 23;
constexpr std::string_view kFindPrompt = "     Find: ";
constexpr std::size_t kLongestFilter = 40;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
// The display's dark grey: the terminal shows it dimmed.
constexpr int kDimmed = 8;

// Where each column of a row starts, and how wide it is.
struct Column {
  int at;
  int width;
};
constexpr Column kMark{1, 1}, kName{3, 17}, kAddress{21, 14}, kBalance{36, 12}, kRate{49, 6},
    kExtra{56, 6}, kPayoff{63, 7}, kSaved{71, 10};

// The figures a row shows once its file has been read whole.
struct RowFigures {
  double outstandingBalance = 0;
  double interestRate = 0;
  double extraMonthly = 0;
  PaymentDate optionalPayoff;
};

struct ChooserRow {
  FolderClient listed;
  // The client's name and address as the screen shows them, and small
  // letters of both for the filter.
  std::string name;
  std::string address;
  std::string folded;
  std::string sortKey;
  // Read whole when the row is first shown: the figures, or why the file
  // cannot be used.
  bool read = false;
  std::optional<RowFigures> figures;
  std::string problem;
  // Why another prepay keeps it, asked each time the row is shown.
  std::optional<std::string> heldElsewhere;
};

std::string Folded(std::string_view cp437) {
  std::string folded(cp437);
  for (char& c : folded) c = static_cast<char>(LowerCaseCp437(static_cast<uint8_t>(c)));
  return folded;
}

// The letter an accented one is filed under (é under e), so that a name
// sorts among those of its plain letter; code page 437 codes 128 to 165.
constexpr std::string_view kFiledUnder =
    "cueaaaaceeeiiiaaeaaooouuyou"  // Ç to Ü
    "\x9b\x9c\x9d\x9e\x9f"         // ¢ £ ¥ ₧ ƒ stay as they are
    "aiounn";                      // á to Ñ

// Names in the order of their letters, small and capital alike, accents
// only where the letters are the same.
std::string SortKey(std::string_view cp437) {
  const std::string folded = Folded(cp437);
  std::string key;
  for (const char c : folded) {
    const auto code = static_cast<uint8_t>(c);
    key += code >= 128 && code < 128 + kFiledUnder.size() ? kFiledUnder[code - 128] : c;
  }
  return key + '\0' + folded;
}

ChooserRow RowOf(FolderClient listed) {
  ChooserRow row;
  row.listed = std::move(listed);
  row.name = Utf8ToCp437(row.listed.client);
  row.address = Utf8ToCp437(row.listed.address);
  row.folded = Folded(row.name) + '\n' + Folded(row.address);
  row.sortKey = SortKey(row.name.empty() ? row.listed.fileName : row.name);
  row.problem = row.listed.problem;
  return row;
}

// By the client's name (a file without one by its file name), then by file name.
bool SortsBefore(const ChooserRow& a, const ChooserRow& b) {
  if (a.sortKey != b.sortKey)
    return a.sortKey < b.sortKey;
  return a.listed.fileName < b.listed.fileName;
}

void ReadWhole(ChooserRow& row) {
  if (row.read)
    return;
  row.read = true;
  if (!row.problem.empty())
    return;
  Result<LoadedClient> loaded = ReadClient(row.listed.path.string());
  if (!loaded) {
    row.problem = ByFileName(loaded.error().message, row.listed);
    return;
  }
  const LoanPlan& plan = *loaded->plan;
  row.figures =
      RowFigures{plan.terms.outstandingBalance, plan.terms.interestRate,
                 plan.terms.optionalExtraPayment, plan.paymentDates(plan.optionalPayoffMonth)};
}

std::string Fitted(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

std::string RightAligned(std::string text, int width) {
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string MonthText(const PaymentDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d", date.Year, date.Month);
  return text;
}

class ClientChooser {
 public:
  ClientChooser(Run& run, std::filesystem::path folder, std::vector<FolderClient> listed)
      : run_(run), console_(run.console), folder_(std::move(folder)) {
    rows_.reserve(listed.size());
    for (FolderClient& client : listed) rows_.push_back(RowOf(std::move(client)));
    std::sort(rows_.begin(), rows_.end(), SortsBefore);
    Filter();
  }

  int Choose() {
    const TextConsole::HelpScope help(console_, kChooserHelp);
    int status = 0;
    for (;;) {
      Draw();
      const KeyEvent key = console_.WaitForKey();
      message_.clear();
      if (key.code == kEscape)
        return status;
      if (key.code == kEnter) {
        if (filter_ == "99")
          return status;
        if (!shown_.empty())
          status = std::max(status, Open(shown_[selected_]));
      } else if (key == KeyEvent::Extended(scan::Insert)) {
        NewClient();
      } else if (key.code == 0) {
        Move(key.scan);
      } else if (key.code == kBackspace) {
        if (!filter_.empty()) {
          filter_.pop_back();
          Filter();
        }
      } else if (key.code >= 32 && key.code != 127 && filter_.size() < kLongestFilter) {
        filter_ += static_cast<char>(key.code);
        Filter();
      }
    }
  }

 private:
  // The rows whose name or address holds the filter, in the list's order;
  // the cursor stays on its client while that one is still shown.
  void Filter() {
    const std::optional<std::size_t> was = SelectedRow();
    const std::string wanted = Folded(filter_);
    shown_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i].folded.find(wanted) != std::string::npos)
        shown_.push_back(i);
    }
    selected_ = 0;
    if (was) {
      const auto at = std::find(shown_.begin(), shown_.end(), *was);
      if (at != shown_.end())
        selected_ = static_cast<std::size_t>(at - shown_.begin());
    }
  }

  std::optional<std::size_t> SelectedRow() const {
    if (shown_.empty())
      return std::nullopt;
    return shown_[selected_];
  }

  void Move(uint8_t scan) {
    if (shown_.empty())
      return;
    const auto last = static_cast<long>(shown_.size()) - 1;
    long to = static_cast<long>(selected_);
    switch (scan) {
      case scan::Up:
        --to;
        break;
      case scan::Down:
        ++to;
        break;
      case scan::PageUp:
        to -= kListRows;
        break;
      case scan::PageDown:
        to += kListRows;
        break;
      case scan::Home:
        to = 0;
        break;
      case scan::End:
        to = last;
        break;
      default:
        return;
    }
    selected_ = static_cast<std::size_t>(std::clamp(to, 0L, last));
  }

  void Draw() {
    console_.SetColors(7, 0);
    console_.ClearScreen();
    std::string title = "  Clients in " + ShortenMiddle(folder_.string(), 48) + "  ";
    const std::size_t dashes = title.size() < 73 ? 73 - title.size() : 0;
    title = std::string(dashes / 2, '-') + title + std::string(dashes - dashes / 2, '-');
    Put(kTitleRow, 1, title);
    Put(kHeadingRow, kName.at, "Client");
    Put(kHeadingRow, kAddress.at, "Address");
    Put(kHeadingRow, kBalance.at, RightAligned("Balance", kBalance.width));
    Put(kHeadingRow, kRate.at, RightAligned("Rate", kRate.width));
    Put(kHeadingRow, kExtra.at, RightAligned("Extra", kExtra.width));
    Put(kHeadingRow, kPayoff.at, "Payoff");
    Put(kHeadingRow, kSaved.at, "Saved");

    // The page that holds the cursor.
    if (selected_ < top_)
      top_ = selected_;
    if (selected_ >= top_ + kListRows)
      top_ = selected_ - kListRows + 1;
    if (top_ + kListRows > shown_.size())
      top_ = shown_.size() > kListRows ? shown_.size() - kListRows : 0;
    for (int line = 0; line < kListRows && top_ + line < shown_.size(); ++line) {
      const std::size_t at = top_ + static_cast<std::size_t>(line);
      DrawRow(kFirstListRow + line, rows_[shown_[at]], at == selected_);
    }
    if (shown_.empty())
      Put(kFirstListRow, kName.at,
          rows_.empty() ? "No client files here yet: Ins starts one." : "No client matches.");

    std::string count = std::to_string(shown_.size()) + " of " + std::to_string(rows_.size());
    Put(kFindRow, kScreenColumns - static_cast<int>(count.size()), count);
    Put(kFindRow, 1, std::string(kFindPrompt) + filter_);
    ShowMessage(console_, ShortenMiddle(message_.empty() ? SelectedNote() : message_, 78));
    console_.ShowBlockCursor(kFindRow, static_cast<int>(kFindPrompt.size() + filter_.size()) + 1);
  }

  void DrawRow(int screenRow, ChooserRow& row, bool selected) {
    ReadWhole(row);
    // A file that cannot be used is not asked: its reason is what row 24 tells.
    row.heldElsewhere.reset();
    if (row.problem.empty()) {
      if (const std::optional<std::string> held = ClientFile::HeldElsewhere(row.listed.path))
        row.heldElsewhere = ByFileName(*held, row.listed);
    }
    std::string text(kScreenColumns, ' ');
    const auto place = [&text](Column column, const std::string& value) {
      text.replace(static_cast<std::size_t>(column.at - 1), static_cast<std::size_t>(column.width),
                   Fitted(value, column.width));
    };
    place(kMark, !row.problem.empty() ? "!" : row.heldElsewhere ? "*" : " ");
    place(kName, row.name.empty() ? row.listed.fileName : row.name);
    place(kAddress, row.address);
    if (row.figures) {
      place(kBalance, Picture("#,###,###.##", row.figures->outstandingBalance));
      place(kRate, Picture("##.###", row.figures->interestRate));
      place(kExtra, Picture("##,###", row.figures->extraMonthly));
      place(kPayoff, MonthText(row.figures->optionalPayoff));
    }
    if (row.listed.lastSaved)
      place(kSaved, LastSavedText(*row.listed.lastSaved).substr(0, 10));
    if (selected)
      console_.SetColors(0, 7);
    else if (!row.problem.empty())
      console_.SetColors(kDimmed, 0);
    Put(screenRow, 1, text);
    console_.SetColors(7, 0);
  }

  // Row 24 under the list: why the client under the cursor cannot be
  // opened, else its file and whole name.
  std::string SelectedNote() const {
    const std::optional<std::size_t> at = SelectedRow();
    if (!at)
      return "";
    const ChooserRow& row = rows_[*at];
    if (!row.problem.empty())
      return row.problem;
    if (row.heldElsewhere)
      return *row.heldElsewhere;
    std::string note = row.listed.fileName;
    if (!row.name.empty())
      note += ": " + row.name;
    if (!row.address.empty())
      note += ", " + row.address;
    return note;
  }

  void Put(int row, int column, std::string_view text) {
    console_.MoveCursor(row, column);
    const auto room = static_cast<std::size_t>(kScreenColumns - column + 1);
    console_.PrintPictured(text.substr(0, room));
  }

  // Opens the client as `prepay FILE` does and comes back to the list, the
  // cursor on it and its row read again.
  int Open(std::size_t index) {
    ChooserRow& row = rows_[index];
    if (!row.problem.empty()) {
      message_ = row.problem;
      return 0;
    }
    const std::filesystem::path path = row.listed.path;
    const std::optional<int> status = Session(row.listed);
    if (!status)
      return 0;
    Relist(path);
    Resort(path);
    return *status;
  }

  // The exit status of the session of one client file; none when it could
  // not be opened (the reason then on row 24).
  std::optional<int> Session(const FolderClient& listed) {
    Result<OpenedClient> opened = OpenClient(listed.path);
    if (!opened) {
      message_ = ByFileName(opened.error().message, listed);
      return std::nullopt;
    }
    ForgetClient(run_);
    AttachClient(run_, std::move(*opened));
    const int status = RunClientSession(run_);
    ForgetClient(run_);
    console_.LeaveGraphicsMode();
    return status;
  }

  // The folder as it is after a session, with what others added or removed
  // meanwhile. A row keeps what was read of its file while the file stays as
  // it was; the session's own file is read again.
  void Relist(const std::filesystem::path& session) {
    Result<std::vector<FolderClient>> listed = ListClientFolder(folder_);
    if (!listed) {
      message_ = listed.error().message;
      return;
    }
    std::unordered_map<std::string, std::size_t> known;
    for (std::size_t i = 0; i < rows_.size(); ++i) known.emplace(rows_[i].listed.path.string(), i);
    std::vector<ChooserRow> rows;
    rows.reserve(listed->size());
    for (FolderClient& client : *listed) {
      const auto old = known.find(client.path.string());
      if (old != known.end() && client.path != session) {
        ChooserRow& row = rows_[old->second];
        if (row.listed.lastSaved == client.lastSaved && row.listed.client == client.client &&
            row.listed.address == client.address && row.listed.problem == client.problem) {
          rows.push_back(std::move(row));
          continue;
        }
      }
      rows.push_back(RowOf(std::move(client)));
    }
    rows_ = std::move(rows);
  }

  // The rows in order again, the cursor on the client at `path`: the filter
  // gives way when it no longer shows that client.
  void Resort(const std::filesystem::path& path) {
    std::sort(rows_.begin(), rows_.end(), SortsBefore);
    const auto at = std::find_if(rows_.begin(), rows_.end(),
                                 [&](const ChooserRow& row) { return row.listed.path == path; });
    shown_.clear();
    Filter();
    if (at == rows_.end())
      return;
    const auto index = static_cast<std::size_t>(at - rows_.begin());
    if (std::find(shown_.begin(), shown_.end(), index) == shown_.end()) {
      filter_.clear();
      Filter();
    }
    selected_ =
        static_cast<std::size_t>(std::find(shown_.begin(), shown_.end(), index) - shown_.begin());
  }

  // Asks on row 24 for the new client's file name; Esc takes the question
  // back. The client starts with the usual empty values.
  void NewClient() {
    std::string typed;
    std::string refusal;
    for (;;) {
      Draw();
      const std::string question = "New client's file name: ";
      ShowMessage(console_,
                  ShortenMiddle(refusal.empty() ? question + typed + ".toml" : refusal, 78));
      console_.ShowBlockCursor(kMessageRow, static_cast<int>(question.size() + typed.size()) + 1);
      if (!refusal.empty())
        console_.MoveCursor(kMessageRow, kScreenColumns);
      const KeyEvent key = console_.WaitForKey();
      if (!refusal.empty()) {
        // The refusal stands until a key; then the name can be mended.
        refusal.clear();
        if (key.code != kEscape)
          continue;
      }
      if (key.code == kEscape)
        return;
      if (key.code == kBackspace) {
        if (!typed.empty())
          typed.pop_back();
      } else if (key.code == kEnter) {
        Result<std::filesystem::path> path = NewClientPath(folder_, Cp437ToUtf8(typed));
        if (!path) {
          refusal = path.error().message + " (press a key)";
          continue;
        }
        StartClient(*path);
        return;
      } else if (key.code >= 32 && key.code != 127 && typed.size() < 40) {
        typed += static_cast<char>(key.code);
      }
    }
  }

  void StartClient(const std::filesystem::path& path) {
    FolderClient listed;
    listed.path = path;
    listed.fileName = path.filename().string();
    if (!Session(listed))
      return;
    // Left before the first data entry was done: no file, no row.
    Relist(path);
    Resort(path);
  }

  ::prepay::Run& run_;
  TextConsole& console_;
  std::filesystem::path folder_;
  std::vector<ChooserRow> rows_;
  // Indexes into rows_ of the rows the filter shows, and the one the cursor
  // is on (an index into shown_), with the first row on the screen.
  std::vector<std::size_t> shown_;
  std::size_t selected_ = 0;
  std::size_t top_ = 0;
  std::string filter_;  // code page 437, as typed
  std::string message_;
};

}  // namespace

int RunClientChooser(Run& run, const std::filesystem::path& folder,
                     std::vector<FolderClient> listed) {
  run.console.SetColors(7, 0);
  run.console.LeaveGraphicsMode();
  const int status = ClientChooser(run, folder, std::move(listed)).Choose();
  FinishPrinting(run.console, run.platform.Printer());
  EndRun(run);
  return status;
}

}  // namespace prepay
