#include "reading/deal_plan.h"

#include <array>

#include "door/text.h"

namespace reading {

namespace {

// Items 1-7 serve the Horse Shoe, 8-14 the columns of the 21 Card Spread, 15-24
// the Celtic Cross. Each ends with two blanks before the card's description.
constexpr std::array<std::string_view, 24> kPositionMeanings = {
    "This position represents the past influences in your life.  ",
    "This position represents present circumstances in your life at this time.  ",
    "This position signifies the general future prospects of your question.  ",
    "This position suggests the best course of action to take.  ",
    "This position represents the attitudes of those around you.  ",
    "This position signifies any possible obstacles in this situation.  ",
    "This position represents the final outcome of your answer.  ",
    "This column represents the present circumstances surrounding you.  ",
    "This column represents your current domestic situation.  ",
    "This column signifies all of your hopes and ambitions.  ",
    "This column represents your expectations in this matter.  ",
    "This column pertains to any unexpected events to come.  ",
    "This column represents the immediate future of your question.  ",
    "This column pertains to the long-term future of your question.  ",
    "This card covers you and represents your present situation or state of mind.  ",
    "This card crosses you and refers to the events or influences in the very near future.  ",
    "This card crowns you and shows the best course of action to take and the results of "
    "ignoring it.  ",
    "This card is beneath you and represents an event or matter in the past that is relevant "
    "to your present situation.  ",
    "This card is behind you and represents a more recent relevant event in your life.  ",
    "This card is before you and shows the likely state of your affairs in about six months' "
    "time.  ",
    "This card is yourself and shows the influences or events in your main sphere of life or "
    "work.  ",
    "This card is your house and shows the influences or events in your home and social life.  ",
    "This card is your hopes and fears and reflects your feelings and influences the likely "
    "outcome of events.  ",
    "This card show what will come and is the accumulative statement of the whole spread, or "
    "the final outcome.  ",
};

constexpr std::string_view kWeekDays =
    "Sunday   Monday   Tuesday  WednesdayThursday Friday   Saturday ";
constexpr std::string_view kMonths =
    "January  February March    April    May      June     July     August   "
    "SeptemberOctober  November December ";

std::string PositionMeaning(int item) {
  if (item < 1 || item > static_cast<int>(kPositionMeanings.size())) return {};
  return std::string(kPositionMeanings[item - 1]);
}

// Slot n (1-based) of a table of nine-character names, without its blanks.
std::string Slot(std::string_view table, int n) {
  return door::TrimEnd(table.substr(static_cast<size_t>(n - 1) * 9, 9));
}

// One meaning per position, taken in order from the first item.
std::vector<DealStep> MeaningPerPosition(int positionCount, int firstItem) {
  std::vector<DealStep> steps;
  for (int position = 1; position <= positionCount; ++position) {
    steps.push_back({position, PositionMeaning(firstItem + position - 1), "", false});
  }
  return steps;
}

// Seven columns of three, dealt column by column; each column has its meaning.
std::vector<DealStep> ColumnsOfThree() {
  std::vector<DealStep> steps;
  for (int column = 1; column <= 7; ++column) {
    for (int position = column; position <= 21; position += 7) {
      steps.push_back({position, PositionMeaning(7 + column), "", false});
    }
  }
  return steps;
}

// Position 1 is tomorrow; the days run on through today's weekday of next week.
std::vector<DealStep> DaysAhead(int positionCount, int today) {
  std::vector<DealStep> steps;
  for (int position = 1; position <= positionCount; ++position) {
    int d = position + today;
    if (d > 7) {
      d -= 7;
      today -= 7;
    }
    steps.push_back({position, "", d >= 1 && d <= 7 ? Slot(kWeekDays, d) : "", true});
  }
  return steps;
}

// The centre first, then the coming twelve months from next month on.
std::vector<DealStep> MonthsAhead(std::string_view dateText) {
  std::vector<DealStep> steps{{13, "", "Signifier", false}};
  int month = static_cast<int>(door::ReadNumber(dateText));
  long year = dateText.size() >= 4
                  ? door::RoundHalfEven(door::ReadNumber(dateText.substr(dateText.size() - 4)))
                  : 0;
  for (int position = 1; position <= 12; ++position) {
    int m = position + month;
    if (m > 12) {
      m -= 12;
      month -= 12;
      ++year;
    }
    const std::string name = m >= 1 && m <= 12 ? Slot(kMonths, m) : "";
    steps.push_back({position, "", name + door::NumberText(year), true});
  }
  return steps;
}

}  // namespace

std::vector<DealStep> DealPlan(int layoutNumber, int positionCount, int weekDay,
                               std::string_view dateText) {
  switch (layoutNumber) {
    case 1:
      return MeaningPerPosition(positionCount, 1);
    case 2:
      return ColumnsOfThree();
    case 3:
      return DaysAhead(positionCount, weekDay);
    case 4:
      return MonthsAhead(dateText);
    case 5:
      return MeaningPerPosition(positionCount, 15);
    default:
      return {};
  }
}

}  // namespace reading
