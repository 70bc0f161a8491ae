#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/picture_fields.h"

namespace prepay {

// The digit form of a number: sign, significant digits without trailing zeros
// ("0" for zero), and the power of ten of the last digit.
struct DigitForm {
  bool negative = false;
  std::string digits = "0";
  int exponent = 0;
  bool operator==(const DigitForm&) const = default;
};

// Exact digits of a 16-bit integer.
DigitForm DigitsOf(int16_t value);
// At most 16 significant digits: the exact binary value rounded half up at the
// 16th digit. Negative zero is zero; a value that is not finite has no digits
// and gives zero (the formatters mark those themselves).
DigitForm DigitsOf(double value);

// Text of a number printed without a picture: sign or blank, digits, one blank.
std::string FreeFormat(int16_t value);
std::string FreeFormat(double value);

// The first field starting at or after `from`, if any. A numeric field longer
// than 24 positions is a programming error (std::logic_error).
std::optional<PictureField> FindField(std::string_view picture, std::size_t from);

// One output statement through a picture: literal text and fields. Items are
// put one after another; the text grows as each is put. The picture is read
// where it lies, so it outlives the statement (a literal, as every one is).
class PictureStatement {
 public:
  explicit PictureStatement(const ScannedPicture& picture) : picture_(picture) {}
  template <PictureTextAtRunTime Text>
  explicit PictureStatement(const Text& picture)
      : PictureStatement(ScannedPicture(std::string_view(picture))) {}
  // A text gone by the statement's first item would be read after its end.
  template <typename Text>
  requires std::same_as<Text, std::string>
  explicit PictureStatement(Text&&) = delete;

  PictureStatement& Put(int16_t value);
  PictureStatement& Put(double value);
  PictureStatement& Put(std::string_view value);

  const std::string& text() const& { return text_; }
  std::string text() && { return std::move(text_); }

 private:
  void WriteUpToField();
  void WriteAfterField();
  const PictureField& TakeField(bool wantString);

  ScannedPicture picture_;
  bool pending_ = false;  // field_ is the next one to fill
  bool atFirst_ = false;  // field_ is the picture's first
  PictureField field_;
  std::string text_;
};

// A whole statement with one item.
std::string Picture(const ScannedPicture& picture, int16_t value);
std::string Picture(const ScannedPicture& picture, double value);
std::string Picture(const ScannedPicture& picture, std::string_view value);

template <PictureTextAtRunTime Text, typename Value>
std::string Picture(const Text& picture, const Value& value) {
  return Picture(ScannedPicture(std::string_view(picture)), value);
}

}  // namespace prepay
