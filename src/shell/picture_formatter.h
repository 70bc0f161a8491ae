#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
// 16th digit. Negative zero is zero.
DigitForm DigitsOf(double value);

// Text of a number printed without a picture: sign or blank, digits, one blank.
std::string FreeFormat(int16_t value);
std::string FreeFormat(double value);

// One output statement through a picture: literal text and fields. Items are
// put one after another; the text grows as each is put.
class PictureStatement {
 public:
  explicit PictureStatement(std::string_view picture);

  PictureStatement& Put(int16_t value);
  PictureStatement& Put(double value);
  PictureStatement& Put(std::string_view value);

  const std::string& text() const { return text_; }

 private:
  struct Field;
  void StartField();
  void FinishField();

  std::string picture_;
  std::size_t position_ = 0;  // where scanning resumes
  bool pending_ = false;
  std::size_t fieldStart_ = 0;
  std::size_t fieldEnd_ = 0;
  std::string text_;
};

// A whole statement with one item.
std::string Picture(std::string_view picture, int16_t value);
std::string Picture(std::string_view picture, double value);
std::string Picture(std::string_view picture, std::string_view value);

}  // namespace prepay
