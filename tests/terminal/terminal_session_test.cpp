#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/client_files.h"
#include "support/reference_keys.h"
#include "terminal/pty_terminal.h"

namespace prepay::testing {
namespace {

bool ScreenHas(const PtyTerminal& terminal, std::string_view text) {
  const std::vector<std::string> rows = terminal.Rows();
  return std::any_of(rows.begin(), rows.end(),
                     [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

bool WaitForText(PtyTerminal& terminal, std::string_view text) {
  return terminal.WaitFor([&] { return ScreenHas(terminal, text); });
}

bool WaitForCursor(PtyTerminal& terminal, int row, int column) {
  return terminal.WaitFor(
      [&] { return terminal.CursorRow() == row && terminal.CursorColumn() == column; });
}

std::string Dump(const PtyTerminal& terminal) {
  std::string text;
  for (const std::string& row : terminal.Rows()) text += row + "\n";
  return text;
}

// The title waits out its first blink before it looks at the keyboard.
void PassTitle(PtyTerminal& terminal) {
  ASSERT_TRUE(WaitForText(terminal, "Optional Payment Plan Calculation")) << Dump(terminal);
  terminal.Type("x");
  ASSERT_TRUE(terminal.WaitForRow(1, "Mortgage Input Screen")) << Dump(terminal);
}

void EnterReferenceLoan(PtyTerminal& terminal) {
  ASSERT_NO_FATAL_FAILURE(PassTitle(terminal));
  terminal.Type(ReferenceKeys(12));
  ASSERT_TRUE(WaitForText(terminal, "Enter Option Number")) << Dump(terminal);
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A key typed during the title's first blink waits there; the wait must still
// sleep rather than spin until the blink ends.
TEST(TerminalSession, TheTitleWaitsIdleWithAKeyTyped) {
  PtyTerminal terminal;
  ASSERT_TRUE(WaitForText(terminal, "Optional Payment Plan Calculation")) << Dump(terminal);
  const double before = terminal.CpuSeconds();
  terminal.Type("x");
  terminal.ReadFor(2.0);
  EXPECT_LT(terminal.CpuSeconds() - before, 0.1);
  ASSERT_TRUE(terminal.WaitForRow(1, "Mortgage Input Screen")) << Dump(terminal);
}

// Switches the program made while the terminal sat still for `seconds`,
// counted once what the last keys did has been drawn.
long SwitchesWhileIdle(PtyTerminal& terminal, double seconds) {
  terminal.ReadFor(0.3);
  const long before = terminal.ContextSwitches();
  terminal.ReadFor(seconds);
  return terminal.ContextSwitches() - before;
}

// Every wait for a key sleeps until something happens: no wake-up at the
// input screen, the menu, a report's pause, a graph or a help page. A signal
// still ends such a wait at once.
TEST(TerminalSession, EveryWaitForAKeySleepsUntilSomethingHappens) {
  PtyTerminal terminal;
  ASSERT_NO_FATAL_FAILURE(PassTitle(terminal));
  EXPECT_EQ(SwitchesWhileIdle(terminal, 0.5), 0) << "input screen";
  terminal.Press(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  EXPECT_EQ(SwitchesWhileIdle(terminal, 0.5), 0) << "help page";
  terminal.Type(" " + ReferenceKeys(12));
  ASSERT_TRUE(WaitForText(terminal, "Enter Option Number")) << Dump(terminal);
  EXPECT_EQ(SwitchesWhileIdle(terminal, 0.5), 0) << "menu";
  terminal.Type("4\nS\n");
  ASSERT_TRUE(WaitForText(terminal, "73,433.17")) << Dump(terminal);
  EXPECT_EQ(SwitchesWhileIdle(terminal, 0.5), 0) << "report's pause";
  while (!ScreenHas(terminal, "Enter Option Number")) {
    terminal.Type(" ");
    terminal.ReadFor(0.2);
  }
  terminal.Type("3\n");
  ASSERT_TRUE(terminal.WaitForRow(1, "Home Equity")) << Dump(terminal);
  EXPECT_EQ(SwitchesWhileIdle(terminal, 0.5), 0) << "graph";
  terminal.Signal(SIGTERM);
  EXPECT_EQ(terminal.WaitForExit(1), 128 + SIGTERM);
}

// The terminal's answer to the graphics queries may come late, at any screen:
// it is never read as keys. Two sessions given the same keys, one with the
// answer sent at the title, inside a field and at the menu, look the same.
TEST(TerminalSession, ALateGraphicsAnswerIsNeverTakenAsKeys) {
  const std::string answer = "\033_Gi=31;OK\033\\\033[?62;4;22c";
  PtyTerminal plain;
  PtyTerminal answered;
  for (PtyTerminal* terminal : {&plain, &answered}) {
    const bool answers = terminal == &answered;
    ASSERT_TRUE(WaitForText(*terminal, "Optional Payment Plan Calculation")) << Dump(*terminal);
    if (answers)
      terminal->Send(answer);
    terminal->Type("x");
    ASSERT_TRUE(terminal->WaitForRow(1, "Mortgage Input Screen")) << Dump(*terminal);
    // Inside the rate's "10".
    terminal->Type(ReferenceKeys(2) + "1");
    if (answers)
      terminal->Send(answer);
    terminal->Type("0\n" + ReferenceKeysFrom(3));
    ASSERT_TRUE(WaitForText(*terminal, "Enter Option Number")) << Dump(*terminal);
    if (answers)
      terminal->Send(answer);
    terminal->ReadFor(0.3);
  }
  EXPECT_EQ(Dump(answered), Dump(plain));
  EXPECT_EQ(answered.CursorRow(), plain.CursorRow());
  EXPECT_EQ(answered.CursorColumn(), plain.CursorColumn());
  for (PtyTerminal* terminal : {&plain, &answered}) {
    terminal->Type("99\n");
    EXPECT_EQ(terminal->WaitForExit(), 0) << Dump(*terminal);
  }
}

TEST(TerminalSession, TheTitleIsFramedAndBlinksInReverseVideo) {
  PtyTerminal terminal;
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Glyph(22, 78) == U'╝'; })) << Dump(terminal);
  EXPECT_EQ(terminal.Glyph(3, 3), U'╔');
  EXPECT_EQ(terminal.Glyph(3, 78), U'╗');
  EXPECT_EQ(terminal.Glyph(22, 3), U'╚');
  EXPECT_EQ(terminal.Glyph(12, 3), U'║');
  EXPECT_EQ(terminal.Glyph(3, 40), U'═');
  EXPECT_FALSE(terminal.Reverse(3, 3));
  // The blink redraws the whole screen in swapped colours; the repaint may
  // arrive in pieces, so the test waits for its last cell too.
  EXPECT_TRUE(terminal.WaitFor([&] {
    return terminal.Reverse(3, 3) && terminal.Reverse(1, 1) && terminal.Reverse(25, 80);
  }));
  EXPECT_EQ(terminal.Glyph(3, 3), U'╔');
  terminal.Type("x");
  EXPECT_TRUE(terminal.WaitFor([&] {
    return terminal.Row(1).find("Mortgage Input Screen") != std::string::npos &&
           !terminal.Reverse(1, 1);
  }));
}

TEST(TerminalSession, TypingShowsInTheFieldAndEnterMovesToTheNext) {
  PtyTerminal terminal;
  ASSERT_NO_FATAL_FAILURE(PassTitle(terminal));
  ASSERT_TRUE(WaitForCursor(terminal, 4, 50));
  const std::size_t before = terminal.sent().size();
  terminal.Type("100000");
  ASSERT_TRUE(WaitForCursor(terminal, 4, 56));
  EXPECT_EQ(terminal.Row(4).substr(49), "100000");
  terminal.Type("\n");
  ASSERT_TRUE(WaitForCursor(terminal, 6, 50));
  EXPECT_EQ(terminal.sent().substr(before), "100000\r");
  terminal.Type("360\n10\n");
  ASSERT_TRUE(terminal.WaitForRow(10, "877.57")) << Dump(terminal);
}

// The lump-sum grid moves its cursor by every navigation key, so each key's
// decoding shows where the cursor goes next.
TEST(TerminalSession, EveryNavigationKeyIsDecodedFromWhatTheTerminalSends) {
  PtyTerminal terminal;
  ASSERT_NO_FATAL_FAILURE(PassTitle(terminal));
  terminal.Type(ReferenceKeys(11) + "y\n");
  ASSERT_TRUE(WaitForText(terminal, "Enter lump sum payments")) << Dump(terminal);
  // The first payment is in December: column 1, row 18.
  ASSERT_TRUE(WaitForCursor(terminal, 18, 11));
  const struct {
    VTermKey key;
    VTermModifier modifiers;
    int row;
    int column;
  } steps[] = {
      {VTERM_KEY_DOWN, VTERM_MOD_NONE, 7, 19},     {VTERM_KEY_DOWN, VTERM_MOD_NONE, 8, 19},
      {VTERM_KEY_UP, VTERM_MOD_NONE, 7, 19},       {VTERM_KEY_TAB, VTERM_MOD_NONE, 7, 27},
      {VTERM_KEY_TAB, VTERM_MOD_SHIFT, 7, 19},     {VTERM_KEY_HOME, VTERM_MOD_NONE, 18, 11},
      {VTERM_KEY_PAGEDOWN, VTERM_MOD_NONE, 7, 11}, {VTERM_KEY_PAGEUP, VTERM_MOD_NONE, 18, 11},
      {VTERM_KEY_RIGHT, VTERM_MOD_NONE, 18, 11},   {VTERM_KEY_LEFT, VTERM_MOD_NONE, 18, 11},
      {VTERM_KEY_END, VTERM_MOD_NONE, 18, 11},
  };
  for (const auto& step : steps) {
    if (step.key == VTERM_KEY_END) {
      // Amount 15 typed with a correction, then carried forward with Ins.
      terminal.Type("12");
      terminal.Press(VTERM_KEY_BACKSPACE);
      terminal.Type("5");
      ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Row(18).substr(10, 2) == "15"; }))
          << Dump(terminal);
      EXPECT_EQ(terminal.CursorColumn(), 13);
      terminal.Press(VTERM_KEY_INS);
      ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Row(7).substr(18, 4) == "  15"; }))
          << Dump(terminal);
      terminal.Press(VTERM_KEY_END);
      ASSERT_TRUE(WaitForText(terminal, "Enter Option Number")) << Dump(terminal);
      break;
    }
    terminal.Press(step.key, step.modifiers);
    ASSERT_TRUE(WaitForCursor(terminal, step.row, step.column))
        << step.key << " went to " << terminal.CursorRow() << "," << terminal.CursorColumn();
    if (step.key == VTERM_KEY_PAGEDOWN) {
      EXPECT_NE(terminal.Row(5).find("2003"), std::string::npos) << terminal.Row(5);
    }
  }
  // The program asked for the cursor keys' application mode.
  EXPECT_NE(terminal.sent().find("\x1bOA"), std::string::npos);
  EXPECT_NE(terminal.sent().find("\x1b[Z"), std::string::npos);
}

TEST(TerminalSession, AReportOnTheScreenWaitsForAKeyAtItsPause) {
  PtyTerminal terminal;
  ASSERT_NO_FATAL_FAILURE(EnterReferenceLoan(terminal));
  terminal.Type("4\nS\n");
  ASSERT_TRUE(WaitForText(terminal, "73,433.17")) << Dump(terminal);
  terminal.ReadFor(0.3);
  EXPECT_FALSE(ScreenHas(terminal, "Balance remaining"));
  terminal.Type(" ");
  EXPECT_TRUE(WaitForText(terminal, "Balance remaining")) << Dump(terminal);
}

// With no --printer and no PREPAY_PRINTER, the configuration names the printer.
TEST(TerminalSession, TheConfiguredPrinterTakesTheReports) {
  const std::filesystem::path home = std::filesystem::path(::testing::TempDir()) /
                                     ("prepay-printer-config-" + std::to_string(getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / "prepay");
  const std::filesystem::path printed = home / "configured.txt";
  std::ofstream(home / "prepay" / "config.toml") << "printer = \"" << printed.string() << "\"\n";
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  ProgramStart start;
  start.printerOption = false;
  PtyTerminal terminal(start);
  unsetenv("XDG_CONFIG_HOME");
  ASSERT_NO_FATAL_FAILURE(EnterReferenceLoan(terminal));
  terminal.Type("4\nP\n");
  ASSERT_TRUE(WaitForText(terminal, "Balance remaining")) << Dump(terminal);
  std::ifstream file(printed);
  std::stringstream bytes;
  bytes << file.rdbuf();
  EXPECT_NE(bytes.str().find("Mortgage Balances Using Monthly and Optional Payment Plans"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(terminal.printerFile()));
}

TEST(TerminalSession, AGraphIsDrawnInBrailleCells) {
  PtyTerminal terminal;
  ASSERT_NO_FATAL_FAILURE(EnterReferenceLoan(terminal));
  terminal.Type("3\n");
  ASSERT_TRUE(terminal.WaitForRow(1, "Home Equity")) << Dump(terminal);
  // The picture may arrive in pieces: wait for the end of its bottom edge.
  ASSERT_TRUE(terminal.WaitFor(
      [&] { return terminal.Glyph(24, 7) != U' ' && terminal.Glyph(24, 70) >= 0x2800; }));
  // The frame's left edge: a full column of dots in every cell.
  for (int row = 3; row <= 23; ++row) {
    if (row != 17) {  // the label of the equity at payoff
      EXPECT_EQ(terminal.Glyph(row, 7), U'⡇') << row;
    }
  }
  for (int column = 8; column <= 70; ++column) {
    const char32_t glyph = terminal.Glyph(24, column);
    EXPECT_TRUE(glyph >= 0x2800 && glyph <= 0x28FF) << column;
  }
  EXPECT_NE(terminal.Row(2).find("$100,000"), std::string::npos);
}

TEST(TerminalSession, ATooSmallTerminalIsToldSoAndTheScreenComesBack) {
  PtyTerminal terminal;
  ASSERT_NO_FATAL_FAILURE(PassTitle(terminal));
  terminal.Type("100000");
  ASSERT_TRUE(WaitForCursor(terminal, 4, 56));
  const std::vector<std::string> before = terminal.Rows();
  terminal.Resize(20, 70);
  ASSERT_TRUE(terminal.WaitForRow(1, "prepay needs at least 80 x 25, now 70 x 20"))
      << Dump(terminal);
  terminal.Resize(25, 80);
  ASSERT_TRUE(terminal.WaitForRow(1, "Mortgage Input Screen")) << Dump(terminal);
  EXPECT_TRUE(terminal.WaitFor([&] { return terminal.Rows() == before; })) << Dump(terminal);
  EXPECT_TRUE(WaitForCursor(terminal, 4, 56));
}

TEST(TerminalSession, CtrlCEndsWithStatus130AndTheTerminalAsItWas) {
  PtyTerminal terminal;
  ASSERT_NO_FATAL_FAILURE(PassTitle(terminal));
  EXPECT_FALSE(SameModes(terminal.Modes(), terminal.initialModes()));
  terminal.Send("\x03");
  EXPECT_EQ(terminal.WaitForExit(), 130);
  EXPECT_TRUE(SameModes(terminal.Modes(), terminal.initialModes()));
  EXPECT_EQ(terminal.ErrorOutput(), "");
}

// A terminal that can no longer be read (here a background job, whose reads
// fail with EIO) ends the run as a hang-up does, instead of reading in a loop.
TEST(TerminalSession, ATerminalThatCannotBeReadEndsTheRunAsAHangUp) {
  ProgramStart start;
  start.background = true;
  PtyTerminal terminal(start);
  // Input is waiting from the start: the emulator answers the graphics query.
  terminal.Type("x");
  EXPECT_EQ(terminal.WaitForExit(5), 129) << "CPU seconds " << terminal.CpuSeconds();
  EXPECT_TRUE(SameModes(terminal.Modes(), terminal.initialModes()));
}

// SIGQUIT gives the terminal back first, then ends the program as the signal
// does by default.
TEST(TerminalSession, QuitRestoresTheTerminalThenEndsAsTheSignalDoes) {
  const rlimit noCore{0, 0};
  rlimit core{};
  getrlimit(RLIMIT_CORE, &core);
  setrlimit(RLIMIT_CORE, &noCore);
  PtyTerminal terminal;
  ASSERT_NO_FATAL_FAILURE(PassTitle(terminal));
  terminal.Signal(SIGQUIT);
  EXPECT_EQ(terminal.WaitForExit(), 128 + SIGQUIT);
  EXPECT_TRUE(SameModes(terminal.Modes(), terminal.initialModes()));
  EXPECT_TRUE(terminal.WaitFor([&] { return !ScreenHas(terminal, "Mortgage Input Screen"); }))
      << "the alternate screen is left";
  setrlimit(RLIMIT_CORE, &core);
}

// Ctrl-Z from the keyboard and a stop signal from elsewhere both suspend the
// program as a job-control shell expects; continuing it repaints the screen.
TEST(TerminalSession, SuspendingGivesTheTerminalBackAndContinuingRepaintsIt) {
  PtyTerminal terminal;
  ASSERT_NO_FATAL_FAILURE(PassTitle(terminal));
  terminal.Type("123");
  ASSERT_TRUE(WaitForCursor(terminal, 4, 53));
  const std::vector<std::string> shown = terminal.Rows();
  for (const bool byKey : {true, false}) {
    if (byKey) {
      terminal.Send("\x1a");
    } else {
      terminal.Signal(SIGTSTP);
    }
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Stopped(); })) << byKey;
    EXPECT_TRUE(SameModes(terminal.Modes(), terminal.initialModes())) << byKey;
    // The shell's screen is back.
    EXPECT_TRUE(terminal.WaitFor([&] { return !ScreenHas(terminal, "Mortgage Input Screen"); }))
        << byKey;
    terminal.Signal(SIGCONT);
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Rows() == shown; })) << Dump(terminal);
    EXPECT_TRUE(WaitForCursor(terminal, 4, 53));
  }
  terminal.Type("4\n");
  EXPECT_TRUE(terminal.WaitForRow(4, "1234")) << Dump(terminal);
}

TEST(TerminalSession, CtrlLRepaintsAScreenThatWasScribbledOver) {
  PtyTerminal terminal;
  ASSERT_NO_FATAL_FAILURE(PassTitle(terminal));
  terminal.Type("100000");
  ASSERT_TRUE(WaitForCursor(terminal, 4, 56));
  const std::vector<std::string> shown = terminal.Rows();
  terminal.Scribble("\x1b[2J\x1b[Hsomething else wrote here");
  terminal.Send("\x0c");
  EXPECT_TRUE(terminal.WaitFor([&] { return terminal.Rows() == shown; })) << Dump(terminal);
  EXPECT_TRUE(WaitForCursor(terminal, 4, 56));
}

TEST(TerminalSession, KeysTypedWhileTheTerminalIsTooSmallWaitUntilItIsBigEnough) {
  PtyTerminal terminal;
  ASSERT_NO_FATAL_FAILURE(PassTitle(terminal));
  terminal.Resize(24, 80);
  ASSERT_TRUE(terminal.WaitForRow(1, "prepay needs at least 80 x 25, now 80 x 24"));
  terminal.Type("100000\n360\n10\n");
  terminal.ReadFor(0.3);
  EXPECT_TRUE(terminal.WaitForRow(1, "prepay needs at least"));
  terminal.Resize(25, 80);
  EXPECT_TRUE(terminal.WaitForRow(10, "877.57")) << Dump(terminal);
  EXPECT_EQ(terminal.Row(4).substr(49), "100000");
}

// A terminal that does not take UTF-8 gets its own line drawing and ASCII.
TEST(TerminalSession, WithoutUtf8FramesUseLineDrawingAndGraphsAnAsciiShade) {
  PtyTerminal terminal(ProgramStart{.arguments = {}, .locale = "C"});
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Glyph(22, 78) == U'┘'; })) << Dump(terminal);
  EXPECT_EQ(terminal.Glyph(3, 3), U'┌');
  EXPECT_EQ(terminal.Glyph(3, 40), U'─');
  EXPECT_EQ(terminal.Glyph(12, 3), U'│');
  EXPECT_EQ(terminal.Glyph(22, 3), U'└');
  EXPECT_NE(terminal.Row(8).find("Optional Payment Plan Calculation"), std::string::npos);
  terminal.Type("x");
  ASSERT_TRUE(terminal.WaitForRow(1, "Mortgage Input Screen"));
  terminal.Type(ReferenceKeys(12));
  ASSERT_TRUE(WaitForText(terminal, "Enter Option Number")) << Dump(terminal);
  terminal.Type("3\n");
  ASSERT_TRUE(terminal.WaitForRow(1, "Home Equity")) << Dump(terminal);
  // The picture may arrive in pieces: wait for the end of its bottom edge.
  ASSERT_TRUE(terminal.WaitFor(
      [&] { return terminal.Glyph(24, 7) != U' ' && terminal.Glyph(24, 70) != U' '; }));
  for (int row = 3; row <= 16; ++row) {
    EXPECT_EQ(terminal.Glyph(row, 7), U':') << row;
  }
  EXPECT_NE(terminal.Row(2).find("$100,000"), std::string::npos);
  const std::string& bytes = terminal.received();
  EXPECT_TRUE(std::none_of(bytes.begin(), bytes.end(),
                           [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
}

// Entries the client file could not keep are told at 99, and the run then
// fails, so that a script or wrapper notices.
TEST(TerminalSession, ASaveStillFailingAt99EndsWithStatus1) {
  const std::filesystem::path path = ClientFolder() / "client.toml";
  WriteFile(path,
            "original_balance = 100000\nterm_months = 360\ninterest_rate = 10\n"
            "next_payment = \"1995-12-15\"\nextra_monthly = 100\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  ProgramStart start;
  start.arguments = {path.string()};
  PtyTerminal terminal(start);
  ASSERT_NO_FATAL_FAILURE(PassTitle(terminal));
  terminal.Type(std::string(8, '\n') + "Jane Doe\n\n\n\n");
  ASSERT_TRUE(WaitForText(terminal, "Enter Option Number")) << Dump(terminal);
  terminal.Type("99\n");
  ASSERT_TRUE(terminal.WaitForRow(24, "not saved: the file is read-only (press a key)"))
      << Dump(terminal);
  terminal.Type(" ");
  EXPECT_EQ(terminal.WaitForExit(), 1);
}

}  // namespace
}  // namespace prepay::testing
