#include "machine/pictures/image_protocols.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "machine/pictures/canvas_png.h"

namespace prepay {
namespace {

// Fixed, so that a new image replaces the old and the delete finds it.
constexpr std::string_view kKittyImageId = "1461";
// The protocol allows at most 4096 bytes of payload per escape code.
constexpr std::size_t kKittyChunk = 4096;
constexpr std::string_view kSaveCursorHome = "\0337\033[1;1H";
constexpr std::string_view kRestoreCursor = "\0338";
constexpr int kSixelBand = 6;

std::string Base64(const std::vector<uint8_t>& data) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const std::size_t left = data.size() - i;
    const uint32_t group = (uint32_t{data[i]} << 16) | (left > 1 ? uint32_t{data[i + 1]} << 8 : 0) |
                           (left > 2 ? uint32_t{data[i + 2]} : 0);
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    out += left > 2 ? kDigits[group & 63] : '=';
  }
  return out;
}

// One colour's sixels along a band, runs of four or more compressed.
void AppendSixelRow(std::string& out, const std::vector<uint8_t>& bits) {
  std::size_t x = 0;
  while (x < bits.size()) {
    std::size_t end = x;
    while (end < bits.size() && bits[end] == bits[x]) ++end;
    const std::size_t run = end - x;
    const char sixel = static_cast<char>(63 + bits[x]);
    if (run >= 4) {
      out += '!' + std::to_string(run) + sixel;
    } else {
      out.append(run, sixel);
    }
    x = end;
  }
}

}  // namespace

std::string KittyCanvasImage(const Screen& screen) {
  // Without a picture the terminal is sent an empty one.
  const Result<std::vector<uint8_t>> png = EncodeCanvasPng(screen);
  const std::string payload = png ? Base64(*png) : "";
  std::string out(kSaveCursorHome);
  for (std::size_t at = 0; at < payload.size() || at == 0; at += kKittyChunk) {
    const bool last = at + kKittyChunk >= payload.size();
    out += "\033_G";
    if (at == 0) {
      out += "a=T,f=100,t=d,i=";
      out += kKittyImageId;
      out += ",c=80,r=25,C=1,q=2,";
    }
    out += last ? "m=0;" : "m=1;";
    out += payload.substr(at, kKittyChunk);
    out += "\033\\";
  }
  out += kRestoreCursor;
  return out;
}

std::string KittyDeleteImage() {
  return "\033_Ga=d,d=I,i=" + std::string(kKittyImageId) + ",q=2\033\\";
}

std::string SixelCanvasImage(const Screen& screen, int width, int height) {
  // The cursor is left beside the image, not below it, so that an image
  // reaching the bottom row does not scroll the screen.
  std::string out(kSaveCursorHome);
  out += "\033[?8452h";
  // Aspect 1:1, unpainted pixels left alone; the size is given so that the
  // last band, partly below the image, paints nothing.
  out += "\033P0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  out += "#0;2;0;0;0#1;2;67;67;67";
  std::vector<uint8_t> on(width);
  std::vector<uint8_t> off(width);
  for (int top = 0; top < height; top += kSixelBand) {
    std::fill(on.begin(), on.end(), 0);
    std::fill(off.begin(), off.end(), 0);
    for (int y = top; y < top + kSixelBand && y < height; ++y) {
      const int canvasY = y * kCanvasHeight / height;
      const auto bit = static_cast<uint8_t>(1 << (y - top));
      for (int x = 0; x < width; ++x) {
        if (screen.Pixel(x * kCanvasWidth / width, canvasY)) {
          on[x] |= bit;
        } else {
          off[x] |= bit;
        }
      }
    }
    out += "#0";
    AppendSixelRow(out, off);
    out += "$#1";
    AppendSixelRow(out, on);
    // No new band after the last: at the bottom row it would scroll.
    if (top + kSixelBand < height)
      out += '-';
  }
  out += "\033\\\033[?8452l";
  out += kRestoreCursor;
  return out;
}

std::string SixelErase() {
  return "\033[H\033[2J";
}

}  // namespace prepay
