#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace prepay {

// What the user asked for with --graphics.
enum class GraphicsChoice { Auto, Kitty, Sixel, Braille };
// How a graph reaches the terminal: braille cells, or an image over the cells.
enum class GraphicsProtocol { Braille, Kitty, Sixel };

// "auto", "kitty", "sixel" or "braille"; nothing for any other word.
std::optional<GraphicsChoice> ParseGraphicsChoice(std::string_view word);

// The protocol an explicit choice fixes; inside tmux or screen ($TMUX set, or
// TERM starting with screen or tmux), which pass images on unreliably,
// braille. Nothing when the terminal must be asked.
std::optional<GraphicsProtocol> FixedGraphicsProtocol(GraphicsChoice choice,
                                                      const char* tmuxVariable,
                                                      const char* termVariable);

// The kitty graphics query, then the primary device attributes request. Every
// terminal answers the second, so its answer ends the wait.
std::string_view GraphicsQueries();

struct GraphicsAnswers {
  GraphicsProtocol protocol = GraphicsProtocol::Braille;
  // The device attributes have arrived: nothing more is coming.
  bool complete = false;
};

// Reads the terminal's answers to GraphicsQueries: kitty when the graphics
// query was answered OK, else Sixel when the device attributes name
// parameter 4, else braille. Other bytes (keys typed meanwhile) are skipped.
GraphicsAnswers ParseGraphicsAnswers(std::string_view bytes);

// Takes the terminal's answers to GraphicsQueries out of its input wherever
// they arrive, so that none is read as keys. The input reader recognises the
// start of an answer ("\033[?" or "\033_G") and says so with Begin; the
// characters after it are offered to Take until the answer ends.
class GraphicsAnswerFilter {
 public:
  enum class Start { DeviceAttributes, Kitty };

  void Begin(Start start);
  // True when `ch` belongs to the answer being read: it is no key. A
  // character no answer can hold ends the answer and is a key after all.
  bool Take(uint32_t ch);
  // Every answer read so far.
  GraphicsAnswers answers() const { return ParseGraphicsAnswers(bytes_); }

 private:
  enum class State { Outside, DeviceAttributes, Kitty, KittyEscape };
  bool Keep(uint32_t ch);

  State state_ = State::Outside;
  std::size_t length_ = 0;
  std::string bytes_;
};

// Writes every byte to `fd`, waiting (briefly each time) while it is full.
// False when the terminal cannot take them.
bool WriteAllBytes(int fd, std::string_view bytes);

}  // namespace prepay
