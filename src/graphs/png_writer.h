#pragma once

#include <filesystem>

#include "machine/base/result.h"
#include "machine/screen/screen.h"

namespace prepay {

// Writes the whole canvas as a two-colour PNG, black background and light grey
// foreground, with every pixel row doubled (640 x 400, the proportions of the
// display the graphs were made for). Written characters are already pixels on
// the canvas. The error says what went wrong, in words for the user (the file
// is replaced whole or not at all).
Status WriteCanvasPng(const Screen& screen, const std::filesystem::path& file);

}  // namespace prepay
