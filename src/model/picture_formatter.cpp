#include "model/picture_formatter.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "machine/base/program_fault.h"

namespace prepay {
namespace {

constexpr int kDoubleSignificantDigits = 16;
// An overflow by more than this many characters switches to exponent form.
constexpr int kMaxPercentExcess = 4;

// A number's digits where they already lie, as a DigitForm holds them: the
// figures most statements print are read from a buffer of the caller's, not
// copied into a string first.
struct DigitsView {
  bool negative = false;
  std::string_view digits = "0";
  int exponent = 0;
};

DigitsView ViewOf(const DigitForm& form) {
  return {form.negative, form.digits, form.exponent};
}

// The digits from `begin` to `end` as a view, their trailing zeros dropped
// into the exponent (a lone "0" stays).
DigitsView TrimmedDigits(bool negative, const char* begin, const char* end, int exponent) {
  while (end - begin > 1 && end[-1] == '0') {
    --end;
    ++exponent;
  }
  return {negative, std::string_view(begin, static_cast<std::size_t>(end - begin)), exponent};
}

bool IsZero(const DigitForm& form) {
  return form.digits == "0";
}

bool IsZero(const DigitsView& view) {
  return view.digits == "0";
}

int DigitsBeforePoint(const DigitForm& form) {
  return IsZero(form) ? 0 : static_cast<int>(form.digits.size()) + form.exponent;
}

// The digit standing at a power of ten; '0' outside the significant digits.
char DigitAt(const DigitForm& form, int power) {
  const long index = static_cast<long>(form.digits.size()) - 1 - (power - form.exponent);
  if (index < 0 || index >= static_cast<long>(form.digits.size()))
    return '0';
  return form.digits[static_cast<std::size_t>(index)];
}

void DropTrailingZeros(DigitForm& form) {
  while (form.digits.size() > 1 && form.digits.back() == '0') {
    form.digits.pop_back();
    ++form.exponent;
  }
  if (form.digits.empty() || form.digits == "0") {
    form.digits = "0";
    form.exponent = 0;  // the sign stays: a negative that rounds to zero keeps its "-"
  }
}

DigitForm DigitsOfText(bool negative, std::string_view text) {
  DigitForm form;
  form.negative = negative;
  form.digits.assign(text);
  DropTrailingZeros(form);
  return form;
}

// Keeps `keep` significant digits, rounding half up on the digits (half away
// from zero on the value).
void RoundHalfUp(DigitForm& form, int keep) {
  if (IsZero(form) || keep >= static_cast<int>(form.digits.size()))
    return;
  const auto kept = static_cast<std::size_t>(std::max(keep, 0));
  const bool up = form.digits[kept] >= '5';
  form.exponent += static_cast<int>(form.digits.size() - kept);
  form.digits.resize(kept);
  if (up) {
    std::size_t i = kept;
    while (i > 0 && form.digits[i - 1] == '9') form.digits[--i] = '0';
    if (i == 0) {
      form.digits.insert(form.digits.begin(), '1');
    } else {
      ++form.digits[i - 1];
    }
  }
  DropTrailingZeros(form);
}

// Decimal places that write a finite double exactly: one per binary place
// below the units in its lowest set bit.
int ExactFractionDigits(double magnitude) {
  int binaryExponent = 0;
  const double fraction = std::frexp(magnitude, &binaryExponent);
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int lowestBit = binaryExponent - 53 + std::countr_zero(mantissa);
  return lowestBit < 0 ? -lowestBit : 0;
}

void AppendPower(std::string& out, int power) {
  out += power < 0 ? '-' : '+';
  const int magnitude = std::abs(power);
  if (magnitude < 10)
    out += '0';
  char buffer[8];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  out.append(buffer, result.ptr);
}

void AppendNonFinite(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
  } else {
    out += value < 0 ? "-Inf" : "Inf";
  }
}

// Needs more than kMaxPercentExcess characters beyond the field: "%" and a
// mantissa filling exactly P positions, then the point, D digits and the power.
void AppendExponentForm(std::string& out, const PictureField& field, const DigitForm& exact,
                        char exponentLetter) {
  const int dollar = field.dollar ? 1 : 0;
  const int minus = exact.negative ? 1 : 0;
  int mantissaDigits = std::max(field.integerPositions - 1 - dollar, 0);
  if (mantissaDigits + field.decimals == 0)
    mantissaDigits = 1;

  DigitForm mantissa = exact;
  RoundHalfUp(mantissa, mantissaDigits + field.decimals);
  const int leadPower = static_cast<int>(mantissa.digits.size()) + mantissa.exponent - 1;
  const int power = leadPower - (mantissaDigits - 1);

  out += '%';
  out.append(std::max(field.integerPositions - mantissaDigits - dollar - minus, 0), ' ');
  if (exact.negative)
    out += '-';
  if (field.dollar)
    out += '$';
  for (int p = mantissaDigits - 1; p >= 0; --p) out += DigitAt(mantissa, p + power);
  if (field.hasPoint) {
    out += '.';
    for (int j = 1; j <= field.decimals; ++j) out += DigitAt(mantissa, power - j);
  }
  out += exponentLetter;
  AppendPower(out, power);
}

// The value at the field's decimals, rounded half up on its digits.
DigitForm RoundedToField(const DigitForm& exact, const PictureField& field) {
  DigitForm value = exact;
  const int keep = DigitsBeforePoint(value) + field.decimals;
  if (keep >= 0)
    RoundHalfUp(value, keep);
  return value;
}

// Appends a value already rounded to the field's decimals; false, with nothing
// written, when it needs more than kMaxPercentExcess characters beyond the
// field (the exponent form is written from the exact digits then).
bool AppendFitting(std::string& out, const PictureField& field, const DigitsView& value) {
  const auto size = static_cast<int>(value.digits.size());
  const int n = IsZero(value) ? 0 : size + value.exponent;

  int need = std::max(n, 0);
  if (field.grouping && n > 0)
    need += (n - 1) / 3;
  if (field.dollar)
    ++need;
  if (value.negative)
    ++need;

  const int excess = need - field.integerPositions;
  if (excess > kMaxPercentExcess)
    return false;
  // The whole is at most the field's 24 positions, the excess allowed and its
  // mark; it is set out here and appended at once.
  char shown[kMaxPictureFieldPositions + kMaxPercentExcess + 8];
  char* end = shown;
  int fill = 0;
  if (excess > 0) {
    *end++ = '%';
  } else {
    fill = -excess;
  }
  const bool leadingZero = n <= 0 && fill >= 1;
  if (leadingZero)
    --fill;
  end = std::fill_n(end, fill, ' ');
  if (value.negative)
    *end++ = '-';
  if (field.dollar)
    *end++ = '$';
  // The digits from the highest power down are the significant ones in order,
  // then zeros; decimals below a value under one start with zeros.
  const char* const digits = value.digits.data();
  // A comma after the leading group's one to three digits, then after each three.
  int untilComma = field.grouping && n > 0 ? (n - 1) % 3 + 1 : n + 1;
  for (int i = 0; i < n; ++i) {
    *end++ = i < size ? digits[i] : '0';
    if (--untilComma == 0 && i < n - 1) {
      *end++ = ',';
      untilComma = 3;
    }
  }
  if (leadingZero)
    *end++ = '0';
  if (field.hasPoint) {
    *end++ = '.';
    // Held apart: a character written could be the field's for all the
    // compiler knows, which would read it again at every digit.
    const int last = n + field.decimals;
    for (int i = n; i < last; ++i) *end++ = i >= 0 && i < size ? digits[i] : '0';
  }
  out.append(shown, end);
  return true;
}

void AppendNumber(std::string& out, const PictureField& field, const DigitForm& exact,
                  char exponentLetter) {
  const DigitForm rounded = RoundedToField(exact, field);
  if (!AppendFitting(out, field, ViewOf(rounded)))
    AppendExponentForm(out, field, exact, exponentLetter);
}

// The largest scaled magnitude rounded straight from the double: below it the
// margin kept from a tie stays under half a unit.
constexpr double kMaxQuickScaled = 1e14;
// How far the digits DigitsOf gives (the shortest ones, or the exact value
// rounded at the 16th digit) and the product of the scaling can lie from the
// double scaled, relative to it: 0.5e-15 and 1.1e-16, with room to spare.
constexpr double kQuickRoundingMargin = 4e-15;
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

// The value rounded half up at `decimals` places straight from the double, as
// RoundedToField(DigitsOf(value)) gives it, without finding its digits first:
// away from a tie, the double and the digits DigitsOf names it by round
// alike. Its digits are written into `buffer`. Nothing near a tie, below one
// unit of the last place or too large.
std::optional<DigitsView> QuicklyRounded(double value, int decimals, char (&buffer)[24]) {
  if (decimals >= static_cast<int>(std::size(kPowersOfTen)))
    return std::nullopt;
  const double scaled = std::fabs(value) * kPowersOfTen[decimals];
  if (!(scaled >= 1 && scaled < kMaxQuickScaled))
    return std::nullopt;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) <= kQuickRoundingMargin * scaled)
    return std::nullopt;
  const auto units = static_cast<long long>(fraction > 0.5 ? whole + 1 : whole);
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, units);
  return TrimmedDigits(value < 0, buffer, result.ptr, -decimals);
}

// The exact digits of a 16-bit integer, written into `buffer`.
DigitsView IntegerDigits(int16_t value, char (&buffer)[8]) {
  const int magnitude = std::abs(static_cast<int>(value));
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  return TrimmedDigits(value < 0, buffer, result.ptr, 0);
}

void AppendString(std::string& out, const PictureField& field, std::string_view value) {
  const auto width = static_cast<std::size_t>(field.width);
  const std::string_view shown = value.substr(0, width);
  out += shown;
  out.append(width - shown.size(), ' ');
}

[[noreturn, gnu::cold]] void FaultTooLong(std::string_view picture) {
  ProgramFault(std::logic_error("picture field longer than 24 positions: " + std::string(picture)));
}

// Checked for every field a statement fills: the fault's message is built
// apart, so that the check itself stays a comparison.
void FaultIfTooLong(std::string_view picture, const PictureField& field) {
  if (field.tooLong()) [[unlikely]]
    FaultTooLong(picture);
}

}  // namespace

DigitForm DigitsOf(int16_t value) {
  char buffer[8];
  const DigitsView digits = IntegerDigits(value, buffer);
  return {digits.negative, std::string(digits.digits), digits.exponent};
}

namespace {

// The shortest digits that read back as the same double, when there are at
// most 16 of them.
std::optional<DigitForm> ShortestDigits(bool negative, double magnitude) {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const std::string_view text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (c != '.')
      digits += c;
  }
  if (digits.size() > static_cast<std::size_t>(kDoubleSignificantDigits))
    return std::nullopt;
  int power = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), power);
  DigitForm form = DigitsOfText(negative, digits);
  form.exponent += power - static_cast<int>(digits.size() - 1);
  return form;
}

}  // namespace

DigitForm DigitsOf(double value) {
  if (!std::isfinite(value) || value == 0)
    return DigitForm{};
  const double magnitude = std::fabs(value);

  // Whole cents under 10^13 have at most 15 digits, and a double tells all
  // such decimals apart, so the shortest digits naming it are its cents': the
  // common case, without the search for the shortest.
  if (magnitude < 1e13) {
    const double cents = std::round(magnitude * 100);
    if (cents / 100 == magnitude) {
      char buffer[24];
      const auto result =
          std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(cents));
      DigitForm form = DigitsOfText(value < 0, std::string_view(buffer, result.ptr));
      form.exponent -= 2;
      return form;
    }
  }

  // A double that a short decimal names exactly (every cent amount does) is
  // that decimal: its binary tail is not a digit anyone typed or computed.
  if (std::optional<DigitForm> shortest = ShortestDigits(value < 0, magnitude))
    return *shortest;

  // The exact decimal expansion (at most 309 integer or 1074 fraction digits).
  char buffer[1100];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::fixed, ExactFractionDigits(magnitude));
  const std::string_view exact(buffer, result.ptr);
  const std::size_t point = std::min(exact.find('.'), exact.size());

  // Significant digits from the first non-zero one, one more than kept so that
  // the rounding sees the first dropped digit exactly.
  char significant[kDoubleSignificantDigits + 1];
  int count = 0;
  int firstPower = 0;
  for (std::size_t i = 0; i < exact.size() && count <= kDoubleSignificantDigits; ++i) {
    if (i == point)
      continue;
    if (count == 0) {
      if (exact[i] == '0')
        continue;
      firstPower = i < point ? static_cast<int>(point - i) - 1 : -static_cast<int>(i - point);
    }
    significant[count++] = exact[i];
  }

  DigitForm form = DigitsOfText(value < 0, std::string_view(significant, count));
  form.exponent += firstPower - (count - 1);
  RoundHalfUp(form, kDoubleSignificantDigits);
  return form;
}

std::string FreeFormat(int16_t value) {
  char buffer[8];
  const int magnitude = std::abs(static_cast<int>(value));
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  std::string out = value < 0 ? "-" : " ";
  out.append(buffer, result.ptr);
  out += ' ';
  return out;
}

std::string FreeFormat(double value) {
  if (std::isnan(value))
    return " NaN ";
  if (std::isinf(value))
    return value < 0 ? "-Inf " : " Inf ";
  const DigitForm form = DigitsOf(value);
  std::string out = form.negative ? "-" : " ";
  const int n = static_cast<int>(form.digits.size()) + form.exponent;
  if (form.exponent > kDoubleSignificantDigits || form.exponent < -kDoubleSignificantDigits ||
      n > kDoubleSignificantDigits) {
    out += form.digits[0];
    if (form.digits.size() > 1) {
      out += '.';
      out.append(form.digits, 1);
    }
    out += 'D';
    AppendPower(out, n - 1);
  } else {
    for (int p = n - 1; p >= 0; --p) out += DigitAt(form, p);
    if (form.exponent < 0) {
      out += '.';
      for (int p = -1; p >= form.exponent; --p) out += DigitAt(form, p);
    }
  }
  out += ' ';
  return out;
}

std::optional<PictureField> FindField(std::string_view picture, std::size_t from) {
  const std::optional<PictureField> field = ScanField(picture, from);
  if (field)
    FaultIfTooLong(picture, *field);
  return field;
}

PictureStatement& PictureStatement::Put(int16_t value) {
  const PictureField& field = TakeField(false);
  // An integer is its exact digits at any decimals: nothing to round.
  char buffer[8];
  if (!AppendFitting(text_, field, IntegerDigits(value, buffer)))
    AppendExponentForm(text_, field, DigitsOf(value), 'E');
  WriteAfterField();
  return *this;
}

PictureStatement& PictureStatement::Put(double value) {
  const PictureField& field = TakeField(false);
  // Most figures lie clear of a tie and are written without their digits found.
  char buffer[24];
  const std::optional<DigitsView> rounded = QuicklyRounded(value, field.decimals, buffer);
  if (!rounded || !AppendFitting(text_, field, *rounded)) {
    if (std::isfinite(value)) {
      AppendNumber(text_, field, DigitsOf(value), 'D');
    } else {
      text_ += '%';
      AppendNonFinite(text_, value);
    }
  }
  WriteAfterField();
  return *this;
}

PictureStatement& PictureStatement::Put(std::string_view value) {
  AppendString(text_, TakeField(true), value);
  WriteAfterField();
  return *this;
}

namespace {

[[noreturn, gnu::cold]] void FaultOtherKind(bool wantString, std::string_view picture) {
  ProgramFault(
      std::logic_error(std::string(wantString ? "a string" : "a number") +
                       " put into the other kind of field of picture: " + std::string(picture)));
}

}  // namespace

const PictureField& PictureStatement::TakeField(bool wantString) {
  if (!pending_)
    WriteUpToField();
  if (field_.isString != wantString) [[unlikely]]
    FaultOtherKind(wantString, picture_.text);
  return field_;
}

// Every item that finds no field pending starts again from the picture's start,
// so its leading literal text is written again.
void PictureStatement::WriteUpToField() {
  const std::optional<PictureField>& first = picture_.first;
  if (!first)
    ProgramFault(std::logic_error("picture without a field: " + std::string(picture_.text)));
  FaultIfTooLong(picture_.text, *first);
  text_.append(picture_.text.data(), first->begin);
  field_ = *first;
  pending_ = true;
  atFirst_ = true;
}

void PictureStatement::WriteAfterField() {
  const std::string_view picture = picture_.text;
  // The second field was found with the first, not copied here; a later one
  // is found now.
  std::optional<PictureField> later;
  if (!atFirst_)
    later = ScanField(picture, field_.end);
  const std::optional<PictureField>& next = atFirst_ ? picture_.second : later;
  if (next)
    FaultIfTooLong(picture, *next);
  const std::size_t literalEnd = next ? next->begin : picture.size();
  text_.append(picture.data() + field_.end, literalEnd - field_.end);
  pending_ = next.has_value();
  atFirst_ = false;
  if (next)
    field_ = *next;
}

namespace {

// The statement's text moved out, not copied, once its one item is put.
template <typename Value>
std::string WholeStatement(const ScannedPicture& picture, Value value) {
  PictureStatement statement(picture);
  statement.Put(value);
  return std::move(statement).text();
}

}  // namespace

std::string Picture(const ScannedPicture& picture, int16_t value) {
  return WholeStatement(picture, value);
}

std::string Picture(const ScannedPicture& picture, double value) {
  return WholeStatement(picture, value);
}

std::string Picture(const ScannedPicture& picture, std::string_view value) {
  return WholeStatement(picture, value);
}

}  // namespace prepay
