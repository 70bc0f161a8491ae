/*
 * Formats a year-end month as the year column: month 24 becomes 2.
 */
#include "reports/annual_table_rows.h"

#include "model/picture_formatter.h"

namespace prepay {

std::string YearNumberCell(int month) {
  return Picture("     ##    ", month / 12.0);
}

}  // namespace prepay
