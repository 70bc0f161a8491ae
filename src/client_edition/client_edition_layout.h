#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/client_edition_figures.h"

namespace prepay::edition {

// The page and its type: equal margins left and right, one text face.
struct PageGeometry {
  double width = 612;
  double height = 792;
  double margin = 60;  // left, right and top
  double headerBaseline = 40;
  double bodyTop = 78;
  double bodyBottom = 732;  // above the footer
  double footerBaseline = 762;
  double textWidth() const { return width - 2 * margin; }
  double right() const { return width - margin; }
};

PageGeometry GeometryFor(double width, double height);

enum class Align { Left, Centre, Right };

struct TextStyle {
  double size = 10;
  bool bold = false;
  bool italic = false;
  double red = 0.13, green = 0.13, blue = 0.13;
};

// What of a style sets its glyphs: its font, not its colour.
struct Face {
  double size;
  bool bold, italic;
  bool operator==(const Face&) const = default;
};
inline Face FaceOf(const TextStyle& style) {
  return {style.size, style.bold, style.italic};
}

// The document's colours: the two plans stay apart in greyscale too.
inline constexpr double kInk[] = {0.13, 0.13, 0.13};
inline constexpr double kTraditional[] = {0.10, 0.22, 0.45};  // dark blue, solid
inline constexpr double kOptional[] = {0.91, 0.55, 0.12};     // orange, dashed
inline constexpr double kAccent[] = {0.10, 0.22, 0.45};
inline constexpr double kRule[] = {0.70, 0.72, 0.76};
inline constexpr double kShade[] = {0.94, 0.95, 0.97};

// Text laid out once: its glyphs from its top left corner, by font.
struct PlacedGlyphs {
  cairo_scaled_font_t* font;  // referenced
  std::vector<cairo_glyph_t> glyphs;
};
struct ShapedText {
  std::vector<PlacedGlyphs> runs;
  double width = 0;
  double height = 0;
  double baseline = 0;  // of the first line, from the top
};
using ShapedTexts = std::unordered_map<std::string, ShapedText>;

// A paragraph pango laid out with digits in it, and where each digit's glyph
// lies: a paragraph that differs from it only in its digits breaks into the
// same lines at the same places, where the style's digits share one advance
// and nothing beside them kerns or joins with them, so it is set from this
// one with its own digits' glyphs.
struct DigitPattern {
  struct Slot {
    std::uint32_t run, glyph;  // in laid.runs
    std::uint32_t at;          // the digit's byte in the text
    char digit;                // the digit laid out
  };
  ShapedText laid;
  std::vector<Slot> slots;
  // Whether the paragraphs of this pattern are set from it, found out when
  // the first one with other digits comes.
  enum class Fit { Unknown, Fits, Refused } fit = Fit::Unknown;
  unsigned long glyphs[10] = {};  // of each digit, when it fits
};

// A style's digits as pango shapes them, tried once: their glyphs in one
// font, alone and side by side, and the characters beside which they keep
// their places whatever the digit.
struct StyleDigits {
  Face face;
  cairo_scaled_font_t* font = nullptr;  // referenced; none when the digits differ
  unsigned long glyphs[10] = {};
  std::unordered_map<std::string, bool> beside;  // by character, in UTF-8
};

// The document's fonts and the texts pango laid out in them, made once and
// kept from one document to the next: a batch's worker sets its fonts up for
// its first client alone, and lays out the words, titles, headings and
// sentences that every client's document has once. The lines set from words
// and figures are kept by each document's Typesetter.
class TypeCase {
 public:
  TypeCase();
  ~TypeCase();
  TypeCase(const TypeCase&) = delete;
  TypeCase& operator=(const TypeCase&) = delete;

 private:
  friend class Typesetter;
  PangoFontMap* fontMap_;
  PangoLayout* layout_;
  PangoFontDescription* fonts_[4];
  // Lets go of the texts laid out and what was found of their digits.
  void Forget();
  ShapedTexts laid_;
  // The paragraphs with digits, by their text with each digit read as 0.
  std::unordered_map<std::string, DigitPattern> patterns_;
  std::vector<StyleDigits> digits_;
  int documents_ = 0;  // set so far
  std::size_t laidGlyphs_ = 0;
  // What the texts were laid out for: the surface's font options and the
  // context's matrix.
  cairo_font_options_t* surfaceOptions_ = nullptr;
  cairo_matrix_t matrix_{};
};

// Text set with pango on one cairo context: wrapped at word boundaries,
// never hyphenated, digits of equal width.
class Typesetter {
 public:
  Typesetter(cairo_t* cr, TypeCase& types);
  ~Typesetter();
  Typesetter(const Typesetter&) = delete;
  Typesetter& operator=(const Typesetter&) = delete;

  cairo_t* cr() const { return cr_; }
  // The height the text takes set in `width` (a paragraph when width > 0,
  // else one line), aligned as it is to be shown: showing it then finds it
  // set.
  double Measure(const std::string& text, const TextStyle& style, double width,
                 Align align = Align::Left);
  // Sets the text with its top at y; returns its height.
  double Show(const std::string& text, const TextStyle& style, double x, double y, double width,
              Align align = Align::Left);
  // One line whose baseline is at y, aligned on x (its left, centre or right).
  // Drawn with the page's other lines when the page is finished.
  void Line(const std::string& text, const TextStyle& style, double x, double baseline,
            Align align);
  double Advance(const std::string& text, const TextStyle& style);
  // Draws the lines set on the page so far.
  void FinishPage();

 private:
  // The page's glyphs of one font and colour, drawn in one call: the PDF
  // surface pays for every call.
  struct GlyphBatch {
    cairo_scaled_font_t* font;
    double red, green, blue;
    std::vector<cairo_glyph_t> glyphs;
  };
  PangoFontDescription* Font(const TextStyle& style);
  PangoLayout* Prepared(std::string_view text, const TextStyle& style, double width);
  // A text pango would set on one line, shaped without a layout; nothing
  // when it may take more.
  std::optional<ShapedText> OneLine(std::string_view text, const TextStyle& style, double width,
                                    PangoAlignment alignment, DigitPattern* pattern);
  // The one pango item the text makes in the style (the caller's to free),
  // or nothing when it makes more or runs right to left.
  PangoItem* ItemOf(std::string_view text, const TextStyle& style);
  const ShapedText& Shaped(std::string_view text, const TextStyle& style, double width,
                           Align align);
  // Both note in `pattern`, when given, where the text's digits lie among
  // its glyphs.
  ShapedText Laid(std::string_view text, const TextStyle& style, double width, Align align,
                  DigitPattern* pattern = nullptr);
  // A text with digits in it, set from a pattern of the same text with other
  // digits where that is sound, else laid out (and made the pattern).
  ShapedText WithDigits(std::string_view text, const TextStyle& style, double width, Align align);
  bool DigitsFit(std::string_view text, const TextStyle& style, DigitPattern& pattern);
  StyleDigits& DigitsOf(const TextStyle& style);
  void TryBeside(const TextStyle& style, StyleDigits& digits,
                 const std::vector<std::string>& characters);
  ShapedText Composed(std::string_view text, const TextStyle& style);
  // One character of a figure, as Shaped gives it.
  const ShapedText& Character(char c, const TextStyle& style);
  // A figure's line, set from its characters straight onto the page.
  void Figure(std::string_view text, const TextStyle& style, double x, double baseline,
              Align align);
  GlyphBatch& BatchFor(cairo_scaled_font_t* font, const TextStyle& style);
  void Place(const ShapedText& shaped, const TextStyle& style, double left, double top);
  cairo_t* cr_;
  TypeCase& types_;
  ShapedTexts shaped_;
  std::string key_;         // the last text looked up
  std::string patternKey_;  // its key with each digit read as 0
  // The characters of figures by style, looked up for every digit of every
  // cell; they point into the texts kept (a digit's into this document's).
  struct StyleCharacters {
    Face face;
    std::array<const ShapedText*, 256> shaped;
  };
  std::vector<StyleCharacters> characters_;
  std::vector<const ShapedText*> figure_;  // the characters of the figure being set
  // The item of a text of printable ASCII by style, Latin or not.
  struct StyleItem {
    Face face;
    bool latin;
    PangoItem* item;
  };
  std::vector<StyleItem> items_;
  std::vector<GlyphBatch> batches_;
};

void SetColour(cairo_t* cr, const double (&rgb)[3]);
void HorizontalRule(cairo_t* cr, double x1, double x2, double y, double width,
                    const double (&rgb)[3]);

// A table's column: its share of the text width, its heading and a heading
// over the columns of the same group.
struct Column {
  std::string group;
  std::string heading;
  double share;
  Align align = Align::Right;
};

struct TableRow {
  enum class Kind { Plain, Subtotal, Total };
  std::vector<std::string> cells;
  Kind kind = Kind::Plain;
  bool marked = false;  // tinted
};

// A table that fits where it is drawn, headings and rows, across the text
// width from `top`, its cells set in `size` points; returns the y below its
// closing rule.
double DrawTable(Typesetter& set, const PageGeometry& page, std::vector<Column> columns,
                 std::vector<TableRow> rows, double top, double size);

// One page of the document, drawn when its number and the total are known.
struct EditionPage {
  std::function<void(Typesetter&)> draw;
  std::string bookmark;  // a section starting on this page, else empty
};

// The pages of each part, in order.
std::vector<EditionPage> CoverPages(const ClientEditionFigures& f, const PageGeometry& page);
std::vector<EditionPage> GlancePages(const ClientEditionFigures& f, const PageGeometry& page);
std::vector<EditionPage> ExplanationPages(const ClientEditionFigures& f, const PageGeometry& page,
                                          Typesetter& measure);
std::vector<EditionPage> StrategyPages(const ClientEditionFigures& f, const PageGeometry& page);
std::vector<EditionPage> ChartPages(const ClientEditionFigures& f, const PageGeometry& page);
std::vector<EditionPage> AnnualTablePages(const ClientEditionFigures& f, const PageGeometry& page);
std::vector<EditionPage> MonthTablePages(const ClientEditionFigures& f, const PageGeometry& page);
std::vector<EditionPage> SchedulePages(const ClientEditionFigures& f, const PageGeometry& page);
// The assumptions of every figure, and whom to ask when the adviser is configured.
std::vector<EditionPage> ClosingPages(const ClientEditionFigures& f, const PageGeometry& page);

// Draws the document's pages in order on the typesetter's context, telling
// `finished` of each page drawn, with the bookmark of a section starting on
// it (else empty).
using PageFinished = std::function<void(int number, const std::string& bookmark)>;
void DrawPages(Typesetter& set, const ClientEditionFigures& f, const PageGeometry& page,
               const PageFinished& finished);

// A page's title at the top of its body; returns the y below it.
double PageTitle(Typesetter& set, const PageGeometry& page, const std::string& title,
                 const std::string& subtitle = "");

// A chart of both plans month by month, drawn in the box: its title, money
// and date axes, the two lines, the optional payoff and a legend.
enum class ChartFigure { Balance, HomeEquity, CumulativeInterest };
void DrawChart(Typesetter& set, const ClientEditionFigures& f, ChartFigure figure, double x,
               double y, double width, double height);

// The balance of each way to pay off early, one line a way, with a legend.
void DrawStrategyChart(Typesetter& set, const ClientEditionFigures& f, double x, double y,
                       double width, double height);

}  // namespace prepay::edition
