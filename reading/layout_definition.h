#pragma once

#include <array>
#include <string>
#include <vector>

#include "reading/card_texts.h"

namespace reading {

// The contents of one layout file.
struct LayoutDefinition {
  std::string title;
  std::string gridPrefix;
  std::string highlightPrefix;
  std::string placedPrefix;
  int positionCount = 0;
  // [0] is the signifier's line (empty: the layout has no signifier); [1..N].
  std::vector<std::string> pictureLines;
  // [1..N], each {unused, upright, reversed}; [0] unused.
  std::vector<std::array<std::string, 3>> cardPictures;
};

// Layout 5 of the menu, read from AUGURY.CL5, is the Celtic Cross: it offers
// the choice of deck and reads and scores every card upright.
inline constexpr int kCelticCross = 5;
constexpr bool IsCelticCross(int layoutNumber) {
  return layoutNumber == kCelticCross;
}

// The deck a layout deals from unless the caller chooses: the Horse Shoe
// (layout 1) deals the major arcana only, every other layout the whole deck.
constexpr int DefaultDeckSize(int layoutNumber) {
  return layoutNumber == 1 ? kMajorArcana : kCardCount;
}

}  // namespace reading
