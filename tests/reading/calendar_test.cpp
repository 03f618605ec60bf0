/*
 * Checks three calendar helpers against fixed dates and against each other. DayNumber turns
 * MM-DD-YYYY text into a Julian day number, DateText turns a number back into that text, and
 * WeekDay gives a value from 1 to 7 for a text. A loop over two centuries requires all three to
 * agree, and malformed text must still give a number these functions accept.
 */
#include "reading/calendar.h"

#include <gtest/gtest.h>

namespace reading {
namespace {

TEST(Calendar, DayNumbersOfKnownDates) {
  struct Case {
    const char* date;
    std::int32_t day;
  } cases[] = {
      {"12-10-1992", 2448967}, {"01-01-2000", 2451545}, {"02-29-2000", 2451604},
      {"03-01-2000", 2451605}, {"12-31-1999", 2451544}, {"03-01-1900", 2415080},
      {"01-01-2100", 2488070},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DayNumber(c.date), c.day) << c.date;
    EXPECT_EQ(DateText(c.day), c.date) << c.day;
  }
}

TEST(Calendar, TwoAndThreeDigitYearsAreMovedBy1900) {
  EXPECT_EQ(DayNumber("12-10-92"), DayNumber("12-10-1992"));
  EXPECT_EQ(DayNumber("01-01-999"), DayNumber("01-01-2899"));
  EXPECT_EQ(DayNumber("01-01-00"), DayNumber("01-01-1900"));
}

// Day 0 means no date; its text keeps the ten-character width of an MM-DD-YYYY date.
TEST(Calendar, NoDateHasItsOwnText) {
  EXPECT_EQ(DateText(0), "Not Avail ");
  EXPECT_EQ(DateText(0).size(), 10u);
}

// 01-01-2000 is weekday 7 and 03-01-2000 is weekday 4; two-digit years give the same weekday as
// their 19xx form.
TEST(Calendar, WeekDaysOfKnownDates) {
  struct Case {
    const char* date;
    int weekDay;
  } cases[] = {
      {"01-01-2000", 7}, {"03-01-2000", 4}, {"12-10-1992", 5}, {"12-10-92", 5},
      {"02-29-2000", 3}, {"01-01-1999", 6}, {"01-01-99", 6},   {"12-12-2026", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(WeekDay(c.date), c.weekDay) << c.date;
}

// Unlike DayNumber, WeekDay does not add 1900 to a three-digit year, so the two functions disagree
// on a year such as 999.
TEST(Calendar, WeekDayTakesAThreeDigitYearAsItStands) {
  // Year 999 counted with a leap day every fourth year from year 1; 2899 would be a Wednesday.
  EXPECT_EQ(WeekDay("01-01-999"), 2);
  EXPECT_EQ(WeekDay("01-01-2899"), 4);
}

TEST(Calendar, DayNumberDateTextAndWeekDayAgreeFrom1900To2100) {
  // Covers every day from 03-01-1900 to 02-28-2100, where every fourth year is a leap year. For
  // 01-01-2000, day 2451545: (2451545 + 1) % 7 = 6, plus 1 gives 7, matching the fixed case above.
  for (std::int32_t day = DayNumber("03-01-1900"); day <= DayNumber("02-28-2100"); ++day) {
    const std::string text = DateText(day);
    ASSERT_EQ(DayNumber(text), day) << text;
    // Julian day numbers count weekdays from Monday = 0.
    ASSERT_EQ(WeekDay(text), (day + 1) % 7 + 1) << text;
  }
}

TEST(Calendar, MalformedTextsGiveNumbersNotFaults) {
  for (const char* text : {"", "1", "12-", "xx-yy-zzzz", "99-99-99999999999", "-5--5--5"}) {
    const std::int32_t day = DayNumber(text);
    const int weekDay = WeekDay(text);
    EXPECT_FALSE(DateText(day).empty()) << text;
    EXPECT_LE(weekDay, 7) << text;
  }
}

}  // namespace
}  // namespace reading
