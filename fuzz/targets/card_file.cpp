// The card text file: a damaged file is reported with an empty store; a file
// that reads decodes to the card alphabet only, and packing a decoded text and
// decoding it again gives back the same text.
#include <algorithm>
#include <string>

#include "fuzz_check.h"
#include "reading/card_symbols.h"
#include "reading/card_texts.h"

namespace {

void CheckText(const std::string& packed) {
  const std::string text = reading::DecodeCardText(packed);
  FUZZ_CHECK(std::all_of(text.begin(), text.end(),
                         [](char c) { return reading::CardSymbolCode(c) >= 0; }));
  FUZZ_CHECK(text.empty() || text.back() != ' ');
  FUZZ_CHECK(reading::DecodeCardText(reading::PackCardText(text)) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = reading::ParseCardFile(fuzz::Bytes(data, size));
  const reading::CardStore& store = parsed.value;
  if (!parsed.ok()) {
    FUZZ_CHECK(store.cardNames[1].empty());
    return 0;
  }
  for (int card = 1; card <= reading::kCardCount; ++card) {
    CheckText(store.cardNames[card]);
    for (const std::string& packed : store.cardTexts[card]) CheckText(packed);
  }
  return 0;
}
