#include "door/prompts.h"

#include "door/line_input.h"
#include "door/output.h"
#include "door/text.h"

namespace door {

namespace {

// Blanks out a prompt the cursor stands after, leaving the cursor at its start.
void ErasePrompt(DoorState& door, size_t width) {
  ColorPrint(door, Colour::LightGrey, Newline::No,
             std::string(Cr) + std::string(width, ' ') + std::string(Cr));
}

}  // namespace

MoreAnswer MorePrompt(DoorState& door) {
  constexpr std::string_view kPrompt = "More: (Y)es, (N)o, or (C)ontinuous: ";
  ColorPrint(door, Colour::LightGrey, Newline::No, kPrompt);
  const std::string answer = UpperCase(LineInput(door, InputOptions::Key("Y", "YNCync")));
  ErasePrompt(door, kPrompt.size() + 1);
  if (answer == "Y") return MoreAnswer::Yes;
  if (answer == "N") return MoreAnswer::No;
  return MoreAnswer::Continuous;
}

void PressAnyKey(DoorState& door) {
  constexpr std::string_view kPrompt = "Press any key to continue: ";
  ColorPrint(door, Colour::LightGrey, Newline::No, kPrompt);
  LineInput(door, InputOptions::AnyKey());
  ErasePrompt(door, kPrompt.size());
}

}  // namespace door
