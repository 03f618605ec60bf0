#include "reading/draw_card.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace reading {
namespace {

TEST(DrawCard, NeverRepeatsACardAndNeverDealsTheSignifier) {
  for (std::uint64_t reading = 0; reading < 200; ++reading) {
    std::string used(78, ' ');
    std::set<int> seen;
    for (int position = 0; position < 21; ++position) {
      const DrawnCard drawn = DrawCard(reading * 100 + position, 78, 36, used);
      ASSERT_GE(drawn.card, 1);
      ASSERT_LE(drawn.card, 78);
      EXPECT_NE(drawn.card, 36);
      EXPECT_TRUE(seen.insert(drawn.card).second) << "card " << drawn.card << " dealt twice";
      EXPECT_EQ(used[drawn.card - 1], 'X');
    }
    EXPECT_EQ(used[35], 'X');
  }
}

TEST(DrawCard, AMajorArcanaDeckDrawsOnlyCardsOneToTwentyTwo) {
  std::string used(78, ' ');
  for (int i = 0; i < 22; ++i) {
    const DrawnCard drawn = DrawCard(1000 + i, 22, 77, used);
    EXPECT_GE(drawn.card, 1);
    EXPECT_LE(drawn.card, 22);
  }
  EXPECT_EQ(used.substr(0, 22), std::string(22, 'X'));
  // The deck is spent: no card is left to draw, and the draw does not hang.
  EXPECT_EQ(DrawCard(5, 22, 77, used).card, 0);
}

TEST(DrawCard, DifferentSeedsGiveDifferentDealsAndBothOrientationsOccur) {
  std::set<std::string> deals;
  int reversed = 0;
  for (std::uint64_t seed = 0; seed < 100; ++seed) {
    std::string used(78, ' ');
    std::string deal;
    for (int i = 0; i < 3; ++i) {
      const DrawnCard drawn = DrawCard(seed * 7919 + i, 78, 0, used);
      deal += std::to_string(drawn.card) + ",";
      reversed += drawn.orientation == 2;
    }
    deals.insert(deal);
  }
  EXPECT_GT(deals.size(), 95u);
  EXPECT_GT(reversed, 100);
  EXPECT_LT(reversed, 200);
}

TEST(DrawCard, TheSameSeedGivesTheSameCard) {
  std::string a(78, ' ');
  std::string b(78, ' ');
  EXPECT_EQ(DrawCard(42, 78, 0, a), DrawCard(42, 78, 0, b));
}

}  // namespace
}  // namespace reading
