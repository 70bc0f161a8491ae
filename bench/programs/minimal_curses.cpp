// The floor for start-up: a full-screen ncurses program that shows one line of
// text and waits for a key, set up as prepay sets up its terminal.
#include <clocale>

#define NCURSES_WIDECHAR 1
#include <curses.h>

int main() {
  std::setlocale(LC_CTYPE, "");
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr)
    return 2;
  set_term(screen);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  mvaddstr(7, 22, "Optional Payment Plan Calculation");
  refresh();
  timeout(10000);
  getch();
  endwin();
  delscreen(screen);
  return 0;
}
