#include "data_entry/mortgage_input_form.h"

#include <array>

namespace prepay {
namespace {

// Month and day stand between labels: their fields end before the next label,
// which also keeps every value typed there within 16 bits.
constexpr int16_t kMonthLastColumn = 44;
constexpr int16_t kDayLastColumn = 52;

using enum FieldKind;

constexpr std::array<FormFieldLayout, 13> kLayouts = {{
    {{4, 50}, Number, 49, 5, true, 49, false},
    {{6, 50}, Number, 49, 4, true, 49, false},
    {{8, 50}, Number, 49, 6, true, 49, false},
    {{10, 50}, Number, 49, 4, true, 49, false},
    {{12, 50}, Number, 49, 4, true, 49, false},
    {{14, 50}, Number, 49, 4, true, 49, false},
    {{16, 42, kMonthLastColumn}, Number, 41, 0, true, 41, false},
    {{16, 50, kDayLastColumn}, Number, 49, 0, true, 49, false},
    {{16, 59}, Number, 58, 0, true, 58, false},
    {{18, 30}, Text, 30, 2, false, 30, false},
    {{20, 30}, Text, 30, 3, false, 30, false},
    {{22, 49}, Number, 48, 5, false, 49, true},
    {{23, 49}, Text, 49, 3, false, 49, true},
}};

}  // namespace

const FormFieldLayout& LayoutOf(FormField field) {
  return kLayouts[static_cast<std::size_t>(field)];
}

}  // namespace prepay
