#pragma once

#include <cstdint>

#include "data_entry/field_editor.h"

namespace prepay {

// The thirteen values of the input screen, in the order they are entered.
enum class FormField {
  OriginalBalance,
  Term,
  InterestRate,
  MonthlyPayment,
  PaymentsMade,
  OutstandingBalance,
  Month,
  Day,
  Year,
  ClientName,
  StreetAddress,
  ExtraPayment,
  LumpSumAnswer,
};

enum class FieldKind { Number, Text };

// Where a value of the form stands. Typing goes into `field`; an accepted
// value is written back at `rewriteColumn` (one to the left of the typing
// for numbers, whose free format leads with the sign's place) with
// `blanksAfter` blanks to wipe longer leftovers; `shownColumn` is where the
// form shows the value when it is drawn.
struct FormFieldLayout {
  Field field;
  FieldKind kind;
  int16_t rewriteColumn;
  int16_t blanksAfter;
  bool lineBreakAfter;
  int16_t shownColumn;
  bool lineBreakWhenShown;
};

const FormFieldLayout& LayoutOf(FormField field);

}  // namespace prepay
