#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Dates as the statistics file stores them (day numbers) and weekdays.
namespace reading {

// The Julian day number of a "MM-DD-YYYY" text (a two-digit year is taken as 19xx).
std::int32_t DayNumber(std::string_view dateText);
// "MM-DD-YYYY" for a day number; "Not Avail " for 0.
std::string DateText(std::int32_t dayNumber);
// 1 = Sunday .. 7 = Saturday.
int WeekDay(std::string_view dateText);

}  // namespace reading
