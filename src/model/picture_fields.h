#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace prepay {

// Longest numeric field: its "#", "," and "$$" positions, point and decimals.
inline constexpr int kMaxPictureFieldPositions = 24;

// One field of a picture, as scanned: where it lies and its shape.
struct PictureField {
  bool isString = false;
  std::size_t begin = 0;
  std::size_t end = 0;       // one past its last character
  int integerPositions = 0;  // P: each "#" and "," before the point, 2 for "$$"
  int decimals = 0;          // D: each "#" after the point
  bool hasPoint = false;
  bool dollar = false;
  bool grouping = false;
  int width = 0;  // string fields: the two backslashes and the blanks between

  constexpr bool tooLong() const {
    return !isString &&
           integerPositions + (hasPoint ? 1 + decimals : 0) > kMaxPictureFieldPositions;
  }
};

namespace picture_scan {

constexpr bool StartsField(char c) {
  return c == '#' || c == '$' || c == '.' || c == '\\';
}

constexpr bool PointStartsDecimals(std::string_view picture, std::size_t at) {
  return at + 1 < picture.size() && picture[at] == '.' && picture[at + 1] == '#';
}

constexpr std::optional<PictureField> StringFieldAt(std::string_view picture, std::size_t at) {
  std::size_t close = at + 1;
  while (close < picture.size() && picture[close] == ' ') ++close;
  if (close >= picture.size() || picture[close] != '\\')
    return std::nullopt;
  PictureField field;
  field.isString = true;
  field.begin = at;
  field.end = close + 1;
  field.width = static_cast<int>(field.end - at);
  return field;
}

// A numeric field ends on a "#": a "," or "$$" as the picture's last character
// stays literal text.
constexpr std::optional<PictureField> NumericFieldAt(std::string_view picture, std::size_t at) {
  const std::size_t last = picture.size() - 1;
  PictureField field;
  field.begin = at;
  std::size_t i = at;
  if (picture[i] == '$') {
    if (i + 1 >= last || picture[i + 1] != '$')
      return std::nullopt;
    field.dollar = true;
    field.integerPositions = 2;
    i += 2;
  } else if (picture[i] == '.') {
    if (!PointStartsDecimals(picture, i))
      return std::nullopt;
  } else if (picture[i] != '#') {
    return std::nullopt;
  }
  while (i < picture.size() && (picture[i] == '#' || (picture[i] == ',' && i < last))) {
    if (picture[i] == ',')
      field.grouping = true;
    ++field.integerPositions;
    ++i;
  }
  if (i < picture.size() && PointStartsDecimals(picture, i)) {
    field.hasPoint = true;
    ++i;
    while (i < picture.size() && picture[i] == '#') {
      ++field.decimals;
      ++i;
    }
  }
  field.end = i;
  return field;
}

}  // namespace picture_scan

// The first field starting at or after `from`, if any, however long.
constexpr std::optional<PictureField> ScanField(std::string_view picture, std::size_t from) {
  for (std::size_t at = from; at < picture.size(); ++at) {
    // The literal text between fields is passed over a character at a time.
    if (!picture_scan::StartsField(picture[at]))
      continue;
    std::optional<PictureField> field = picture[at] == '\\'
                                            ? picture_scan::StringFieldAt(picture, at)
                                            : picture_scan::NumericFieldAt(picture, at);
    if (field)
      return field;
  }
  return std::nullopt;
}

// A picture with its first two fields found: for a literal as the program is
// compiled, so that a statement does not scan its picture again each time.
struct ScannedPicture {
  template <std::size_t N>
  consteval ScannedPicture(const char (&literal)[N])  // implicit: a literal is its scan
      : ScannedPicture(std::string_view(literal, N - 1)) {}
  constexpr explicit ScannedPicture(std::string_view picture)
      : text(picture),
        first(ScanField(picture, 0)),
        second(first ? ScanField(picture, first->end) : std::nullopt) {}

  std::string_view text;
  std::optional<PictureField> first;
  std::optional<PictureField> second;  // the one after the first
};

// A picture given as text while the program runs, not as a literal.
template <typename Text>
concept PictureTextAtRunTime =
    !std::is_array_v<Text> && std::convertible_to<const Text&, std::string_view>;

}  // namespace prepay
