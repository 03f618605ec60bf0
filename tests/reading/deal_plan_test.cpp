/*
 * Checks DealPlan, which turns a layout number, a position count, today's weekday (1 to 7) and an
 * MM-DD-YYYY date into the ordered steps of a deal. Each DealStep carries the position to fill, a
 * meaning text and a label, plus a flag saying whether the label is shown in the card's row.
 * Layouts 1 to 5 each have a plan, while layouts 0 and 6 give none.
 */
#include "reading/deal_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reading {
namespace {

std::vector<int> Positions(const std::vector<DealStep>& steps) {
  std::vector<int> positions;
  for (const auto& step : steps) positions.push_back(step.position);
  return positions;
}

std::vector<std::string> Labels(const std::vector<DealStep>& steps) {
  std::vector<std::string> labels;
  for (const auto& step : steps) labels.push_back(step.label);
  return labels;
}

TEST(DealPlan, HorseShoeTakesOneMeaningPerPositionInOrder) {
  const auto steps = DealPlan(1, 7, 1, "06-01-2026");
  EXPECT_EQ(Positions(steps), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(steps[0].meaning, "This position represents the past influences in your life.  ");
  EXPECT_EQ(steps[6].meaning, "This position represents the final outcome of your answer.  ");
  for (const auto& step : steps) EXPECT_EQ(step.label, "");
}

TEST(DealPlan, TwentyOneCardSpreadGoesColumnByColumn) {
  // Steps go down each of seven columns of three positions, so 1, 8 and 15 make column 1. Each
  // group of three steps shares its column's meaning: steps 0 to 2 share the first, and steps 18
  // to 20 the last.
  const auto steps = DealPlan(2, 21, 1, "06-01-2026");
  EXPECT_EQ(Positions(steps), (std::vector<int>{1,  8, 15, 2,  9, 16, 3,  10, 17, 4, 11,
                                                18, 5, 12, 19, 6, 13, 20, 7,  14, 21}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(steps[i].meaning,
              "This column represents the present circumstances surrounding you.  ");
    EXPECT_EQ(steps[18 + i].meaning,
              "This column pertains to the long-term future of your question.  ");
  }
}

TEST(DealPlan, CelticCrossMeaningsRunFromCoversToOutcome) {
  const auto steps = DealPlan(5, 10, 1, "06-01-2026");
  ASSERT_EQ(steps.size(), 10u);
  EXPECT_EQ(steps[0].meaning,
            "This card covers you and represents your present situation or state of mind.  ");
  EXPECT_EQ(steps[9].meaning,
            "This card show what will come and is the accumulative statement of the whole spread, "
            "or the final outcome.  ");
}

// Today's weekday 7 puts Sunday first, so weekday 1 is Sunday. In each case the first label is the
// day after today, and the seventh is today itself.
TEST(DealPlan, SevenPointedStarStartsTomorrowAndEndsOnTodaysWeekday) {
  struct Case {
    int today;
    std::vector<std::string> labels;
  } cases[] = {
      {7, {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}},
      {4, {"Thursday", "Friday", "Saturday", "Sunday", "Monday", "Tuesday", "Wednesday"}},
      {1, {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}},
  };
  for (const auto& c : cases) {
    const auto steps = DealPlan(3, 7, c.today, "06-01-2026");
    EXPECT_EQ(Labels(steps), c.labels) << c.today;
    EXPECT_EQ(Positions(steps), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    for (const auto& step : steps) {
      EXPECT_TRUE(step.labelInRow);
      EXPECT_EQ(step.meaning, "");
    }
  }
}

TEST(DealPlan, CircularSpreadDealsTheCentreThenTheComingTwelveMonths) {
  // Months start after the date's own month, so June 1992 leads to July 1992 through June 1993.
  // The centre step comes first, and its label is not placed in the row.
  const auto june = DealPlan(4, 13, 1, "06-15-1992");
  EXPECT_EQ(Positions(june), (std::vector<int>{13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(Labels(june),
            (std::vector<std::string>{"Signifier", "July 1992", "August 1992", "September 1992",
                                      "October 1992", "November 1992", "December 1992",
                                      "January 1993", "February 1993", "March 1993", "April 1993",
                                      "May 1993", "June 1993"}));
  EXPECT_FALSE(june[0].labelInRow);
  EXPECT_TRUE(june[1].labelInRow);

  // A December date rolls the first label into January of the next year.
  const auto december = DealPlan(4, 13, 1, "12-10-1992");
  EXPECT_EQ(Labels(december),
            (std::vector<std::string>{"Signifier", "January 1993", "February 1993", "March 1993",
                                      "April 1993", "May 1993", "June 1993", "July 1993",
                                      "August 1993", "September 1993", "October 1993",
                                      "November 1993", "December 1993"}));
}

// Layout numbers 0 and 6 are outside the known layouts and yield an empty plan.
TEST(DealPlan, AnUnknownLayoutDealsNothing) {
  EXPECT_TRUE(DealPlan(0, 7, 1, "06-01-2026").empty());
  EXPECT_TRUE(DealPlan(6, 7, 1, "06-01-2026").empty());
}

}  // namespace
}  // namespace reading
