// Packs the readable card texts into the card text file the door reads:
//   pack_cards [source [output]]   (default data/cards/cards.txt data/AUGURY.OVL)
// Refuses a source with characters outside the card alphabet, naming the line.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "reading/card_source.h"
#include "reading/card_texts.h"

namespace {

bool ReadWholeFile(const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  contents = buffer.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3) {
    std::cerr << "usage: pack_cards [source [output]]\n";
    return 2;
  }
  const std::string source = argc > 1 ? argv[1] : "data/cards/cards.txt";
  const std::string output = argc > 2 ? argv[2] : "data/AUGURY.OVL";
  std::string text;
  if (!ReadWholeFile(source, text)) {
    std::cerr << "pack_cards: cannot read " << source << "\n";
    return 1;
  }
  const auto result = reading::ParseCardSource(text);
  if (!result.ok()) {
    std::cerr << "pack_cards: " << source << ", " << result.fault << "\n";
    return 1;
  }
  if (result.value.size() != reading::kCardCount) {
    std::cerr << "pack_cards: " << source << " holds " << result.value.size()
              << " cards; the deck needs " << reading::kCardCount << "\n";
    return 1;
  }
  const std::string packed = reading::PackCardFile(result.value);
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(packed.data(), static_cast<std::streamsize>(packed.size()));
  out.close();
  if (!out) {
    std::cerr << "pack_cards: cannot write " << output << "\n";
    return 1;
  }
  std::cout << "pack_cards: " << result.value.size() << " cards, " << packed.size()
            << " bytes written to " << output << "\n";
  return 0;
}
