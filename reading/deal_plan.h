#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reading {

// One position of a deal, in the order it is dealt.
struct DealStep {
  int position = 0;
  std::string meaning;      // position meaning put before the description
  std::string label;        // weekday, month or "Signifier"; empty for none
  bool labelInRow = false;  // the colour presentation shows the label at row 18
  bool operator==(const DealStep&) const = default;
};

// The order of a layout's positions with their meanings and labels. weekDay is
// today's (1 = Sunday .. 7 = Saturday), dateText today's "MM-DD-YYYY".
std::vector<DealStep> DealPlan(int layoutNumber, int positionCount, int weekDay,
                               std::string_view dateText);

}  // namespace reading
