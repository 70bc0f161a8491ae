/*
 * Decodes the kitty and Sixel streams made from one test canvas back into pixels and compares them
 * with the Screen they came from. For kitty, KittyCodes splits the escape codes, and their joined
 * payloads go through DecodeBase64 and DecodePng to become grey levels. For Sixel, DecodeSixel
 * replays the drawing commands into colour numbers. Either way the result is a Picture, whose size
 * is asserted before At reads it.
 */
#include "machine/pictures/image_protocols.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace prepay {
namespace {

// Lines, lone corner pixels and a block of noise (so the PNG needs several
// kitty chunks and the Sixel runs vary).
Screen KnownCanvas() {
  Screen screen;
  screen.SetMode(DisplayMode::Graphics);
  screen.SetPixel(0, 0, true);
  screen.SetPixel(639, 199, true);
  for (int x = 50; x <= 590; ++x) screen.SetPixel(x, 10, true);
  for (int y = 0; y < 200; ++y) screen.SetPixel(300, y, true);
  for (int i = 0; i < 200; ++i) screen.SetPixel(3 * i, i, true);
  // A fixed seed and wrapping unsigned arithmetic give the same noise on every run. The low bit
  // would merely alternate (odd times odd plus odd is even, then odd again), so bit 24 is taken.
  uint32_t seed = 12345;
  for (int y = 40; y < 190; ++y) {
    for (int x = 380; x < 620; ++x) {
      seed = seed * 1103515245 + 12345;
      screen.SetPixel(x, y, (seed >> 24) & 1);
    }
  }
  return screen;
}

std::vector<uint8_t> DecodeBase64(std::string_view text) {
  static constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<uint8_t> out;
  uint32_t group = 0;
  int bits = 0;
  for (const char c : text) {
    if (c == '=')
      break;
    const std::size_t value = kDigits.find(c);
    EXPECT_NE(value, std::string_view::npos) << "not base64: " << int(c);
    // Digits gather six bits at a time and leave as bytes. "TW" is 19 and 22, so group is 1238
    // with 12 bits; shifting right by 4 gives 77, and 4 bits wait for the next digit. Older bits
    // stay in group, but the cast to uint8_t drops them.
    group = (group << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(group >> bits));
    }
  }
  return out;
}

struct Picture {
  int width = 0;
  int height = 0;
  // Grey level (PNG) or colour number (Sixel, -1 for unpainted) per pixel.
  std::vector<int> pixels;
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture DecodePng(const std::vector<uint8_t>& data) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
    ADD_FAILURE() << "not a PNG: " << image.message;
    return picture;
  }
  // Asks libpng for one grey byte per pixel, however the PNG stores them. PNG_IMAGE_SIZE depends
  // on the format, so this comes before the buffer is sized.
  image.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> grey(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) {
    ADD_FAILURE() << image.message;
    return picture;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.assign(grey.begin(), grey.end());
  return picture;
}

// Leaves at on the first character that is not a digit, so callers step over the separator with
// ++at before the next number. Without digits it returns 0 and does not move.
int ReadNumber(std::string_view text, std::size_t& at) {
  int value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    value = value * 10 + (text[at++] - '0');
  return value;
}

// A Sixel reader for what a two-colour image needs: raster attributes, colour
// definitions and selections, repeats, carriage return and next band.
Picture DecodeSixel(std::string_view stream, std::map<int, std::string>& colours) {
  Picture picture;
  const std::size_t start = stream.find("\033P");
  const std::size_t end = stream.find("\033\\", start);
  if (start == std::string_view::npos || end == std::string_view::npos) {
    ADD_FAILURE() << "no DCS string";
    return picture;
  }
  const std::string_view body = stream.substr(start + 2, end - start - 2);
  std::size_t at = body.find('q') + 1;
  int colour = 0;
  int x = 0;
  int band = 0;
  while (at < body.size()) {
    const char c = body[at];
    if (c == '"') {
      ++at;
      ReadNumber(body, ++at);
      ReadNumber(body, ++at);
      picture.width = ReadNumber(body, ++at);
      picture.height = ReadNumber(body, ++at);
      // Starting from -1 lets a pixel that no colour ever painted fail the comparison with 0 or 1.
      picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, -1);
    } else if (c == '#') {
      colour = ReadNumber(body, ++at);
      // "#1" only selects colour 1, while "#1;2;67;67;67" also defines it and is stored as
      // "2;67;67;67".
      if (at < body.size() && body[at] == ';') {
        const std::size_t definitionEnd = body.find_first_not_of("0123456789;", at);
        colours[colour] = std::string(body.substr(at + 1, definitionEnd - at - 1));
        at = definitionEnd;
      }
    } else if (c == '$' || c == '-') {
      x = 0;
      // Both characters go back to the left edge, but only '-' adds 1 and moves down six rows.
      band += c == '-';
      ++at;
    } else {
      int repeat = 1;
      if (c == '!')
        repeat = ReadNumber(body, ++at);
      // A data character holds six stacked pixels, the lowest bit on top: 'A' is 65 - 63 = 2, so
      // only the second row of the band is painted.
      const int bits = body[at++] - 63;
      EXPECT_TRUE(bits >= 0 && bits < 64) << "at " << at;
      for (int i = 0; i < repeat; ++i, ++x) {
        for (int bit = 0; bit < 6; ++bit) {
          const int y = band * 6 + bit;
          // Clear bits leave the pixel alone, so a second colour can be laid over the same band
          // after '$'.
          if ((bits >> bit) & 1) {
            EXPECT_TRUE(x < picture.width && y < picture.height) << x << "," << y;
            if (x < picture.width && y < picture.height)
              picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = colour;
          }
        }
      }
    }
  }
  return picture;
}

// Escape code bodies "ESC _ G <keys> ; <payload> ESC \" in order.
std::vector<std::pair<std::string, std::string>> KittyCodes(std::string_view stream) {
  std::vector<std::pair<std::string, std::string>> codes;
  for (std::size_t at = stream.find("\033_G"); at != std::string_view::npos;
       at = stream.find("\033_G", at + 1)) {
    const std::size_t end = stream.find("\033\\", at);
    const std::string_view body = stream.substr(at + 3, end - at - 3);
    const std::size_t semicolon = body.find(';');
    codes.emplace_back(body.substr(0, semicolon),
                       semicolon == std::string_view::npos ? "" : body.substr(semicolon + 1));
  }
  return codes;
}

TEST(ImageProtocols, KittyImageIsTheCanvasPngWithRowsDoubledPlacedOverEveryCell) {
  const Screen screen = KnownCanvas();
  const std::string stream = KittyCanvasImage(screen);
  // Placed from the top-left corner, the cursor put back where it was.
  EXPECT_TRUE(stream.starts_with("\0337\033[1;1H"));
  EXPECT_TRUE(stream.ends_with("\0338"));

  const auto codes = KittyCodes(stream);
  ASSERT_GE(codes.size(), 2u) << "the canvas needs several chunks";
  const std::string& first = codes.front().first;
  // Commas around both the list and the key make the match exact: "r=25" is not found in "r=250".
  for (const char* key : {"a=T", "f=100", "c=80", "r=25", "C=1", "q=2"})
    EXPECT_NE(("," + first + ",").find(std::string(",") + key + ","), std::string::npos) << key;
  std::string payload;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // Every chunk but the last must say that more follows, with m=1; the last closes the image
    // with m=0.
    const bool last = i + 1 == codes.size();
    EXPECT_NE(codes[i].first.find(last ? "m=0" : "m=1"), std::string::npos) << i;
    EXPECT_LE(codes[i].second.size(), 4096u);
    payload += codes[i].second;
  }

  const Picture picture = DecodePng(DecodeBase64(payload));
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 400);
  // Two picture rows show one canvas row: y 20 and 21 both compare with row 10.
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(picture.At(x, y), screen.Pixel(x, y / 2) ? 170 : 0) << x << "," << y;
  }

  const auto deletion = KittyCodes(KittyDeleteImage());
  ASSERT_EQ(deletion.size(), 1u);
  EXPECT_TRUE(deletion[0].first.starts_with("a=d,d=I,"));
  // It deletes the image that was placed.
  const std::string id =
      first.substr(first.find("i="), first.find(',', first.find("i=")) - first.find("i="));
  EXPECT_NE(deletion[0].first.find(id), std::string::npos) << id;
}

TEST(ImageProtocols, SixelImagePaintsEveryPixelInOneOfTwoColours) {
  const Screen screen = KnownCanvas();
  // The canvas with rows doubled, and stretched to cells of 10 x 20 pixels.
  const struct {
    int width;
    int height;
  } sizes[] = {{640, 400}, {800, 500}};
  for (const auto& size : sizes) {
    const std::string stream = SixelCanvasImage(screen, size.width, size.height);
    EXPECT_TRUE(stream.starts_with("\0337\033[1;1H"));
    EXPECT_TRUE(stream.ends_with("\0338"));
    std::map<int, std::string> colours;
    const Picture picture = DecodeSixel(stream, colours);
    EXPECT_EQ(colours[0], "2;0;0;0");
    // Sixel gives RGB in percent, and 67 percent of 255 is about 170, the grey expected in the
    // PNG.
    EXPECT_EQ(colours[1], "2;67;67;67");
    ASSERT_EQ(picture.width, size.width);
    ASSERT_EQ(picture.height, size.height);
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        // Integer division picks the canvas pixel under each image pixel. At 800 x 500, x 0 and 1
        // both show column 0, and the far corner (799, 499) shows (639, 199), so the lookup stays
        // inside the canvas.
        const bool on = screen.Pixel(x * 640 / size.width, y * 200 / size.height);
        ASSERT_EQ(picture.At(x, y), on ? 1 : 0) << size.width << ": " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace prepay
