// Prints how often each clamped reading score (-2..2) comes up over 10,000
// simulated readings of the seven-card layouts and the Celtic Cross, with the
// card scores of a card text file:   score_report [data/AUGURY.OVL]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "reading/card_texts.h"
#include "reading/score_distribution.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "data/AUGURY.OVL";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "score_report: cannot read " << path << "\n";
    return 1;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const auto parsed = reading::ParseCardFile(bytes.str());
  if (!parsed.ok()) {
    std::cerr << "score_report: " << path << " is damaged: " << parsed.fault << "\n";
    return 1;
  }
  const auto scores = reading::ReadCardScores(parsed.value);

  struct Layout {
    const char* name;
    reading::ReadingPlan plan;
  };
  constexpr Layout kLayouts[] = {
      {"Horse Shoe (7 of 22)", {22, 7, false}},
      {"7 Pointed Star (7 of 78)", {78, 7, false}},
      {"Celtic Cross (10 of 78, upright)", {78, 10, true}},
      {"Celtic Cross (10 of 22, upright)", {22, 10, true}},
  };
  constexpr int kReadings = 10000;
  std::printf("Clamped reading scores over %d readings each, cards of %s\n", kReadings,
              path.c_str());
  std::printf("%-34s %7s %7s %7s %7s %7s\n", "Layout", "-2", "-1", "0", "+1", "+2");
  for (const Layout& layout : kLayouts) {
    const auto counts = reading::SimulateReadings(scores, layout.plan, kReadings, 1992);
    std::printf("%-34s", layout.name);
    for (const int count : counts) std::printf(" %6.1f%%", 100.0 * count / kReadings);
    std::printf("\n");
  }
  return 0;
}
