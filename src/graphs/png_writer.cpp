#include "graphs/png_writer.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <vector>

#include "platform/canvas_png.h"

namespace prepay {
namespace {

std::string Describe(const std::filesystem::path& file, int error) {
  return "cannot write " + file.string() + ": " + std::generic_category().message(error);
}

}  // namespace

std::string WriteCanvasPng(const Screen& screen, const std::filesystem::path& file) {
  const std::vector<uint8_t> png = EncodeCanvasPng(screen);
  if (png.empty())
    return Describe(file, ENOMEM);
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr)
    return Describe(file, errno);
  errno = 0;
  const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
  const int writeError = errno;
  const bool closed = std::fclose(out) == 0;
  if (written && closed)
    return {};
  const int error = closed ? writeError : errno;
  // A half-written picture is worse than none.
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  return Describe(file, error != 0 ? error : EIO);
}

}  // namespace prepay
