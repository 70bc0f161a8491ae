#include "model/due_date.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

namespace prepay {

CalendarMonth MonthOf(const PaymentDate& date) {
  return {date.Year, date.Month};
}

CalendarMonth MonthsAfter(const CalendarMonth& from, int months) {
  if (months == 0)
    return from;
  // Counted from January of the year, whole years taken downwards so that a
  // step back across January lands in December of the year before.
  const int fromJanuary = from.Month - 1 + months;
  const int years = fromJanuary >= 0 ? fromJanuary / 12 : (fromJanuary - 11) / 12;
  return {static_cast<int16_t>(from.Year + years),
          static_cast<int16_t>(fromJanuary - years * 12 + 1)};
}

int MonthsBetween(const CalendarMonth& from, const CalendarMonth& to) {
  return (to.Year - from.Year) * 12 + (to.Month - from.Month);
}

PaymentDate ScheduleMonthDate(const PaymentDate& next, int month) {
  const CalendarMonth calendar = MonthsAfter(MonthOf(next), month - 1);
  return {calendar.Year, calendar.Month, next.Day};
}

int LastDayOfMonth(int year, int month) {
  const std::chrono::year_month_day_last last{
      std::chrono::year{year},
      std::chrono::month_day_last{std::chrono::month(static_cast<unsigned>(month))}};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

PaymentDate CalendarDate(const PaymentDate& date) {
  // The due day repeats every month; a month shorter than it pays on its last day.
  if (!MonthOf(date).ok())
    return date;
  return {date.Year, date.Month,
          static_cast<int16_t>(std::min<int>(date.Day, LastDayOfMonth(date.Year, date.Month)))};
}

PaymentDate DaysAfter(const PaymentDate& date, int days) {
  namespace chrono = std::chrono;
  const chrono::year_month_day later{
      chrono::sys_days{chrono::year{date.Year} / chrono::month(static_cast<unsigned>(date.Month)) /
                       chrono::day(static_cast<unsigned>(date.Day))} +
      chrono::days(days)};
  return {static_cast<int16_t>(static_cast<int>(later.year())),
          static_cast<int16_t>(static_cast<unsigned>(later.month())),
          static_cast<int16_t>(static_cast<unsigned>(later.day()))};
}

std::string IsoDate(const PaymentDate& date) {
  const PaymentDate day = CalendarDate(date);
  if (day.Year >= 0 && day.Year <= 9999 && day.Month >= 0 && day.Month <= 99 && day.Day >= 0 &&
      day.Day <= 99) {
    // Written digit by digit: printf's parsing of its format cost more than the date.
    const auto digit = [](int value, int power) {
      return static_cast<char>('0' + value / power % 10);
    };
    return {digit(day.Year, 1000),
            digit(day.Year, 100),
            digit(day.Year, 10),
            digit(day.Year, 1),
            '-',
            digit(day.Month, 10),
            digit(day.Month, 1),
            '-',
            digit(day.Day, 10),
            digit(day.Day, 1)};
  }
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", day.Year, day.Month, day.Day);
  return text.data();
}

std::string IsoMonth(const CalendarMonth& month) {
  // The date's first seven characters, as the exports have always cut them.
  return IsoDate({month.Year, month.Month, 0}).substr(0, 7);
}

}  // namespace prepay
