#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "door/parsed.h"

// The readable source of the card texts, from which the packing tool writes
// AUGURY.OVL. Lines starting with '#' are comments and blank lines are skipped;
// every card is four lines in this order:
//   name: <text>
//   shows: <description>
//   upright: <score> <meaning>
//   reversed: <score> <meaning>
// where <score> is a whole number from -2 to 2 (written -1, 0, +1 or 1, ...).
namespace reading {

struct CardSource {
  std::string name;
  std::string shows;
  int uprightScore = 0;
  std::string upright;
  int reversedScore = 0;
  std::string reversed;
};

// The cards of a source text, or the first fault found, naming its line.
door::Parsed<std::vector<CardSource>> ParseCardSource(std::string_view text);

// A meaning record as stored: the score in two characters (" 1", "-2" ...)
// directly followed by the text.
std::string MeaningRecord(int score, std::string_view text);

// The bytes of a card text file for these cards: four length-prefixed packed
// records per card (name, description, upright and reversed meaning).
std::string PackCardFile(const std::vector<CardSource>& cards);

}  // namespace reading
