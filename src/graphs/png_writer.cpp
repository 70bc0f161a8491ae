#include "graphs/png_writer.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <vector>

namespace prepay {
namespace {

constexpr int kRowBytes = CanvasWidth / 8;
constexpr int kImageHeight = 2 * CanvasHeight;

// libpng reports failures by longjmp, so this function holds nothing with a
// destructor. False when libpng gave up (a write error, out of memory).
bool EncodePng(std::FILE* file, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr)
    return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, CanvasWidth, kImageHeight, 1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[2] = {{0, 0, 0}, {170, 170, 170}};
  png_set_PLTE(png, info, palette, 2);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// One bit a pixel, the leftmost pixel in the most significant bit.
std::vector<std::array<png_byte, kRowBytes>> PackCanvas(const Screen& screen) {
  std::vector<std::array<png_byte, kRowBytes>> packed(CanvasHeight);
  for (int y = 0; y < CanvasHeight; ++y) {
    packed[y].fill(0);
    for (int x = 0; x < CanvasWidth; ++x) {
      if (screen.Pixel(x, y))
        packed[y][x / 8] |= static_cast<png_byte>(0x80 >> (x % 8));
    }
  }
  return packed;
}

std::string Describe(const std::filesystem::path& file, int error) {
  return "cannot write " + file.string() + ": " + std::generic_category().message(error);
}

}  // namespace

std::string WriteCanvasPng(const Screen& screen, const std::filesystem::path& file) {
  std::vector<std::array<png_byte, kRowBytes>> packed = PackCanvas(screen);
  std::vector<png_bytep> rows(kImageHeight);
  for (int y = 0; y < kImageHeight; ++y) rows[y] = packed[y / 2].data();

  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr)
    return Describe(file, errno);
  errno = 0;
  const bool encoded = EncodePng(out, rows.data());
  const int writeError = errno;
  const bool closed = std::fclose(out) == 0;
  if (encoded && closed)
    return {};
  const int error = closed ? writeError : errno;
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  return Describe(file, error != 0 ? error : EIO);
}

}  // namespace prepay
