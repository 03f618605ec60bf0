#pragma once

#include <array>
#include <string>
#include <vector>

#include "door/session.h"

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

// A layout whose title contains "Celtic": its layout screen shows no shaded
// picture lines. The file decides this by its title, whichever menu number
// loads it, so a sysop's own files may differ from IsCelticCross.
bool SkipsShadedPictures(const LayoutDefinition& layout);

}  // namespace reading

namespace reading {

struct SessionState;

// Reads a layout file into session.layout. A missing file, or one shorter than
// its count promises, is reported naming the file and ends the door (code 9).
void LoadLayout(door::DoorState& door, SessionState& session, const std::string& layoutFileName);
// Prepares the layout screen for the deal.
void ShowLayoutScreen(door::DoorState& door, SessionState& session);

}  // namespace reading
