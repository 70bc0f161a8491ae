#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/client_files.h"
#include "terminal/pty_terminal.h"

namespace prepay::testing {
namespace {

std::string Dump(const PtyTerminal& terminal) {
  std::string text;
  for (const std::string& row : terminal.Rows()) text += row + "\n";
  return text;
}

void WriteClient(const std::filesystem::path& path, const std::string& name, int extra) {
  WriteFile(path, "client = \"" + name +
                      "\"\naddress = \"1 Main St\"\noriginal_balance = 100000\n"
                      "term_months = 360\ninterest_rate = 10\nnext_payment = \"1995-12-15\"\n"
                      "extra_monthly = " +
                      std::to_string(extra) + "\n");
}

// `clients` in the configuration file and no FILE: the real binary lists the
// folder, filters by what is typed (an accented capital finding its small
// letter), opens a client from its title on, and comes back to the list at
// 99 with the cursor on that client; Esc ends it.
TEST(ClientChooserTerminal, TheConfiguredFolderIsChosenFromThroughTheRealTerminal) {
  const std::filesystem::path home = ClientFolder();
  const std::filesystem::path clients = home / "clients";
  std::filesystem::create_directories(clients);
  std::filesystem::create_directories(home / "prepay");
  WriteClient(clients / "lee.toml", "Lee Sample", 75);
  WriteClient(clients / "emile.toml", "\u00e9mile Zola", 50);
  WriteClient(clients / "ann.toml", "Ann Berg", 100);
  std::ofstream(home / "prepay" / "config.toml") << "clients = \"" << clients.string() << "\"\n";
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  PtyTerminal terminal;
  unsetenv("XDG_CONFIG_HOME");

  // The whole list, which may arrive in pieces.
  ASSERT_TRUE(terminal.WaitForRow(24, "ann.toml")) << Dump(terminal);
  EXPECT_NE(terminal.Row(5).find("Ann Berg"), std::string::npos) << Dump(terminal);
  // é is filed under e.
  EXPECT_NE(terminal.Row(6).find("\u00e9mile Zola"), std::string::npos) << Dump(terminal);
  EXPECT_NE(terminal.Row(7).find("Lee Sample"), std::string::npos) << Dump(terminal);
  EXPECT_TRUE(terminal.Reverse(5, 3));

  terminal.Send("\u00c9");  // UTF-8, as a terminal sends it
  terminal.Type("MI");
  ASSERT_TRUE(terminal.WaitForRow(23, "1 of 3")) << Dump(terminal);
  EXPECT_NE(terminal.Row(5).find("\u00e9mile Zola"), std::string::npos) << Dump(terminal);
  for (int i = 0; i < 3; ++i) terminal.Press(VTERM_KEY_BACKSPACE);
  ASSERT_TRUE(terminal.WaitForRow(23, "3 of 3")) << Dump(terminal);
  // The cursor stayed on Émile as the filter was taken back.
  terminal.Press(VTERM_KEY_DOWN);
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Reverse(7, 3); })) << Dump(terminal);
  terminal.Type("\n");

  ASSERT_TRUE(terminal.WaitForRow(8, "Optional Payment Plan Calculation")) << Dump(terminal);
  terminal.Type("x");
  ASSERT_TRUE(terminal.WaitForRow(1, "Mortgage Input Screen")) << Dump(terminal);
  terminal.Type(std::string(10, '\n') + "200\n\n");
  ASSERT_TRUE(terminal.WaitFor([&] {
    return Dump(terminal).find("Enter Option Number") != std::string::npos;
  })) << Dump(terminal);
  terminal.Type("99\n");
  ASSERT_TRUE(terminal.WaitFor([&] {
    return terminal.Row(7).find("Lee Sample") != std::string::npos &&
           terminal.Row(7).find("200") != std::string::npos;
  })) << Dump(terminal);
  EXPECT_TRUE(terminal.Reverse(7, 3));

  terminal.Press(VTERM_KEY_ESCAPE);
  EXPECT_EQ(terminal.WaitForExit(), 0);
  EXPECT_NE(FileBytes(clients / "lee.toml").find("extra_monthly = 200"), std::string::npos);
}

}  // namespace
}  // namespace prepay::testing
