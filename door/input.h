#pragma once

#include <string>
#include <string_view>

#include "door/session.h"

// Caller input: one key poll, the line editor and the two fixed prompts.
namespace door {

// One poll of the local keyboard and the line; never waits. "" when no key.
std::string GetKey(DoorState& door);
std::string LineInput(DoorState& door, int promptColour, int maxLength, int mode,
                      std::string_view defaultText, int inputColour, std::string_view allowedChars,
                      std::string_view promptText);
// -1 yes, 0 no, 1 continuous.
int MorePrompt(DoorState& door);
void PressAnyKey(DoorState& door);
// 1-based position of the last occurrence of pattern in text, 0 when none.
int LastInstr(std::string_view text, std::string_view pattern);

}  // namespace door
