/*
 * Encodes the canvas in memory first and touches the file only when that succeeds; either failure
 * is reported with the file's path and the reason.
 */
#include "graphs/png_writer.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "machine/pictures/canvas_png.h"
#include "machine/system/file_replacement.h"

namespace prepay {
namespace {

Error Describe(const std::filesystem::path& file, const std::string& reason) {
  return Error{"cannot write " + file.string() + ": " + reason};
}

}  // namespace

Status WriteCanvasPng(const Screen& screen, const std::filesystem::path& file) {
  const Result<std::vector<uint8_t>> png = EncodeCanvasPng(screen);
  if (!png)
    return Describe(file, png.error().message);
  // Replaced whole, so a failed write never leaves half a picture.
  FileSystem files;
  // Only a view of the encoded bytes, so png has to live until ReplaceFile returns. The explicit
  // size keeps zero bytes inside the picture.
  const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
  if (Status replaced = ReplaceFile(files, file, bytes); !replaced)
    return Describe(file, replaced.error().message);
  return Done{};
}

}  // namespace prepay
