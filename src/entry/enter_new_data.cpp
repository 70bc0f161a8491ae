#include "entry/enter_new_data.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "compute/balance_roll_forward.h"
#include "compute/payment_solver.h"
#include "compute/schedule_builder.h"
#include "entry/cents_display.h"
#include "entry/field_editor.h"
#include "entry/lump_sum_grid.h"
#include "entry/message_line.h"
#include "entry/mortgage_input_screen.h"
#include "entry/numeric_text.h"
#include "model/numeric.h"
#include "shell/picture_formatter.h"
#include "shell/run.h"

namespace prepay {
namespace {

// The longest term the grid and the tables take with room for the schedule's
// extra final month.
constexpr int16_t kLongestTerm = 480;
// The years a payment date may carry; the schedule's later dates must fit too.
constexpr int16_t kFirstYear = 1;
constexpr int16_t kLastYear = 9999;

// Month and day stand between labels: their fields end before the next label,
// which also keeps every value typed there within 16 bits.
constexpr int16_t kMonthLastColumn = 44;
constexpr int16_t kDayLastColumn = 52;

// What one edit of a field gave.
struct Entry {
  bool empty = true;
  bool numeric = false;
  double value = 0;  // meaningful only when numeric
};

Entry EditField(Run& run, int16_t row, int16_t column, int16_t lastColumn = ScreenColumns) {
  EntryState& entry = run.entry;
  entry.fieldRow = row;
  entry.fieldColumn = column;
  FieldEditor(run, lastColumn);
  NumericTextCheck(run);
  Entry result;
  result.empty = entry.fieldText.empty();
  result.numeric = entry.isNumeric == 1;
  if (result.numeric)
    result.value = NumericTextValue(entry.fieldText);
  return result;
}

// The fixed blanks after a rewritten value wipe only short leftovers; the
// field's whole place is blanked first, so no digit of a longer old value or of
// longer typed text stays beside the new one.
void BlankColumns(TextConsole& console, int row, int first, int last) {
  console.MoveCursor(row, first);
  console.PrintSpaces(last - first + 1);
  console.MoveCursor(row, first);
}

template <typename Value>
void Rewrite(Run& run, int row, int column, const Value& value, int blanks, bool lineBreak,
             int lastColumn = ScreenColumns) {
  TextConsole& console = run.console;
  BlankColumns(console, row, column, lastColumn);
  if constexpr (std::is_arithmetic_v<Value>) {
    console.PrintFree(value);
  } else {
    console.PrintText(value);
  }
  console.PrintSpaces(blanks);
  if (lineBreak)
    console.LineBreak();
}

void Message(Run& run, std::string_view text) {
  ShowMessage(run.console, text);
}

bool InRange(double value, double low, double high) {
  return FitsInt16(value) && StoreInt16(value) >= low && StoreInt16(value) <= high;
}

void EnterOriginalBalance(Run& run) {
  MortgageRecord& record = run.model.record;
  for (;;) {
    const Entry entry = EditField(run, 4, 50);
    if (!entry.numeric && record.originalBalance == 0) {
      Message(run, "Please enter a number indicating the original mortgage balance.");
    }
    if (entry.numeric && entry.value <= 0) {
      // The payment is solved from it: a loan needs something borrowed.
      Message(run, "Enter a balance greater than 0");
      continue;
    }
    if (entry.numeric) {
      record.originalBalance = entry.value;
      break;
    }
    if (entry.empty && record.originalBalance > 0)
      break;
  }
  ClearMessageLine(run.console);
  Rewrite(run, 4, 49, record.originalBalance, 5, true);
}

void EnterTerm(Run& run) {
  MortgageRecord& record = run.model.record;
  for (;;) {
    const Entry entry = EditField(run, 6, 50);
    if (!entry.numeric && record.termMonths == 0) {
      Message(run, "Please enter the number of months your mortgage is for (360=30 years).");
    }
    if (entry.numeric && !InRange(entry.value, 1, kLongestTerm)) {
      Message(run, "Enter a term from 1 to " + std::to_string(kLongestTerm) + " months");
      continue;
    }
    if (entry.numeric) {
      record.termMonths = StoreInt16(entry.value);
      break;
    }
    if (entry.empty && record.termMonths > 0)
      break;
  }
  ClearMessageLine(run.console);
  Rewrite(run, 6, 49, record.termMonths, 4, true);
}

void EnterInterestRate(Run& run) {
  MortgageRecord& record = run.model.record;
  for (;;) {
    const Entry entry = EditField(run, 8, 50);
    if (!entry.numeric && !entry.empty) {
      Message(run, "Enter a number indicating the interest rate of your mortgage (10.5 = 10.5%)");
    }
    if ((entry.empty && record.interestRate > 0) || entry.numeric) {
      ClearMessageLine(run.console);
      if (!entry.empty)
        record.interestRate = entry.value;
      // A rate out of range stays stored, so an empty entry is refused again.
      if (record.interestRate > 20 || record.interestRate < 4) {
        Message(run, "Enter a RATE between 4 and 20");
        continue;
      }
      break;
    }
  }
  ClearMessageLine(run.console);
  Rewrite(run, 8, 49, record.interestRate, 6, true);
  PaymentSolver(record);
  Rewrite(run, 10, 49, record.monthlyPayment, 4, true);
}

std::string PaymentsAboveTermMessage(int16_t termMonths) {
  return Picture("The number of payments should be less than ###", termMonths);
}

void EnterPaymentsMade(Run& run) {
  MortgageRecord& record = run.model.record;
  for (;;) {
    const Entry entry = EditField(run, 12, 50);
    if (!entry.numeric) {
      Message(run, "Enter a number representing the number of payments you have already made.");
    }
    if (!entry.empty && !entry.numeric)
      continue;
    ClearMessageLine(run.console);
    if (entry.numeric) {
      if (entry.value > 0 && !FitsInt16(entry.value)) {
        Message(run, PaymentsAboveTermMessage(record.termMonths));
        continue;
      }
      if (!FitsInt16(entry.value) || StoreInt16(entry.value) < 0) {
        Message(run, "The number of payments cannot be below 0");
        continue;
      }
      record.paymentsMade = StoreInt16(entry.value);
    }
    // The count stays stored, so an empty entry is tested again.
    if (record.paymentsMade > record.termMonths) {
      Message(run, PaymentsAboveTermMessage(record.termMonths));
      continue;
    }
    break;
  }
  ClearMessageLine(run.console);
  Rewrite(run, 12, 49, record.paymentsMade, 4, true);
  record.paymentsRemaining = static_cast<int16_t>(record.termMonths - record.paymentsMade);
  BalanceRollForward(record);
  Rewrite(run, 14, 49, CentsFreeFormat(record.outstandingBalance), 4, true);
}

// Whether the level payment alone pays this balance off within the tables; the
// extra amounts are decided later and can only shorten the loan when positive.
bool LevelPaymentPaysOff(const MortgageModel& model, double outstandingBalance) {
  auto probe = std::make_unique<MortgageModel>();
  probe->record = model.record;
  probe->record.outstandingBalance = outstandingBalance;
  return SchedulePaysOffWithinCapacity(*probe);
}

std::string UnpaidBalanceMessage() {
  return "The monthly payment does not pay off this balance within " +
         std::to_string(MaxScheduleMonths) + " months";
}

void EnterOutstandingBalance(Run& run) {
  MortgageRecord& record = run.model.record;
  for (;;) {
    const Entry entry = EditField(run, 14, 50);
    if (!entry.numeric && !entry.empty) {
      Message(run, "Enter a number representing the remaining balance of your mortgage loan.");
      continue;
    }
    const double balance = entry.numeric ? entry.value : record.outstandingBalance;
    if (!LevelPaymentPaysOff(run.model, balance)) {
      Message(run, UnpaidBalanceMessage());
      continue;
    }
    record.outstandingBalance = balance;
    break;
  }
  ClearMessageLine(run.console);
  Rewrite(run, 14, 49, CentsFreeFormat(record.outstandingBalance), 4, true);
}

void EnterMonth(Run& run) {
  MortgageRecord& record = run.model.record;
  for (;;) {
    const Entry entry = EditField(run, 16, 42, kMonthLastColumn);
    if (!entry.numeric && record.entryMonth == 0) {
      Message(run, "Enter a number representing the month of your next payment:  2 = Feburary");
    }
    if ((entry.empty && record.entryMonth > 0) || entry.numeric) {
      ClearMessageLine(run.console);
      if (entry.numeric)
        record.entryMonth = StoreInt16(entry.value);
      if (record.entryMonth < 1 || record.entryMonth > 12) {
        Message(run, "Enter a Month number from 1 to 12");
        continue;
      }
      break;
    }
  }
  ClearMessageLine(run.console);
  Rewrite(run, 16, 41, record.entryMonth, 0, true, kMonthLastColumn);
  run.entry.gridMonthOffset = static_cast<int16_t>(1 - record.entryMonth);
}

void EnterDay(Run& run) {
  MortgageRecord& record = run.model.record;
  for (;;) {
    const Entry entry = EditField(run, 16, 50, kDayLastColumn);
    if (!entry.numeric && record.entryDay == 0) {
      Message(run, "Enter the day of the month your payment is due.");
    }
    if ((entry.empty && record.entryDay > 0) || entry.numeric) {
      ClearMessageLine(run.console);
      if (entry.numeric)
        record.entryDay = StoreInt16(entry.value);
      // Not compared with the month's length: the due day repeats every month.
      if (record.entryDay < 1 || record.entryDay > 31) {
        Message(run, "Enter the due date between 1 and 31");
        continue;
      }
      break;
    }
  }
  ClearMessageLine(run.console);
  Rewrite(run, 16, 49, record.entryDay, 0, true, kDayLastColumn);
}

// 31 to 99 are the 1900s, 30 and below the 2000s; 100 and later stay.
int16_t FourDigitYear(int16_t year) {
  if (year >= 1960)
    return year;
  if (year >= 31 && year <= 99)
    return static_cast<int16_t>(year + 1900);
  if (year <= 30)
    return static_cast<int16_t>(year + 2000);
  return year;
}

std::string YearRangeMessage() {
  return "Enter a year between " + std::to_string(kFirstYear) + " and " + std::to_string(kLastYear);
}

void EnterYear(Run& run) {
  MortgageRecord& record = run.model.record;
  for (;;) {
    const Entry entry = EditField(run, 16, 59);
    if (!entry.numeric && !entry.empty) {
      Message(run, "Enter the year in which you next payment is due.");
    }
    if (!entry.numeric && !(entry.empty && record.entryYear > 0))
      continue;
    if (entry.numeric && !FitsInt16(entry.value)) {
      Message(run, YearRangeMessage());
      continue;
    }
    const int16_t year = FourDigitYear(entry.numeric ? StoreInt16(entry.value) : record.entryYear);
    if (year < kFirstYear || year > kLastYear) {
      Message(run, YearRangeMessage());
      continue;
    }
    record.entryYear = year;
    break;
  }
  ClearMessageLine(run.console);
  Rewrite(run, 16, 58, record.entryYear, 0, true);
  // The lump-sum grid heads its columns with it before the schedules are built.
  record.nextPaymentYear = record.entryYear;
}

void EnterClientName(Run& run) {
  MortgageRecord& record = run.model.record;
  EditField(run, 18, 30);
  if (!run.entry.fieldText.empty())
    record.clientName = run.entry.fieldText;
  Rewrite(run, 18, 30, record.clientName, 2, false);
}

void EnterStreetAddress(Run& run) {
  MortgageRecord& record = run.model.record;
  EditField(run, 20, 30);
  if (!run.entry.fieldText.empty())
    record.streetAddress = run.entry.fieldText;
  Rewrite(run, 20, 30, record.streetAddress, 3, false);
}

void EnterExtraPayment(Run& run) {
  MortgageRecord& record = run.model.record;
  for (;;) {
    const Entry entry = EditField(run, 22, 49);
    if (!entry.numeric && !entry.empty) {
      Message(run, "Enter the extra amount you want to pay each month");
      continue;
    }
    // Every month holds a whole number of dollars in 16 bits.
    if (entry.numeric && !FitsInt16(entry.value)) {
      Message(run, "Enter an extra amount between -32768 and 32767");
      continue;
    }
    if (entry.numeric)
      record.optionalExtraPayment = entry.value;
    break;
  }
  ClearMessageLine(run.console);
  Rewrite(run, 22, 48, record.optionalExtraPayment, 5, false);
  // Zero or less keeps what the table holds, lump sums of an earlier grid too.
  if (record.optionalExtraPayment > 0) {
    const int16_t dollars = StoreInt16(record.optionalExtraPayment);
    for (int month = 1; month <= record.termMonths; ++month)
      run.model.extraPayments(month) = dollars;
  }
}

void EnterLumpSumAnswer(Run& run) {
  MortgageRecord& record = run.model.record;
  do {
    EditField(run, 23, 49);
    std::string answer = run.entry.fieldText;
    if (answer == "y")
      answer = "Y";
    if (answer == "n")
      answer = "N";
    if (!answer.empty()) {
      record.lumpSumAnswer = answer;
      if (answer != "Y" && answer != "N") {
        Message(run, "Will you be entering lump sum payments? Enter Y or N.");
      }
    }
  } while (record.lumpSumAnswer != "Y" && record.lumpSumAnswer != "N");
  Rewrite(run, 23, 49, record.lumpSumAnswer, 3, false);
}

// Fields 6 to 13 and the grid: everything after them decides the schedules.
void EnterBalanceDateNamesAndExtras(Run& run) {
  EnterOutstandingBalance(run);
  EnterMonth(run);
  EnterDay(run);
  EnterYear(run);
  EnterClientName(run);
  EnterStreetAddress(run);
  EnterExtraPayment(run);
  EnterLumpSumAnswer(run);
  if (run.model.record.lumpSumAnswer == "Y")
    LumpSumGrid(run);
}

}  // namespace

void EnterNewData(Run& run) {
  TextConsole& console = run.console;
  MortgageRecord& record = run.model.record;
  console.LeaveGraphicsMode();
  record.entryMonth = record.nextPaymentMonth;
  record.entryDay = record.nextPaymentDay;
  record.entryYear = record.nextPaymentYear;
  DrawMortgageInputScreen(run);

  EnterOriginalBalance(run);
  EnterTerm(run);
  EnterInterestRate(run);
  EnterPaymentsMade(run);
  EnterBalanceDateNamesAndExtras(run);
  // The balance was checked against the level payment, so only extra amounts
  // below zero (lump sums) can keep the optional plan owing past the tables.
  while (ScheduleBuilder(run.model) == BuildOutcome::ExceedsCapacity) {
    console.LeaveGraphicsMode();
    DrawMortgageInputScreen(run);
    Message(run, "These payments do not pay off the loan within " +
                     std::to_string(MaxScheduleMonths) + " months");
    EnterBalanceDateNamesAndExtras(run);
  }
  console.screen().SetCursorVisible(false);
  console.EnterGraphicsMode();
}

}  // namespace prepay
