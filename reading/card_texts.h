#pragma once

#include <array>
#include <string>
#include <string_view>

#include "door/door_state.h"
#include "door/parsed.h"

namespace reading {

inline constexpr int kCardCount = 78;
inline constexpr int kMajorArcana = 22;

// The card names and texts, kept packed as they are stored; decoded on each use.
struct CardStore {
  std::array<std::string, kCardCount + 1> cardNames;                 // [1..78]
  std::array<std::array<std::string, 3>, kCardCount + 1> cardTexts;  // [1..78][0..2]
};

}  // namespace reading

namespace reading {

// Decodes one packed text: six-bit codes through the symbol table, trailing
// blanks removed.
std::string DecodeCardText(std::string_view packed);
// Splits the bytes of a card text file into the store's 78 x 4 packed records,
// or names what is damaged (an early end, an odd, negative or too long record
// length); bytes after the last record are not looked at.
door::Parsed<CardStore> ParseCardFile(std::string_view bytes);
// Reads AUGURY.OVL into the store. A missing or damaged file is reported through
// the error log, naming the file, and ends the door with exit code 9.
void LoadCardTexts(door::DoorState& door, CardStore& store);

}  // namespace reading
