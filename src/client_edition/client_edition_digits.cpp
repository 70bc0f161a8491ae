/*
 * Saves shaping a text again when it differs from an earlier one only in its digits. WithDigits
 * looks up a pattern under the text's key with its digits set to 0, lays the first such text out
 * in full, and later swaps digit glyphs in a copy of it. NoteDigits records where the digits'
 * glyphs stand, and DigitsFit decides whether a swap gives what pango would have made. For that it
 * relies on samples: DigitsOf tries the digits alone and in pairs, TryBeside tries them next to
 * other characters. Results are kept in the shared type case, and a doubtful case falls back to
 * Laid.
 */
#include "client_edition/client_edition_digits.h"

#include <algorithm>
#include <string>
#include <vector>

namespace prepay::edition {
namespace {

// Pango shapes each paragraph of a text alone, so that the samples tried in
// one layout do not touch.
constexpr std::string_view kParagraph = "\u2029";

// What pango made of one character of a sample.
struct SampleGlyph {
  int count = 0;  // its glyphs
  PangoGlyph glyph = 0;
  int width = 0, x = 0, y = 0;
  bool operator==(const SampleGlyph&) const = default;
};

// The glyphs of a sample by the byte of the character each came from, and
// the one font they are all in (else none).
struct Sample {
  // One entry per byte of the text. Bytes that start no cluster keep a count of 0, so a ligature's
  // second character fails the test for one glyph.
  std::vector<SampleGlyph> glyphs;
  // Borrowed from pango's font; whoever keeps it must take a reference.
  cairo_scaled_font_t* font = nullptr;
};

Sample SampleOf(PangoLayout* layout, std::string_view text) {
  Sample sample;
  sample.glyphs.resize(text.size());
  bool oneFont = true;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    // Pango gives a null run at the end of a line; `continue` still evaluates the loop's
    // condition, which moves the iterator on.
    if (run == nullptr)
      continue;
    cairo_scaled_font_t* font =
        pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
    oneFont = oneFont && (sample.font == nullptr || font == sample.font);
    sample.font = font;
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& info = run->glyphs->glyphs[i];
      // The cluster is a byte offset within the item and the item's offset is one within the text,
      // so their sum is the character's byte.
      SampleGlyph& glyph = sample.glyphs[run->item->offset + run->glyphs->log_clusters[i]];
      // A glyph the font lacks counts as none of its own.
      glyph.count += (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0 ? 1 : 2;
      glyph.glyph = info.glyph;
      glyph.width = info.geometry.width;
      glyph.x = info.geometry.x_offset;
      glyph.y = info.geometry.y_offset;
    }
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  if (!oneFont)
    sample.font = nullptr;
  return sample;
}

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the character's first byte; `end` must be
// above 0. For "€5" and end 3 it passes bytes 2 and 1 and returns all three bytes of "€".
std::string_view CharacterBefore(std::string_view text, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return text.substr(start, end - start);
}

std::string_view CharacterAt(std::string_view text, std::size_t start) {
  std::size_t end = start + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return text.substr(start, end - start);
}

// Slots hold byte positions in the pattern's first text. They fit `text` because both share a key,
// which differs from the text in digits only.
bool SameDigits(std::string_view text, const DigitPattern& pattern) {
  return std::all_of(pattern.slots.begin(), pattern.slots.end(),
                     [&](const DigitPattern::Slot& slot) { return text[slot.at] == slot.digit; });
}

}  // namespace

void NoteDigits(const PangoItem& item, const PangoGlyphString& glyphs, std::string_view text,
                std::uint32_t run, std::uint32_t first, DigitPattern& pattern) {
  // One glyph for one character needs equal counts and strictly rising clusters. A ligature, a
  // split character or a right-to-left run fails this and refuses the whole pattern.
  bool oneEach = glyphs.num_glyphs == g_utf8_strlen(text.data() + item.offset, item.length);
  for (int i = 0; i < glyphs.num_glyphs; ++i) {
    oneEach = oneEach && (i == 0 || glyphs.log_clusters[i] > glyphs.log_clusters[i - 1]);
    if (!Drawn(glyphs.glyphs[i]))
      continue;
    const auto at = static_cast<std::uint32_t>(item.offset + glyphs.log_clusters[i]);
    if (IsDigit(text[at]))
      pattern.slots.push_back({run, first, at, text[at]});
    // Counts drawn glyphs only, as the laid run holds no others; `first` is therefore the digit's
    // index in that run.
    ++first;
  }
  if (!oneEach)
    pattern.fit = DigitPattern::Fit::Refused;
}

ShapedText Typesetter::WithDigits(std::string_view text, const TextStyle& style, double width,
                                  Align align) {
  // The text's key is the last looked up.
  patternKey_ = key_;
  // Only the key's tail, the text itself, is changed, so key_ must end with this very text.
  // "$1,234.56" and "$9,870.12" both become "$0,000.00".
  std::replace_if(patternKey_.end() - static_cast<std::ptrdiff_t>(text.size()), patternKey_.end(),
                  IsDigit, '0');
  auto [known, added] = types_.patterns_.try_emplace(patternKey_);
  DigitPattern& pattern = known->second;
  if (added) {
    pattern.laid = Laid(text, style, width, align, &pattern);
    for (const PlacedGlyphs& run : pattern.laid.runs) types_.laidGlyphs_ += run.glyphs.size();
    // A digit without a slot could not be swapped and would keep the first text's value, so the
    // pattern is refused.
    if (pattern.slots.size() !=
        static_cast<std::size_t>(std::count_if(text.begin(), text.end(), IsDigit)))
      pattern.fit = DigitPattern::Fit::Refused;
  }
  if (pattern.fit == DigitPattern::Fit::Refused)
    return Laid(text, style, width, align);
  // With the same digits the laid text is right as it stands, even while the fit is still unknown.
  const bool same = SameDigits(text, pattern);
  // The digits are tried from a worker's second client on: a document
  // alone would pay for the trial more than it saves.
  if (!same && pattern.fit == DigitPattern::Fit::Unknown && types_.documents_ > 1) {
    pattern.fit =
        DigitsFit(text, style, pattern) ? DigitPattern::Fit::Fits : DigitPattern::Fit::Refused;
  }
  // An untried pattern stays Unknown here, so a later document can still try it.
  if (!same && pattern.fit != DigitPattern::Fit::Fits)
    return Laid(text, style, width, align);
  ShapedText shaped = pattern.laid;
  // The copy shares its font pointers with the pattern and needs references of its own.
  for (PlacedGlyphs& run : shaped.runs) cairo_scaled_font_reference(run.font);
  // Only the glyph index changes, never a position: a pattern that fits has digits of one advance.
  // From "$1,234.56" to "$1,239.56" a single slot is rewritten.
  for (const DigitPattern::Slot& slot : pattern.slots) {
    if (text[slot.at] != slot.digit)
      shaped.runs[slot.run].glyphs[slot.glyph].index = pattern.glyphs[text[slot.at] - '0'];
  }
  return shaped;
}

// Fills pattern.glyphs only when it returns true, so WithDigits may swap only after that. For
// "$1,234.56" the neighbours to check come down to "$", "," and "."; digits next to digits were
// already tried by DigitsOf.
bool Typesetter::DigitsFit(std::string_view text, const TextStyle& style, DigitPattern& pattern) {
  StyleDigits& digits = DigitsOf(style);
  if (digits.font == nullptr)
    return false;
  // The characters beside the digits are the pattern's too.
  std::vector<std::string> besides;
  for (const DigitPattern::Slot& slot : pattern.slots) {
    // A digit set in another font, such as a fallback, has other glyph numbers than the sample's.
    if (pattern.laid.runs[slot.run].font != digits.font)
      return false;
    if (slot.at > 0 && !IsDigit(text[slot.at - 1]))
      besides.emplace_back(CharacterBefore(text, slot.at));
    if (slot.at + 1 < text.size() && !IsDigit(text[slot.at + 1]))
      besides.emplace_back(CharacterAt(text, slot.at + 1));
  }
  std::sort(besides.begin(), besides.end());
  besides.erase(std::unique(besides.begin(), besides.end()), besides.end());
  std::vector<std::string> untried;
  std::copy_if(besides.begin(), besides.end(), std::back_inserter(untried),
               [&](const std::string& c) { return !digits.beside.contains(c); });
  if (!untried.empty())
    TryBeside(style, digits, untried);
  if (!std::all_of(besides.begin(), besides.end(),
                   [&](const std::string& c) { return digits.beside.at(c); }))
    return false;
  std::copy(std::begin(digits.glyphs), std::end(digits.glyphs), pattern.glyphs);
  return true;
}

StyleDigits& Typesetter::DigitsOf(const TextStyle& style) {
  const Face face = FaceOf(style);
  const auto known = std::find_if(types_.digits_.begin(), types_.digits_.end(),
                                  [&](const StyleDigits& d) { return d.face == face; });
  if (known != types_.digits_.end())
    return *known;
  // Stored before the trial, so a style that fails is remembered too, with a null font, and is not
  // tried again.
  StyleDigits& digits = types_.digits_.emplace_back();
  digits.face = face;
  // Each digit alone, then every two digits side by side: one glyph each,
  // one advance, however they stand.
  std::string text;
  for (char d = '0'; d <= '9'; ++d) (text += d) += kParagraph;
  // Ten digits, each with a three-byte separator, take 40 bytes, so the pairs "000102...99" start
  // at byte 40 and run to 240.
  const std::size_t pairs = text.size();
  for (char a = '0'; a <= '9'; ++a) {
    for (char b = '0'; b <= '9'; ++b) (text += a) += b;
  }
  const Sample sample = SampleOf(Prepared(text, style, 0), text);
  const SampleGlyph& zero = sample.glyphs[0];
  bool sound = sample.font != nullptr;
  for (int d = 0; d < 10; ++d) {
    const SampleGlyph& alone = sample.glyphs[d * (1 + kParagraph.size())];
    sound = sound && alone.count == 1 && alone.width == zero.width && alone.x == zero.x &&
            alone.y == zero.y;
    digits.glyphs[d] = alone.glyph;
  }
  // A digit may advance differently before another digit than alone, as long as it is the same for
  // all pairs. The last digit has nothing after it and is held to the width alone.
  const int besideDigit = sample.glyphs[pairs].width;
  for (std::size_t at = pairs; at < text.size(); ++at) {
    const SampleGlyph& glyph = sample.glyphs[at];
    sound = sound && glyph.count == 1 && glyph.glyph == digits.glyphs[text[at] - '0'] &&
            glyph.x == zero.x && glyph.y == zero.y &&
            glyph.width == (at + 1 < text.size() ? besideDigit : zero.width);
  }
  // The reference keeps the font alive after the layout changes, so DigitsFit can compare fonts by
  // pointer.
  if (sound)
    digits.font = cairo_scaled_font_reference(sample.font);
  return digits;
}

void Typesetter::TryBeside(const TextStyle& style, StyleDigits& digits,
                           const std::vector<std::string>& characters) {
  // Each character before and after every digit, "c0c1...c9c": the
  // character's glyph and the digits' alike whatever the digit.
  std::string text;
  std::vector<std::size_t> starts;
  for (const std::string& c : characters) {
    if (!text.empty())
      text += kParagraph;
    starts.push_back(text.size());
    for (char d = '0'; d <= '9'; ++d) (text += c) += d;
    text += c;
  }
  const Sample sample = SampleOf(Prepared(text, style, 0), text);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    // For "," the step is 2 and the sample ",0,1...,9,"; for "€" it is 4, with the digit at the
    // step's last byte.
    const std::size_t step = characters[i].size() + 1;
    const SampleGlyph& before = sample.glyphs[starts[i]];
    const SampleGlyph& digit = sample.glyphs[starts[i] + step - 1];
    bool keeps = sample.font == digits.font && before.count == 1;
    for (int d = 0; d < 10; ++d) {
      const std::size_t at = starts[i] + d * step;
      const SampleGlyph& left = sample.glyphs[at];
      const SampleGlyph& right = sample.glyphs[at + step - 1];
      keeps = keeps && left == before && right.count == 1 && right.glyph == digits.glyphs[d] &&
              right.width == digit.width && right.x == digit.x && right.y == digit.y;
    }
    // The closing character has no digit after it, so its width is left out of the comparison.
    const SampleGlyph& last = sample.glyphs[starts[i] + 10 * step];
    keeps = keeps && last.count == 1 && last.glyph == before.glyph && last.x == before.x &&
            last.y == before.y;
    digits.beside[characters[i]] = keeps;
  }
}

}  // namespace prepay::edition
