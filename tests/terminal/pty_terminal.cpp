/*
 * Starts the program on a pseudo-terminal and lets a test watch it through a libvterm emulator.
 * Output travels from the master side through ReadOnce into the emulator, whose cells the screen
 * queries read; keys and the emulator's own replies travel back through Output. Nothing is read in
 * the background, so the screen changes only while one of the waiting methods runs. The
 * constructor forks a session leader, which forks the program, reports its pid through a pipe and
 * passes on its exit status.
 */
#include "terminal/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "machine/screen/cp437.h"

extern char** environ;

namespace prepay::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so call it before anything else can overwrite the failed call's error.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::filesystem::path MakeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "prepay-pty-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    Fail("mkdtemp");
  return pattern;
}

// The test's environment but for the terminal type and the locale.
std::vector<std::string> ProgramEnvironment(const std::string& locale) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = text.substr(0, text.find('='));
    // Settings given below are dropped here first so that none appears twice. LINES and COLUMNS
    // could override the window size, and PREPAY_PRINTER the printer a test chose.
    if (name == "TERM" || name == "LANG" || name.starts_with("LC_") || name == "LINES" ||
        name == "COLUMNS" || name == "PREPAY_PRINTER" || name == "TERMINFO")
      continue;
    result.emplace_back(text);
  }
  result.push_back("TERM=xterm");
  result.push_back("LANG=" + locale);
  result.push_back("LC_ALL=" + locale);
  return result;
}

// The pointers lead into `texts`, which must stay alive and unchanged until execve; the closing
// null marks the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Runs in the forked session leader: only calls that are safe after fork.
[[noreturn]] void LeadSession(int slave, int errorFile, int pidPipe, bool background, char** argv,
                              char** envp) {
  // Only a session leader without a controlling terminal can take one, so setsid must come first.
  if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) < 0)
    _exit(126);
  const pid_t program = fork();
  if (program < 0)
    _exit(126);
  if (program == 0) {
    // A process group of its own in the foreground, as a shell starts a job.
    setpgid(0, 0);
    if (background) {
      // Ignored signals stay ignored across execve, so the program inherits this.
      signal(SIGTTIN, SIG_IGN);
      signal(SIGTTOU, SIG_IGN);
    } else {
      // The new group is still in the background, where tcsetpgrp raises SIGTTOU and would stop
      // the process. The signal is unblocked again afterwards because execve keeps the signal
      // mask.
      sigset_t ttou;
      sigemptyset(&ttou);
      sigaddset(&ttou, SIGTTOU);
      sigprocmask(SIG_BLOCK, &ttou, nullptr);
      tcsetpgrp(slave, getpid());
      sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
    }
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(errorFile, STDERR_FILENO);
    if (slave > STDERR_FILENO)
      close(slave);
    close(errorFile);
    close(pidPipe);
    execve(argv[0], argv, envp);
    // The leader reports the pid whether or not execve succeeds, so a binary that cannot be run
    // shows as exit status 127, not as an exception from the constructor.
    _exit(127);
  }
  // Set by parent and child alike, so that the group exists whichever of them runs first.
  setpgid(program, program);
  if (write(pidPipe, &program, sizeof program) != static_cast<ssize_t>(sizeof program))
    _exit(126);
  close(pidPipe);
  int status = 0;
  // Without WUNTRACED this returns only when the program ends, so a stopped program keeps its
  // leader waiting.
  while (waitpid(program, &status, 0) < 0) {
    if (errno != EINTR)
      _exit(126);
  }
  // A signal becomes an ordinary exit status: SIGTERM, number 15, gives 143.
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

}  // namespace

PtyTerminal::PtyTerminal(const ProgramStart& start)
    : folder_(MakeFolder()),
      printerFile_(folder_ / "printer.txt"),
      errorFile_(folder_ / "stderr.txt") {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
    Fail("posix_openpt");
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0)
    Fail("ptsname_r");
  // Kept open here too, so that the terminal's modes outlive the program.
  slave_ = open(name, O_RDWR | O_NOCTTY);
  if (slave_ < 0)
    Fail("open slave");
  const winsize size{static_cast<unsigned short>(start.rows),
                     static_cast<unsigned short>(start.columns), 0, 0};
  // Size and initial modes are settled before the fork, so the program starts with the right size
  // and cannot have changed the modes saved here.
  ioctl(master_, TIOCSWINSZ, &size);
  tcgetattr(slave_, &initialModes_);

  vterm_ = vterm_new(start.rows, start.columns);
  vterm_set_utf8(vterm_, start.locale.find("UTF-8") != std::string::npos ? 1 : 0);
  // Called for encoded keys and also for replies to the program's queries.
  vterm_output_set_callback(vterm_, &PtyTerminal::Output, this);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  std::vector<std::string> arguments = {PREPAY_BINARY};
  if (start.printerOption)
    arguments.insert(arguments.end(), {"--printer", printerFile_.string()});
  arguments.insert(arguments.end(), start.arguments.begin(), start.arguments.end());
  // Everything that allocates is prepared before fork: in a test with several threads, the child
  // could otherwise hang on a lock that another thread held.
  std::vector<std::string> environment = ProgramEnvironment(start.locale);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  const int errorFile = open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int pidPipe[2];
  if (errorFile < 0 || pipe2(pidPipe, O_CLOEXEC) != 0)
    Fail("open");
  leader_ = fork();
  if (leader_ < 0)
    Fail("fork");
  if (leader_ == 0) {
    close(master_);
    close(pidPipe[0]);
    LeadSession(slave_, errorFile, pidPipe[1], start.background, argv.data(), envp.data());
  }
  close(errorFile);
  // With this copy left open, the read below would not see end of file if the leader ended before
  // writing the pid.
  close(pidPipe[1]);
  const ssize_t got = read(pidPipe[0], &program_, sizeof program_);
  close(pidPipe[0]);
  if (got != static_cast<ssize_t>(sizeof program_))
    throw std::runtime_error("the program did not start");
}

PtyTerminal::~PtyTerminal() {
  // A status of 0 or more means the leader has been reaped and the pids may belong to other
  // processes, so nothing is killed then. Otherwise killing the program makes the leader end too,
  // and waiting for it leaves no zombie.
  if (exitStatus_ < 0) {
    kill(program_, SIGKILL);
    int status = 0;
    waitpid(leader_, &status, 0);
  }
  vterm_free(vterm_);
  close(master_);
  close(slave_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void PtyTerminal::Output(const char* bytes, size_t length, void* self) {
  auto* terminal = static_cast<PtyTerminal*>(self);
  // Recorded before writing, so sent_ also holds bytes that a failed write did not deliver.
  terminal->sent_.append(bytes, length);
  while (length > 0) {
    const ssize_t written = write(terminal->master_, bytes, length);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

// True only when bytes arrived; a timeout, an interrupted poll and a failed read all give false.
bool PtyTerminal::ReadOnce(int timeoutMilliseconds) {
  pollfd input{master_, POLLIN, 0};
  if (poll(&input, 1, timeoutMilliseconds) <= 0 || (input.revents & POLLIN) == 0)
    return false;
  char buffer[8192];
  const ssize_t got = read(master_, buffer, sizeof buffer);
  if (got <= 0)
    return false;
  received_.append(buffer, static_cast<size_t>(got));
  // May call Output before it returns, when the bytes contain a query the emulator answers.
  vterm_input_write(vterm_, buffer, static_cast<size_t>(got));
  return true;
}

void PtyTerminal::Scribble(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

bool PtyTerminal::WaitFor(const std::function<bool()>& ready, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // Takes in all pending output first, so that `ready` judges the latest screen. It is tested at
    // least once, even with no time left.
    while (ReadOnce(0)) {
    }
    if (ready())
      return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0)
      return false;
    // Sleeps at most 50 ms at a time, because conditions such as a stop or an exit may come true
    // without any output to wake the poll.
    ReadOnce(static_cast<int>(std::min<long>(left.count(), 50)));
  }
}

bool PtyTerminal::WaitForRow(int row, std::string_view text, double seconds) {
  return WaitFor([&] { return Row(row).find(text) != std::string::npos; }, seconds);
}

void PtyTerminal::ReadFor(double seconds) {
  WaitFor([] { return false; }, seconds);
}

// Rows and columns count from 1 here but from 0 in libvterm. An empty cell holds 0 and reads as a
// blank; only a cell's first code point is returned.
char32_t PtyTerminal::Glyph(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

bool PtyTerminal::Reverse(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell.attrs.reverse != 0;
}

std::string PtyTerminal::Row(int row) const {
  int rows = 0;
  int columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  std::string text;
  for (int column = 1; column <= columns; ++column) {
    AppendUtf8(text, Glyph(row, column));
  }
  // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  // Offsets in the text are bytes and match columns only after ASCII characters.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<std::string> PtyTerminal::Rows() const {
  int rows = 0;
  int columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  std::vector<std::string> result;
  for (int row = 1; row <= rows; ++row) result.push_back(Row(row));
  return result;
}

int PtyTerminal::CursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int PtyTerminal::CursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

void PtyTerminal::Type(std::string_view text) {
  for (const char c : text) {
    if (c == '\n') {
      vterm_keyboard_key(vterm_, VTERM_KEY_ENTER, VTERM_MOD_NONE);
    } else {
      // Each byte is sent as a character of its own, so `text` should be ASCII.
      vterm_keyboard_unichar(vterm_, static_cast<unsigned char>(c), VTERM_MOD_NONE);
    }
  }
}

// The encoding follows the modes the program has set, as far as its output has been read: Up is
// ESC O A in application mode, otherwise ESC [ A.
void PtyTerminal::Press(VTermKey key, VTermModifier modifiers) {
  vterm_keyboard_key(vterm_, key, modifiers);
}

void PtyTerminal::Send(std::string_view bytes) {
  // Skips the emulator's key encoding but is still recorded in sent_.
  Output(bytes.data(), bytes.size(), this);
}

void PtyTerminal::Resize(int rows, int columns) {
  vterm_set_size(vterm_, rows, columns);
  const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  // The emulator and the kernel each keep a size, so both are set. The kernel sends SIGWINCH only
  // if the size differs from the previous one.
  ioctl(master_, TIOCSWINSZ, &size);
}

termios PtyTerminal::Modes() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  return modes;
}

int PtyTerminal::WaitForExit(double seconds) {
  // The leader can be reaped only once, so its status is remembered for later calls.
  if (exitStatus_ >= 0)
    return exitStatus_;
  WaitFor(
      [&] {
        int status = 0;
        if (waitpid(leader_, &status, WNOHANG) != leader_)
          return false;
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      },
      seconds);
  // Collects what the program wrote between the last read and its exit.
  while (ReadOnce(0)) {
  }
  return exitStatus_;
}

bool PtyTerminal::Stopped() const {
  std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The state letter stands two characters after the last ')', as in "42 (prepay) T". Searching
  // from the end copes with a name that holds a parenthesis; a missing file gives false.
  const std::size_t end = text.rfind(')');
  return end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'T';
}

void PtyTerminal::Signal(int number) const {
  kill(program_, number);
}

std::string PtyTerminal::ErrorOutput() const {
  std::ifstream file(errorFile_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

long PtyTerminal::ContextSwitches() const {
  std::ifstream status("/proc/" + std::to_string(program_) + "/status");
  long switches = 0;
  for (std::string line; std::getline(status, line);) {
    // Matches both the voluntary and the nonvoluntary line, so counts of 12 and 3 give 15.
    if (line.find("ctxt_switches:") != std::string::npos)
      switches += std::stol(line.substr(line.find(':') + 1));
  }
  return switches;
}

double PtyTerminal::CpuSeconds() const {
  std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command name, which is in parentheses and may hold blanks.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  // The first value is field 3 of the line, so field n is values[n - 3].
  std::vector<std::string> values(std::istream_iterator<std::string>{fields},
                                  std::istream_iterator<std::string>{});
  if (values.size() < 13)
    return 0;
  // utime and stime, the 14th and 15th fields of the whole line.
  return (std::stod(values[11]) + std::stod(values[12])) /
         static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace prepay::testing
