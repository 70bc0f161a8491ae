/*
 * Sets text and rules on a cairo page through one Pango layout that is reused for each string. A
 * call first loads its text, style and width into that layout, then measures or draws it, so
 * nothing from an earlier string may be relied on afterwards. Blocks are placed by their top edge
 * and return their height, which lets a caller move its y down the page; single lines are placed
 * by their baseline instead. Positions are in the cairo context's units, with y growing downwards,
 * and Pango's integer units are converted at each call.
 */
#include "export/client_edition_layout.h"

namespace prepay::edition {

PageGeometry GeometryFor(double width, double height) {
  PageGeometry page;
  page.width = width;
  page.height = height;
  page.margin = 60;
  page.headerBaseline = 42;
  page.bodyTop = 80;
  // The footer and the body's end are measured up from the page's bottom edge: a height of 792
  // puts them at 758 and 730, so body text ends 28 units above the footer's baseline.
  page.footerBaseline = height - 34;
  page.bodyBottom = height - 62;
  return page;
}

Typesetter::Typesetter(cairo_t* cr) : cr_(cr), layout_(pango_cairo_create_layout(cr)) {
  // Metrics unhinted, so that a page measures the same at any resolution.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout_), options);
  cairo_font_options_destroy(options);
  pango_layout_context_changed(layout_);
  pango_layout_set_wrap(layout_, PANGO_WRAP_WORD);
  PangoAttrList* attributes = pango_attr_list_new();
  // A line broken inside a word gets no added hyphen. The "tnum" feature below gives digits equal
  // widths, so that figures line up in columns.
  pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
  pango_attr_list_insert(attributes, pango_attr_font_features_new("tnum=1"));
  pango_layout_set_attributes(layout_, attributes);
  pango_attr_list_unref(attributes);
  // The index holds two bits: 1 for bold and 2 for italic, so fonts_[3] is bold oblique.
  // Prepared() picks its font by the same sum, and the two must stay in step.
  for (int i = 0; i < 4; ++i) {
    fonts_[i] = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_weight(fonts_[i],
                                      (i & 1) != 0 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(fonts_[i],
                                     (i & 2) != 0 ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_NORMAL);
  }
}

// The cairo context is borrowed and is not released here; it must last as long as text is drawn.
Typesetter::~Typesetter() {
  for (PangoFontDescription* font : fonts_) pango_font_description_free(font);
  g_object_unref(layout_);
}

// Returns the shared layout, valid for this text only until the next call. Alignment is not set
// here, so a caller that changes it must put it back.
PangoLayout* Typesetter::Prepared(const std::string& text, const TextStyle& style, double width) {
  PangoFontDescription* font = fonts_[(style.bold ? 1 : 0) + (style.italic ? 2 : 0)];
  pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
  pango_layout_set_font_description(layout_, font);
  // A width of zero or less becomes -1, which turns wrapping off; Advance() and Line() depend on
  // this to get the text's natural width.
  pango_layout_set_width(layout_, width > 0 ? static_cast<int>(width * PANGO_SCALE) : -1);
  pango_layout_set_spacing(layout_, static_cast<int>(style.size * 0.35 * PANGO_SCALE));
  pango_layout_set_text(layout_, text.c_str(), static_cast<int>(text.size()));
  return layout_;
}

double Typesetter::Measure(const std::string& text, const TextStyle& style, double width) {
  int w = 0;
  int h = 0;
  pango_layout_get_size(Prepared(text, style, width), &w, &h);
  return static_cast<double>(h) / PANGO_SCALE;
}

double Typesetter::Advance(const std::string& text, const TextStyle& style) {
  int w = 0;
  int h = 0;
  pango_layout_get_size(Prepared(text, style, 0), &w, &h);
  return static_cast<double>(w) / PANGO_SCALE;
}

double Typesetter::Show(const std::string& text, const TextStyle& style, double x, double y,
                        double width, Align align) {
  PangoLayout* layout = Prepared(text, style, width);
  pango_layout_set_alignment(layout, align == Align::Left     ? PANGO_ALIGN_LEFT
                                     : align == Align::Centre ? PANGO_ALIGN_CENTER
                                                              : PANGO_ALIGN_RIGHT);
  cairo_set_source_rgb(cr_, style.red, style.green, style.blue);
  cairo_move_to(cr_, x, y);
  pango_cairo_show_layout(cr_, layout);
  // Without this reset, a centred or right-aligned block would pass its alignment on to the next
  // text.
  pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
  int w = 0;
  int h = 0;
  pango_layout_get_size(layout, &w, &h);
  return static_cast<double>(h) / PANGO_SCALE;
}

void Typesetter::Line(const std::string& text, const TextStyle& style, double x, double baseline,
                      Align align) {
  PangoLayout* layout = Prepared(text, style, 0);
  int w = 0;
  int h = 0;
  pango_layout_get_size(layout, &w, &h);
  const double width = static_cast<double>(w) / PANGO_SCALE;
  const double ascent = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  // Here x is the left end, the middle or the right end of the text. For a text 40 wide at x =
  // 300, drawing starts at 300, 280 or 260.
  const double left = align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
  cairo_set_source_rgb(cr_, style.red, style.green, style.blue);
  // Pango draws from the layout's top left corner, so the ascent is taken off to bring the first
  // baseline to the height asked for.
  cairo_move_to(cr_, left, baseline - ascent);
  pango_cairo_show_layout(cr_, layout);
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

// Returns the y where the page's content may start: 16 below the title, or below the subtitle when
// there is one.
double PageTitle(Typesetter& set, const PageGeometry& page, const std::string& title,
                 const std::string& subtitle) {
  TextStyle heading{17, true};
  heading.red = kAccent[0];
  heading.green = kAccent[1];
  heading.blue = kAccent[2];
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
