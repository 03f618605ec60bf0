#include "door/input.h"
#include "door/terminal.h"
#include "door/text.h"

namespace door {

namespace {

// Blanks out a prompt the cursor stands after, leaving the cursor at its start.
void ErasePrompt(DoorState& door, size_t width) {
  ColorPrint(door, 7, 0, std::string(Cr) + std::string(width, ' ') + std::string(Cr));
}

}  // namespace

int MorePrompt(DoorState& door) {
  constexpr std::string_view kPrompt = "More: (Y)es, (N)o, or (C)ontinuous: ";
  ColorPrint(door, 7, 0, kPrompt);
  const std::string answer = UpperCase(LineInput(door, 7, 1, 9876, "Y", 7, "YNCync", ""));
  ErasePrompt(door, kPrompt.size() + 1);
  if (answer == "Y") return -1;
  if (answer == "N") return 0;
  return 1;
}

void PressAnyKey(DoorState& door) {
  constexpr std::string_view kPrompt = "Press any key to continue: ";
  ColorPrint(door, 7, 0, kPrompt);
  LineInput(door, 7, -1, -1, "", 0, "", "");
  ErasePrompt(door, kPrompt.size());
}

}  // namespace door
