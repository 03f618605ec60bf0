// The card source text the packing tool reads: the cards it accepts have
// scores from -2 to 2, and once packed into a card file (repeated up to the
// full deck) they read back and decode to exactly the names and texts written.
#include "reading/card_source.h"

#include <string>

#include "fuzz_check.h"
#include "reading/card_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto source = reading::ParseCardSource(fuzz::Bytes(data, size));
  if (!source.ok() || source.value.empty()) return 0;
  std::vector<reading::CardSource>& cards = source.value;
  for (const reading::CardSource& card : cards) {
    FUZZ_CHECK(card.uprightScore >= -2 && card.uprightScore <= 2);
    FUZZ_CHECK(card.reversedScore >= -2 && card.reversedScore <= 2);
  }
  while (cards.size() < reading::kCardCount) cards.push_back(cards.back());
  const auto parsed = reading::ParseCardFile(reading::PackCardFile(cards));
  FUZZ_CHECK(parsed.ok());
  const reading::CardStore& store = parsed.value;
  for (int i = 1; i <= reading::kCardCount; ++i) {
    const reading::CardSource& card = cards[i - 1];
    FUZZ_CHECK(reading::DecodeCardText(store.cardNames[i]) == card.name);
    FUZZ_CHECK(reading::DecodeCardText(store.cardTexts[i][0]) == card.shows);
    FUZZ_CHECK(reading::DecodeCardText(store.cardTexts[i][1]) ==
               reading::MeaningRecord(card.uprightScore, card.upright));
    FUZZ_CHECK(reading::DecodeCardText(store.cardTexts[i][2]) ==
               reading::MeaningRecord(card.reversedScore, card.reversed));
  }
  return 0;
}
