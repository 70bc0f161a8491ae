// The typesetter keeps what it has set and reuses pango's work from one text
// to the next of a style: a text must come out the same whatever was set
// before it.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client_edition/client_edition_layout.h"

namespace prepay::edition {
namespace {

struct Case {
  std::string text;
  double width;  // 0: one line
  Align align;
};

// The pixels of the text shown by a typesetter that has first set `before`
// in the same style, and its advance.
struct Drawn {
  std::vector<unsigned char> pixels;
  double advance;
};
Drawn Draw(const Case& c, const TextStyle& style, const std::vector<std::string>& before) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 480, 80);
  cairo_t* cr = cairo_create(surface);
  Drawn drawn;
  {
    TypeCase types;
    Typesetter set(cr, types);
    for (const std::string& text : before) set.Advance(text, style);
    drawn.advance = set.Advance(c.text, style);
    set.Show(c.text, style, 4, 4, c.width, c.align);
    set.FinishPage();
  }
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  drawn.pixels.assign(data, data + cairo_image_surface_get_stride(surface) * 80);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return drawn;
}

TEST(Typesetter, ATextComesOutTheSameWhateverWasSetBeforeIt) {
  const std::vector<Case> cases = {
      {"office fluffier", 0, Align::Left},                  // ligatures stay off
      {"Waffles", 200, Align::Centre},                      // kerned, centred in a width
      {"$90,511.12", 120, Align::Right},                    // figures only
      {"1,234.50", 0, Align::Left},                         //
      {"Jos\u00e9 N\u00fa\u00f1ez", 0, Align::Left},        // beyond ASCII
      {"\u05e9\u05dc\u05d5\u05dd Lee", 200, Align::Right},  // right to left first
      {"a paragraph of several words that takes more than one line to set", 120, Align::Left},
  };
  const std::vector<std::string> before = {"a", "1", "$", "Tea for two"};
  for (const bool bold : {false, true}) {
    const TextStyle style{9.5, bold};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text + (bold ? " (bold)" : ""));
      const Drawn alone = Draw(c, style, {});
      const Drawn after = Draw(c, style, before);
      EXPECT_GT(alone.advance, 0);
      EXPECT_EQ(alone.advance, after.advance);
      EXPECT_TRUE(alone.pixels == after.pixels);
    }
  }
}

}  // namespace
}  // namespace prepay::edition
