#include "reading/draw_card.h"

#include <algorithm>
#include <random>

namespace reading {

namespace {

// A real number uniform in [0, 1).
double Uniform(std::mt19937_64& generator) {
  return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

void MarkUsed(std::string& usedCards, int card) {
  if (card >= 1 && card <= static_cast<int>(usedCards.size())) usedCards[card - 1] = 'X';
}

bool IsUsed(const std::string& usedCards, int card) {
  return usedCards[card - 1] == 'X';
}

}  // namespace

DrawnCard DrawCard(std::uint64_t seed, int deckSize, int signifierCard, std::string& usedCards) {
  std::mt19937_64 generator(seed);
  MarkUsed(usedCards, signifierCard);
  DrawnCard drawn;
  drawn.orientation = 1 + static_cast<int>(2 * Uniform(generator));
  deckSize = std::min(deckSize, static_cast<int>(usedCards.size()));
  bool anyFree = false;
  for (int card = 1; card <= deckSize; ++card) anyFree = anyFree || !IsUsed(usedCards, card);
  if (!anyFree) return drawn;
  do {
    drawn.card = 1 + static_cast<int>(deckSize * Uniform(generator));
  } while (IsUsed(usedCards, drawn.card));
  MarkUsed(usedCards, drawn.card);
  return drawn;
}

}  // namespace reading
