#include "reading/calendar.h"

#include <algorithm>

#include "door/text.h"

namespace reading {
namespace {

struct DateFields {
  std::int64_t month;
  std::int64_t day;
  std::int64_t year;
};

// A field read as a decimal number; an absent field reads as 0. Values are kept
// within a range where the date arithmetic cannot overflow.
std::int64_t ReadField(std::string_view text, std::size_t from, std::size_t count) {
  if (from >= text.size()) return 0;
  const double value = std::clamp(door::ReadNumber(text.substr(from, count)), -1e9, 1e9);
  return door::RoundHalfEven(value);
}

// Month from characters 1-2, day from 4-5, year from 7 to the end.
DateFields ReadDate(std::string_view dateText) {
  return {ReadField(dateText, 0, 2), ReadField(dateText, 3, 2),
          ReadField(dateText, 6, std::string_view::npos)};
}

// Right-aligned in |width| columns with its blanks turned into zeros.
std::string ZeroPadded(std::int64_t value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  std::replace(text.begin(), text.end(), ' ', '0');
  return text;
}

// Days before each month of a common year, less 28 per month gone by.
constexpr std::string_view kMonthOffsets = "000303060811131619212426";

std::int64_t MonthOffset(std::int64_t month) {
  if (month < 1 || month > 12) return 0;
  return door::RoundHalfEven(door::ReadNumber(kMonthOffsets.substr(2 * (month - 1), 2)));
}

}  // namespace

std::int32_t DayNumber(std::string_view dateText) {
  auto [m, d, y] = ReadDate(dateText);
  if (y < 1900) y += 1900;
  if (m > 2) {
    m -= 3;
  } else {
    m += 9;
    y -= 1;
  }
  const std::int64_t c = y / 100;
  y -= 100 * c;
  const std::int64_t result = y * 1461 / 4 + c * 146097 / 4 + (153 * m + 2) / 5 + d + 1721119;
  return static_cast<std::int32_t>(result);
}

std::string DateText(std::int32_t dayNumber) {
  if (dayNumber == 0) return "Not Avail ";
  std::int64_t j = static_cast<std::int64_t>(dayNumber) - 1721119;
  std::int64_t y = (4 * j - 1) / 146097;
  j = 4 * j - 1 - 146097 * y;
  std::int64_t d = j / 4;
  j = (4 * d + 3) / 1461;
  d = 4 * d + 3 - 1461 * j;
  d = (d + 4) / 4;
  std::int64_t m = (5 * d - 3) / 153;
  d = 5 * d - 3 - 153 * m;
  d = (d + 5) / 5;
  y = 100 * y + j;
  if (m < 10) {
    m += 3;
  } else {
    m -= 9;
    y += 1;
  }
  return ZeroPadded(m, 2) + "-" + ZeroPadded(d, 2) + "-" + ZeroPadded(y, 4);
}

int WeekDay(std::string_view dateText) {
  auto [m, d, y] = ReadDate(dateText);
  if (y < 100) y += 1900;
  const std::int64_t leap = (y % 4 == 0 && m > 2) ? 1 : 0;
  // INT rounds down, also for the years before 1 that a bad text can give.
  const std::int64_t priorLeaps = (y - 1) >= 0 ? (y - 1) / 4 : -((3 - (y - 1)) / 4);
  std::int64_t a = d + leap + 28 * (m - 1) + MonthOffset(m) + 365 * y + priorLeaps;
  a = (a - 7 * (a / 7)) + 6;
  if (a > 7) a -= 7;
  return static_cast<int>(a);
}

}  // namespace reading
