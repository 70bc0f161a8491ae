#include "model/due_date.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

namespace prepay {

PaymentDate ScheduleMonthDate(const PaymentDate& next, int month) {
  const int fromJanuary = next.Month - 1 + month - 1;
  return {static_cast<int16_t>(next.Year + fromJanuary / 12),
          static_cast<int16_t>(fromJanuary % 12 + 1), next.Day};
}

PaymentDate ScheduleMonthDate(int16_t nextYear, int16_t nextMonth, int month) {
  return ScheduleMonthDate({nextYear, nextMonth, 0}, month);
}

int LastDayOfMonth(int year, int month) {
  const std::chrono::year_month_day_last last{
      std::chrono::year{year},
      std::chrono::month_day_last{std::chrono::month(static_cast<unsigned>(month))}};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

std::string IsoDate(const PaymentDate& date) {
  // The due day repeats every month; a month shorter than it pays on its last day.
  const int day = date.Month >= 1 && date.Month <= 12
                      ? std::min<int>(date.Day, LastDayOfMonth(date.Year, date.Month))
                      : date.Day;
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", date.Year, date.Month, day);
  return text.data();
}

}  // namespace prepay
