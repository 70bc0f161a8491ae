#include "graphs/png_writer.h"

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/canvas_png.h"
#include "platform/file_replacement.h"

namespace prepay {
namespace {

Error Describe(const std::filesystem::path& file, int error) {
  return Error{"cannot write " + file.string() + ": " + std::generic_category().message(error)};
}

}  // namespace

Status WriteCanvasPng(const Screen& screen, const std::filesystem::path& file) {
  const std::vector<uint8_t> png = EncodeCanvasPng(screen);
  if (png.empty())
    return Describe(file, ENOMEM);
  // Replaced whole, so a failed write never leaves half a picture.
  FileSystem files;
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  if (const int error = ReplaceFile(files, file, bytes); error != 0)
    return Describe(file, error);
  return Done{};
}

}  // namespace prepay
