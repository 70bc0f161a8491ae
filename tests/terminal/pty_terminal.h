#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace prepay::testing {

struct ProgramStart {
  // Options after the program's name; the printer always goes to a file of
  // the terminal's own (printerFile()).
  std::vector<std::string> arguments;
  // False leaves --printer off, so that the program picks its printer itself.
  bool printerOption = true;
  // LANG and LC_ALL of the program.
  std::string locale = "C.UTF-8";
  int rows = 25;
  int columns = 80;
  // Started as a background job that ignores SIGTTIN and SIGTTOU: it may
  // write and set modes, but every read of the terminal fails with EIO.
  bool background = false;
};

// The real prepay binary on a pseudo-terminal whose output drives a terminal
// emulator, so that a test reads the cells a user would see and presses keys
// as the emulator encodes them. The program runs in a process group of its
// own under a small session leader, as under a job-control shell, so that it
// can be stopped and continued.
class PtyTerminal {
 public:
  explicit PtyTerminal(const ProgramStart& start = {});
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Reads the program's output until `ready` holds or `seconds` pass.
  bool WaitFor(const std::function<bool()>& ready, double seconds = 15);
  // Waits until the screen row (1-based) contains `text`.
  bool WaitForRow(int row, std::string_view text, double seconds = 15);
  // Reads whatever output comes within `seconds` (to see that nothing changes).
  void ReadFor(double seconds);

  // Row `row` as UTF-8, trailing blanks removed.
  std::string Row(int row) const;
  std::vector<std::string> Rows() const;
  char32_t Glyph(int row, int column) const;
  bool Reverse(int row, int column) const;
  int CursorRow() const;
  int CursorColumn() const;

  // Keys as the emulator sends them: each character one key, '\n' Enter.
  void Type(std::string_view text);
  void Press(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
  // Bytes written straight to the terminal's input.
  void Send(std::string_view bytes);
  // Every byte the emulator has sent to the program so far.
  const std::string& sent() const { return sent_; }

  // New window size: the kernel tells the program with SIGWINCH.
  void Resize(int rows, int columns);
  termios Modes() const;
  // The terminal's modes before the program started.
  const termios& initialModes() const { return initialModes_; }
  // Output written to the emulator as if another program had scribbled on
  // the terminal.
  void Scribble(std::string_view bytes);
  // Every byte the program has written to the terminal so far.
  const std::string& received() const { return received_; }

  // Waits for the program to end; its exit status (128 + signal when killed),
  // or -1 when it has not ended within `seconds`.
  int WaitForExit(double seconds = 15);
  // Processor seconds the program has used so far (user and system).
  double CpuSeconds() const;
  // How often the program has been switched out (woken, it ran and slept
  // again, or was preempted) so far.
  long ContextSwitches() const;
  bool Stopped() const;
  void Signal(int number) const;

  // The program itself (not its session leader).
  pid_t pid() const { return program_; }
  const std::filesystem::path& printerFile() const { return printerFile_; }
  std::string ErrorOutput() const;

 private:
  bool ReadOnce(int timeoutMilliseconds);
  static void Output(const char* bytes, size_t length, void* self);

  std::filesystem::path folder_;
  std::filesystem::path printerFile_;
  std::filesystem::path errorFile_;
  int master_ = -1;
  int slave_ = -1;
  pid_t leader_ = -1;
  pid_t program_ = -1;
  int exitStatus_ = -1;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string sent_;
  std::string received_;
  termios initialModes_{};
};

}  // namespace prepay::testing
