#pragma once

#include <array>
#include <cstdint>

#include "reading/card_texts.h"

// How often each clamped reading score comes up with a given deck: a check on
// the card scores, used by the score report tool and the deck's tests.
namespace reading {

struct CardScore {
  int upright = 0;
  int reversed = 0;
};

// The score each card adds upright and reversed: the number at the start of
// its decoded meaning, as the deal reads it. Index 1..78.
std::array<CardScore, kCardCount + 1> ReadCardScores(const CardStore& store);

struct ReadingPlan {
  int deckSize;      // cards drawn from the first deckSize of the store
  int cardCount;     // cards per reading, never the same card twice
  bool uprightOnly;  // every card scored upright (the Celtic Cross)
};

// Counts of the clamped scores -2..2 (index 0..4) over |readings| simulated
// readings, each card reversed with probability one half.
std::array<int, 5> SimulateReadings(const std::array<CardScore, kCardCount + 1>& scores,
                                    const ReadingPlan& plan, int readings, std::uint32_t seed);

}  // namespace reading
