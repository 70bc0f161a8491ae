#include "client_edition/client_edition_layout.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "client_edition/client_edition_digits.h"

namespace prepay::edition {
namespace {

// The document is set in DejaVu Sans and its bold, nothing else.
constexpr const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// A font map that knows only the document's fonts: a fontconfig set-up of
// their files alone starts and searches in a fraction of the machine's (no
// configuration files, caches or hundreds of fonts to sort), and the
// document looks the same whatever else is installed. It is made the
// process's current set-up before the font map exists, because pango starts
// fontconfig on its own as the map is made, which would otherwise read the
// machine's. Without the files, the machine's fonts stand in.
PangoFontMap* DocumentFontMap() {
  FcConfig* config = FcConfigCreate();
  bool found = config != nullptr;
  for (const char* file : kFontFiles) {
    found = found && FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file));
  }
  if (found)
    FcConfigSetCurrent(config);
  PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  if (found && map != nullptr && PANGO_IS_FC_FONT_MAP(map))
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
  if (config != nullptr)
    FcConfigDestroy(config);
  return map != nullptr ? map : PANGO_FONT_MAP(g_object_ref(pango_cairo_font_map_get_default()));
}

// Some 10 MB of glyphs kept from document to document, a document's
// sentences some 20,000.
constexpr std::size_t kMostLaidGlyphs = 400'000;

void Release(ShapedTexts& texts) {
  for (auto& [text, shaped] : texts) {
    for (PlacedGlyphs& run : shaped.runs) cairo_scaled_font_destroy(run.font);
  }
  texts.clear();
}

// A text's key: its style in whole hundredths of a point, then the text.
void KeyFor(std::string_view text, const TextStyle& style, double width, Align align,
            std::string& key) {
  const int shape[] = {static_cast<int>(style.size * 100), style.bold, style.italic,
                       static_cast<int>(width * 100), static_cast<int>(align)};
  key.assign(reinterpret_cast<const char*>(shape), sizeof shape);
  key += text;
}

// The left of a line `width` wide aligned on x.
double LeftOf(double x, double width, Align align) {
  return align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
}

// An amount, a count or a date in figures: its characters never kern
// together.
bool IsFigure(std::string_view text) {
  return text.size() > 1 && text.find_first_not_of("0123456789,.-$") == std::string_view::npos;
}

// Whether pango would set the text as more than one paragraph or line
// whatever its width: a paragraph or line separator, a tab.
bool BreaksLines(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20; }) ||
         text.find("\u2028") != std::string_view::npos ||
         text.find("\u2029") != std::string_view::npos ||
         text.find("\u0085") != std::string_view::npos;
}

// Where pango sets a line of `lineWidth` in a layout `layoutWidth` wide.
int LineOffset(PangoAlignment alignment, int layoutWidth, int lineWidth) {
  if (alignment == PANGO_ALIGN_LEFT)
    return 0;
  if (alignment == PANGO_ALIGN_RIGHT)
    return layoutWidth - lineWidth;
  const int offset = (layoutWidth - lineWidth) / 2;
  // Centred in whole points, pango keeps whole points.
  return ((layoutWidth | lineWidth) & (PANGO_SCALE - 1)) == 0 ? PANGO_UNITS_ROUND(offset) : offset;
}

// A glyph string's drawn glyphs, its first at x on the baseline.
void AppendGlyphs(const PangoGlyphString& glyphs, double x, double baseline, PlacedGlyphs& placed) {
  for (int i = 0; i < glyphs.num_glyphs; ++i) {
    const PangoGlyphInfo& glyph = glyphs.glyphs[i];
    if (Drawn(glyph)) {
      placed.glyphs.push_back(
          {glyph.glyph, x + static_cast<double>(glyph.geometry.x_offset) / PANGO_SCALE,
           baseline + static_cast<double>(glyph.geometry.y_offset) / PANGO_SCALE});
    }
    x += static_cast<double>(glyph.geometry.width) / PANGO_SCALE;
  }
}

}  // namespace

PageGeometry GeometryFor(double width, double height) {
  PageGeometry page;
  page.width = width;
  page.height = height;
  page.margin = 60;
  page.headerBaseline = 42;
  page.bodyTop = 80;
  page.footerBaseline = height - 34;
  page.bodyBottom = height - 62;
  return page;
}

TypeCase::TypeCase() : fontMap_(DocumentFontMap()) {
  PangoContext* context = pango_font_map_create_context(fontMap_);
  // Metrics unhinted, so that a page measures the same at any resolution.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  // Print positions glyphs exactly; whole points would show in the spacing.
  pango_context_set_round_glyph_positions(context, FALSE);
  layout_ = pango_layout_new(context);
  g_object_unref(context);
  pango_layout_set_wrap(layout_, PANGO_WRAP_WORD);
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
  pango_attr_list_insert(attributes, pango_attr_font_features_new("tnum=1,liga=0,clig=0"));
  pango_layout_set_attributes(layout_, attributes);
  pango_attr_list_unref(attributes);
  for (int i = 0; i < 4; ++i) {
    fonts_[i] = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_weight(fonts_[i],
                                      (i & 1) != 0 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(fonts_[i],
                                     (i & 2) != 0 ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_NORMAL);
  }
}

TypeCase::~TypeCase() {
  Forget();
  if (surfaceOptions_ != nullptr)
    cairo_font_options_destroy(surfaceOptions_);
  for (PangoFontDescription* font : fonts_) pango_font_description_free(font);
  g_object_unref(layout_);
  g_object_unref(fontMap_);
}

void TypeCase::Forget() {
  Release(laid_);
  for (auto& [text, pattern] : patterns_) {
    for (PlacedGlyphs& run : pattern.laid.runs) cairo_scaled_font_destroy(run.font);
  }
  patterns_.clear();
  for (StyleDigits& digits : digits_) cairo_scaled_font_destroy(digits.font);
  digits_.clear();
  laidGlyphs_ = 0;
}

Typesetter::Typesetter(cairo_t* cr, TypeCase& types) : cr_(cr), types_(types) {
  ++types_.documents_;
  // The fonts follow the surface's options and the context's matrix: texts
  // set for another kind of surface are set again. (Telling pango of the
  // same ones again would count as a change of its own.)
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_surface_get_font_options(cairo_get_target(cr), options);
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  const bool same = types_.surfaceOptions_ != nullptr &&
                    cairo_font_options_equal(options, types_.surfaceOptions_) &&
                    std::memcmp(&matrix, &types_.matrix_, sizeof matrix) == 0;
  // The texts of clients before are let go once they add up: the words and
  // sentences every document has are laid out again then.
  if (!same || types_.laidGlyphs_ > kMostLaidGlyphs)
    types_.Forget();
  if (same) {
    cairo_font_options_destroy(options);
    return;
  }
  pango_cairo_update_context(cr, pango_layout_get_context(types_.layout_));
  if (types_.surfaceOptions_ != nullptr)
    cairo_font_options_destroy(types_.surfaceOptions_);
  types_.surfaceOptions_ = options;
  types_.matrix_ = matrix;
}

Typesetter::~Typesetter() {
  Release(shaped_);
  for (const StyleItem& known : items_) pango_item_free(known.item);
}

PangoFontDescription* Typesetter::Font(const TextStyle& style) {
  PangoFontDescription* font = types_.fonts_[(style.bold ? 1 : 0) + (style.italic ? 2 : 0)];
  pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
  return font;
}

PangoLayout* Typesetter::Prepared(std::string_view text, const TextStyle& style, double width) {
  PangoLayout* layout = types_.layout_;
  pango_layout_set_font_description(layout, Font(style));
  pango_layout_set_width(layout, width > 0 ? static_cast<int>(width * PANGO_SCALE) : -1);
  pango_layout_set_spacing(layout, static_cast<int>(style.size * 0.35 * PANGO_SCALE));
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  return layout;
}

double Typesetter::Measure(const std::string& text, const TextStyle& style, double width,
                           Align align) {
  return Shaped(text, style, width, align).height;
}

double Typesetter::Advance(const std::string& text, const TextStyle& style) {
  return Shaped(text, style, 0, Align::Left).width;
}

double Typesetter::Show(const std::string& text, const TextStyle& style, double x, double y,
                        double width, Align align) {
  const ShapedText& shaped = Shaped(text, style, width, align);
  Place(shaped, style, x, y);
  return shaped.height;
}

void Typesetter::Line(const std::string& text, const TextStyle& style, double x, double baseline,
                      Align align) {
  if (IsFigure(text)) {
    Figure(text, style, x, baseline, align);
    return;
  }
  const ShapedText& shaped = Shaped(text, style, 0, Align::Left);
  Place(shaped, style, LeftOf(x, shaped.width, align), baseline - shaped.baseline);
}

const ShapedText& Typesetter::Shaped(std::string_view text, const TextStyle& style, double width,
                                     Align align) {
  // Figures and dates are many and seldom the same: a line is set from its
  // words and a figure from its characters, none of which kern together.
  const bool line = width <= 0;
  const bool word = line && text.find(' ') == std::string_view::npos;
  const bool composed = line && text.size() > 1 && (!word || IsFigure(text));
  // What pango lays out is kept for the next document; a line set from its
  // parts, or a paragraph with digits set from its pattern, with this one.
  const bool digits = width > 0 && text.find_first_of("0123456789") != std::string_view::npos;
  ShapedTexts& home = composed || digits ? shaped_ : types_.laid_;
  // Looked up by a key built in place: most texts are found, and every
  // table cell asks for its characters.
  KeyFor(text, style, width, align, key_);
  if (const auto known = home.find(key_); known != home.end())
    return known->second;
  ShapedText shaped = composed ? Composed(text, style)
                      : digits ? WithDigits(text, style, width, align)
                               : Laid(text, style, width, align);
  if (!composed && !digits) {
    for (const PlacedGlyphs& run : shaped.runs) types_.laidGlyphs_ += run.glyphs.size();
  }
  // Composing looked up its parts with the same buffer.
  KeyFor(text, style, width, align, key_);
  return home.emplace(key_, std::move(shaped)).first->second;
}

std::optional<ShapedText> Typesetter::OneLine(std::string_view text, const TextStyle& style,
                                              double width, PangoAlignment alignment,
                                              DigitPattern* pattern) {
  // A text unlikely to fit on one line goes to the layout at once, rather
  // than being shaped here first for nothing.
  constexpr double kNarrowestAverage = 0.5;  // a character's advance, of the size
  if (text.empty() || BreaksLines(text) ||
      (width > 0 && static_cast<double>(text.size()) * style.size * kNarrowestAverage > width))
    return std::nullopt;
  PangoItem* item = ItemOf(text, style);
  if (item == nullptr)
    return std::nullopt;
  PangoGlyphString* glyphs = pango_glyph_string_new();
  pango_shape_item(item, text.data(), static_cast<int>(text.size()), nullptr, glyphs,
                   PANGO_SHAPE_NONE);
  PangoRectangle logical;
  pango_glyph_string_extents(glyphs, item->analysis.font, nullptr, &logical);
  const int lineWidth = static_cast<int>(width * PANGO_SCALE);
  std::optional<ShapedText> shaped;
  if (width <= 0 || logical.width <= lineWidth) {
    shaped.emplace();
    shaped->width = static_cast<double>(logical.width) / PANGO_SCALE;
    shaped->height = static_cast<double>(logical.height) / PANGO_SCALE;
    shaped->baseline = static_cast<double>(-logical.y) / PANGO_SCALE;
    cairo_scaled_font_t* font =
        pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->analysis.font));
    PlacedGlyphs& placed =
        shaped->runs.emplace_back(PlacedGlyphs{cairo_scaled_font_reference(font), {}});
    const int offset = width > 0 ? LineOffset(alignment, lineWidth, logical.width) : 0;
    AppendGlyphs(*glyphs, static_cast<double>(offset) / PANGO_SCALE, shaped->baseline, placed);
    if (pattern != nullptr)
      NoteDigits(*item, *glyphs, text, 0, 0, *pattern);
  }
  pango_glyph_string_free(glyphs);
  pango_item_free(item);
  return shaped;
}

PangoItem* Typesetter::ItemOf(std::string_view text, const TextStyle& style) {
  // Printable ASCII itemizes alike in a style: the style's font, in the
  // Latin script when a letter is in it, else in the common one.
  const bool ascii =
      std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
  const bool latin = std::any_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
  const Face face = FaceOf(style);
  const auto known = std::find_if(items_.begin(), items_.end(), [&](const StyleItem& s) {
    return s.face == face && s.latin == latin;
  });
  if (ascii && known != items_.end()) {
    PangoItem* item = pango_item_copy(known->item);
    item->length = static_cast<int>(text.size());
    item->num_chars = static_cast<int>(text.size());
    return item;
  }
  // Itemized with the layout's attributes, its font first, as the layout
  // does. The context's direction is a weak one: a text that starts right
  // to left comes out so, and is left to the layout.
  PangoContext* context = pango_layout_get_context(types_.layout_);
  PangoAttrList* attributes = pango_attr_list_copy(pango_layout_get_attributes(types_.layout_));
  pango_attr_list_insert_before(attributes, pango_attr_font_desc_new(Font(style)));
  GList* items =
      pango_itemize_with_base_dir(context, pango_context_get_base_dir(context), text.data(), 0,
                                  static_cast<int>(text.size()), attributes, nullptr);
  pango_attr_list_unref(attributes);
  // One item of one font from left to right: the layout's one run.
  PangoItem* item = nullptr;
  if (items != nullptr && items->next == nullptr &&
      static_cast<PangoItem*>(items->data)->analysis.level % 2 == 0) {
    item = static_cast<PangoItem*>(items->data);
    items->data = nullptr;
    if (ascii)
      items_.push_back({face, latin, pango_item_copy(item)});
  }
  g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
  return item;
}

ShapedText Typesetter::Laid(std::string_view text, const TextStyle& style, double width,
                            Align align, DigitPattern* pattern) {
  const PangoAlignment alignment = align == Align::Left     ? PANGO_ALIGN_LEFT
                                   : align == Align::Centre ? PANGO_ALIGN_CENTER
                                                            : PANGO_ALIGN_RIGHT;
  if (std::optional<ShapedText> line = OneLine(text, style, width, alignment, pattern))
    return std::move(*line);
  PangoLayout* layout = Prepared(text, style, width);
  pango_layout_set_alignment(layout, alignment);
  ShapedText shaped;
  int w = 0;
  int h = 0;
  pango_layout_get_size(layout, &w, &h);
  shaped.width = static_cast<double>(w) / PANGO_SCALE;
  shaped.height = static_cast<double>(h) / PANGO_SCALE;
  shaped.baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    if (run == nullptr)
      continue;
    PangoRectangle logical;
    pango_layout_iter_get_run_extents(iter, nullptr, &logical);
    const double baseline = static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
    cairo_scaled_font_t* font =
        pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
    auto placed = std::find_if(shaped.runs.begin(), shaped.runs.end(),
                               [&](const PlacedGlyphs& p) { return p.font == font; });
    if (placed == shaped.runs.end())
      placed = shaped.runs.insert(shaped.runs.end(), {cairo_scaled_font_reference(font), {}});
    const auto first = static_cast<std::uint32_t>(placed->glyphs.size());
    AppendGlyphs(*run->glyphs, static_cast<double>(logical.x) / PANGO_SCALE, baseline, *placed);
    if (pattern != nullptr) {
      NoteDigits(*run->item, *run->glyphs, text,
                 static_cast<std::uint32_t>(placed - shaped.runs.begin()), first, *pattern);
    }
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
  return shaped;
}

ShapedText Typesetter::Composed(std::string_view text, const TextStyle& style) {
  ShapedText shaped;
  const auto append = [&](const ShapedText& one) {
    shaped.height = one.height;
    shaped.baseline = one.baseline;
    for (const PlacedGlyphs& run : one.runs) {
      auto placed = std::find_if(shaped.runs.begin(), shaped.runs.end(),
                                 [&](const PlacedGlyphs& p) { return p.font == run.font; });
      if (placed == shaped.runs.end()) {
        placed = shaped.runs.insert(shaped.runs.end(), {cairo_scaled_font_reference(run.font), {}});
        placed->glyphs.reserve(text.size());
      }
      for (const cairo_glyph_t& glyph : run.glyphs)
        placed->glyphs.push_back({glyph.index, shaped.width + glyph.x, glyph.y});
    }
    shaped.width += one.width;
  };
  if (text.find(' ') == std::string_view::npos) {
    for (const char c : text) append(Character(c, style));
    return shaped;
  }
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t space = std::min(text.find(' ', start), text.size());
    if (space > start)
      append(Shaped(text.substr(start, space - start), style, 0, Align::Left));
    if (space < text.size())
      append(Shaped(" ", style, 0, Align::Left));
    start = space + 1;
  }
  return shaped;
}

const ShapedText& Typesetter::Character(char c, const TextStyle& style) {
  const Face face = FaceOf(style);
  auto known = std::find_if(characters_.begin(), characters_.end(),
                            [&](const StyleCharacters& s) { return s.face == face; });
  if (known == characters_.end())
    known = characters_.insert(characters_.end(), {face, {}});
  const ShapedText*& shaped = known->shaped[static_cast<unsigned char>(c)];
  if (shaped == nullptr)
    shaped = &Shaped(std::string_view(&c, 1), style, 0, Align::Left);
  return *shaped;
}

void Typesetter::Figure(std::string_view text, const TextStyle& style, double x, double baseline,
                        Align align) {
  // Placed as its characters are looked up, where and as Composed would set
  // it: a figure is seldom set twice, and keeping it costs more than that.
  figure_.clear();
  double width = 0;
  for (const char c : text) {
    figure_.push_back(&Character(c, style));
    width += figure_.back()->width;
  }
  const double left = LeftOf(x, width, align);
  const double top = baseline - figure_.back()->baseline;
  double at = 0;
  GlyphBatch* batch = nullptr;
  for (const ShapedText* one : figure_) {
    for (const PlacedGlyphs& run : one->runs) {
      if (batch == nullptr || batch->font != run.font)
        batch = &BatchFor(run.font, style);
      for (const cairo_glyph_t& glyph : run.glyphs)
        batch->glyphs.push_back({glyph.index, left + (at + glyph.x), top + glyph.y});
    }
    at += one->width;
  }
}

Typesetter::GlyphBatch& Typesetter::BatchFor(cairo_scaled_font_t* font, const TextStyle& style) {
  auto batch = std::find_if(batches_.begin(), batches_.end(), [&](const GlyphBatch& b) {
    return b.font == font && b.red == style.red && b.green == style.green && b.blue == style.blue;
  });
  if (batch == batches_.end())
    batch = batches_.insert(batches_.end(), {font, style.red, style.green, style.blue, {}});
  return *batch;
}

void Typesetter::Place(const ShapedText& shaped, const TextStyle& style, double left, double top) {
  for (const PlacedGlyphs& run : shaped.runs) {
    GlyphBatch& batch = BatchFor(run.font, style);
    for (const cairo_glyph_t& glyph : run.glyphs)
      batch.glyphs.push_back({glyph.index, left + glyph.x, top + glyph.y});
  }
}

void Typesetter::FinishPage() {
  cairo_save(cr_);
  for (const GlyphBatch& batch : batches_) {
    if (batch.glyphs.empty())
      continue;
    cairo_set_scaled_font(cr_, batch.font);
    cairo_set_source_rgb(cr_, batch.red, batch.green, batch.blue);
    cairo_show_glyphs(cr_, batch.glyphs.data(), static_cast<int>(batch.glyphs.size()));
  }
  cairo_restore(cr_);
  batches_.clear();
}

void SetColour(cairo_t* cr, const double (&rgb)[3]) {
  cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
}

void HorizontalRule(cairo_t* cr, double x1, double x2, double y, double width,
                    const double (&rgb)[3]) {
  SetColour(cr, rgb);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x1, y);
  cairo_line_to(cr, x2, y);
  cairo_stroke(cr);
}

double PageTitle(Typesetter& set, const PageGeometry& page, const std::string& title,
                 const std::string& subtitle) {
  TextStyle heading{17, true};
  heading.red = kAccent[0];
  heading.green = kAccent[1];
  heading.blue = kAccent[2];
  // A title is one line: a long one (a continued schedule's on narrower
  // paper) is set a little smaller rather than wrapped.
  const auto oneLine = [&] { return 1.2 * set.Measure("A", heading, page.textWidth()); };
  while (heading.size > 12 && set.Measure(title, heading, page.textWidth()) > oneLine())
    heading.size -= 0.5;
  double y = page.bodyTop;
  y += set.Show(title, heading, page.margin, y, page.textWidth());
  if (!subtitle.empty()) {
    TextStyle small{9.5};
    small.red = small.green = small.blue = 0.35;
    y += 3;
    y += set.Show(subtitle, small, page.margin, y, page.textWidth());
  }
  return y + 16;
}

}  // namespace prepay::edition
