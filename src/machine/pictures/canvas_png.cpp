/*
 * Packs the canvas into one-bit rows and has libpng write them as a palette PNG into a byte
 * vector. EncodeCanvasPng owns the buffers and lends Encode plain pointers, since a longjmp out of
 * libpng would skip destructors.
 */
#include "machine/pictures/canvas_png.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <new>

namespace prepay {
namespace {

constexpr int kRowBytes = kCanvasWidth / 8;

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bool full = false;
  // Caught here, so that no exception passes through libpng's C code.
  try {
    out->insert(out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    full = true;
  }
  // Outside the handler: libpng leaves by longjmp.
  if (full)
    png_error(png, "out of memory");
}

// Given to libpng because its default flush would take the vector for a FILE.
void FlushNothing(png_structp) {}

// libpng reports failures by longjmp, so this function holds nothing with a
// destructor.
bool Encode(png_bytep* rows, std::vector<uint8_t>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr)
    return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A later libpng error returns here with a nonzero value. Neither pointer has changed since
  // setjmp, so both can still be destroyed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendBytes, FlushNothing);
  png_set_IHDR(png, info, kCanvasImageWidth, kCanvasImageHeight, 1, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[2] = {{0, 0, 0}, {170, 170, 170}};
  png_set_PLTE(png, info, palette, 2);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

Result<std::vector<uint8_t>> EncodeCanvasPng(const Screen& screen) {
  // One bit a pixel, the leftmost pixel in the most significant bit.
  std::vector<std::array<png_byte, kRowBytes>> packed(kCanvasHeight);
  for (int y = 0; y < kCanvasHeight; ++y) {
    packed[y].fill(0);
    for (int x = 0; x < kCanvasWidth; ++x) {
      // Pixel 10 sets bit 0x80 >> 2 = 0x20 of byte 1.
      if (screen.Pixel(x, y))
        packed[y][x / 8] |= static_cast<png_byte>(0x80 >> (x % 8));
    }
  }
  std::vector<png_bytep> rows(kCanvasImageHeight);
  // Image rows 2n and 2n + 1 point at the same packed row, so `packed` must live until Encode
  // returns.
  for (int y = 0; y < kCanvasImageHeight; ++y) rows[y] = packed[y / 2].data();
  std::vector<uint8_t> out;
  if (!Encode(rows.data(), &out))
    return Error{std::strerror(ENOMEM)};
  return out;
}

}  // namespace prepay
