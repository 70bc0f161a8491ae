#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace prepay {

// What the user asked for with --graphics.
enum class GraphicsChoice { Auto, Kitty, Sixel, Braille };
// How a graph reaches the terminal: braille cells, or an image over the cells.
enum class GraphicsProtocol { Braille, Kitty, Sixel };

// "auto", "kitty", "sixel" or "braille"; nothing for any other word.
std::optional<GraphicsChoice> ParseGraphicsChoice(std::string_view word);

// An explicit choice is taken as given. Auto asks the terminal (`detect`),
// except inside tmux or screen ($TMUX set, or TERM starting with screen or
// tmux): they pass images on unreliably, so braille is chosen there.
GraphicsProtocol ChooseGraphicsProtocol(GraphicsChoice choice, const char* tmuxVariable,
                                        const char* termVariable,
                                        const std::function<GraphicsProtocol()>& detect);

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

// Writes the queries to `output` and reads answers from `input` until they are
// complete or `timeout` has passed; braille when the terminal stays silent.
GraphicsProtocol QueryGraphicsProtocol(int input, int output, std::chrono::milliseconds timeout);

// Writes every byte to `fd`, waiting (briefly each time) while it is full.
// False when the terminal cannot take them.
bool WriteAllBytes(int fd, std::string_view bytes);

}  // namespace prepay
