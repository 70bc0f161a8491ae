/*
 * Checks that a screen's canvas reaches the disk as a PNG and that a failed save is explained. The
 * fixture gives each test a fresh folder and a screen with a few lit pixels; the file is read back
 * through libpng and compared with that screen, pixel by pixel.
 */
#include "graphs/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphs/graph_saver.h"

namespace prepay {
namespace {

namespace fs = std::filesystem;

class PngWriterTest : public ::testing::Test {
 protected:
  PngWriterTest() {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    folder = fs::temp_directory_path() /
             ("prepay-graphs-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A diagonal, a box corner and a lit top-left pixel.
    for (int i = 0; i < kCanvasHeight; ++i) screen.SetPixel(3 * i, i, true);
    screen.SetPixel(0, 0, true);
    screen.SetPixel(639, 199, true);
  }
  ~PngWriterTest() override { fs::remove_all(folder); }

  fs::path folder;
  Screen screen;
};

// Reads a PNG back as 8-bit grey.
std::vector<png_byte> ReadGrey(const fs::path& file, png_uint_32& width, png_uint_32& height) {
  // libpng requires the structure to be zeroed and its version set before reading begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str()))
    return {};
  // Reading the header fills in the file's own format. Replacing it makes libpng convert to one
  // byte a pixel, and must come before PNG_IMAGE_SIZE, which depends on it.
  image.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    return {};
  width = image.width;
  height = image.height;
  return pixels;
}

TEST_F(PngWriterTest, WritesTheCanvasWithEveryRowDoubled) {
  const fs::path file = folder / "canvas.png";
  ASSERT_TRUE(WriteCanvasPng(screen, file));

  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  // A failed read leaves both at zero, so the size checks stop the test before an empty vector is
  // indexed.
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  const std::vector<png_byte> grey = ReadGrey(file, width, height);
  ASSERT_EQ(width, 640u);
  ASSERT_EQ(height, 400u);
  int wrong = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Picture rows 0 and 1 both show canvas row 0, and 398 and 399 show row 199. A lit pixel is
      // grey 170.
      const png_byte expected = screen.Pixel(x, y / 2) ? 170 : 0;
      wrong += grey[static_cast<std::size_t>(y) * 640 + x] != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(PngWriterTest, SaverNamesTheFileAfterTheGraphAndMakesTheFolder) {
  GraphSaver saver(folder / "new" / "graphs");
  EXPECT_TRUE(saver.Keep(screen, "home-equity"));
  EXPECT_TRUE(fs::is_regular_file(folder / "new" / "graphs" / "home-equity.png"));
}

// The folder is a file, or the picture's name is taken by a folder: the user
// is told what could not be written and why.
TEST_F(PngWriterTest, AFolderThatCannotBeWrittenGivesAMessage) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // cases run.
  std::ofstream(folder / "plain-file") << "x";
  fs::create_directories(folder / "taken" / "interest-payments.png");
  const struct {
    fs::path saveTo;
    std::string mentions;
  } cases[] = {
      {folder / "plain-file", (folder / "plain-file").string()},
      {folder / "plain-file" / "below", (folder / "plain-file" / "below").string()},
      {folder / "taken", (folder / "taken" / "interest-payments.png").string()},
  };
  for (const auto& c : cases) {
    const Status kept = GraphSaver(c.saveTo).Keep(screen, "interest-payments");
    ASSERT_FALSE(kept);
    const std::string& message = kept.error().message;
    EXPECT_EQ(message.rfind("Graph not saved: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace prepay
