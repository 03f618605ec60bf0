#pragma once

#include <cstdint>
#include <string>

namespace reading {

// One card off the deck: its number 1..78 (0 when no card was left) and
// orientation (1 upright, 2 reversed).
struct DrawnCard {
  int card = 0;
  int orientation = 1;
  bool operator==(const DrawnCard&) const = default;
};

// Draws the orientation, then a card among the first deckSize cards that is not
// marked in usedCards, from a generator seeded with seed; marks the signifier and
// the drawn card used.
DrawnCard DrawCard(std::uint64_t seed, int deckSize, int signifierCard, std::string& usedCards);

}  // namespace reading
