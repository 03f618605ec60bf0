#include "reading/score_distribution.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "door/text.h"

namespace reading {

std::array<CardScore, kCardCount + 1> ReadCardScores(const CardStore& store) {
  std::array<CardScore, kCardCount + 1> scores{};
  const auto scoreOf = [](const std::string& packed) {
    return static_cast<int>(door::RoundHalfEven(door::ReadNumber(DecodeCardText(packed))));
  };
  for (int card = 1; card <= kCardCount; ++card) {
    scores[card] = {scoreOf(store.cardTexts[card][1]), scoreOf(store.cardTexts[card][2])};
  }
  return scores;
}

std::array<int, 5> SimulateReadings(const std::array<CardScore, kCardCount + 1>& scores,
                                    const ReadingPlan& plan, int readings, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<int> deck(std::clamp(plan.deckSize, 1, kCardCount));
  std::iota(deck.begin(), deck.end(), 1);
  const int cardCount = std::clamp(plan.cardCount, 0, static_cast<int>(deck.size()));
  std::array<int, 5> counts{};
  for (int reading = 0; reading < readings; ++reading) {
    int sum = 0;
    for (int i = 0; i < cardCount; ++i) {
      // Partial shuffle: position i gets a card not dealt before in this reading.
      std::uniform_int_distribution<int> pick(i, static_cast<int>(deck.size()) - 1);
      std::swap(deck[i], deck[pick(random)]);
      const CardScore& score = scores[deck[i]];
      const bool reversed = !plan.uprightOnly && (random() & 1U);
      sum += reversed ? score.reversed : score.upright;
    }
    ++counts[std::clamp(sum, -2, 2) + 2];
  }
  return counts;
}

}  // namespace reading
