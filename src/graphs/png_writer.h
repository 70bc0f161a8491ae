#pragma once

#include <filesystem>
#include <string>

#include "platform/screen.h"

namespace prepay {

// Writes the whole canvas as a two-colour PNG, black background and light grey
// foreground, with every pixel row doubled (640 x 400, the proportions of the
// display the graphs were made for). Written characters are already pixels on
// the canvas. Empty when the file was written; otherwise what went wrong, in
// words for the user (the file is replaced whole or not at all).
std::string WriteCanvasPng(const Screen& screen, const std::filesystem::path& file);

}  // namespace prepay
