#pragma once

#include <string>
#include <string_view>

#include "door/session.h"

// Caller input: one key poll, the line editor and the two fixed prompts.
namespace door {

// One poll of the local keyboard and the line; never waits. "" when no key.
std::string GetKey(DoorState& door);
// The line editor. maxLength > 0 with mode 0: a line ended by Enter; 1 with
// mode 9876: one key, Enter ends, no line end echoed; 0: a word-wrapped line
// to column 76 whose last word carries into the next call; -1 with mode -1: a
// pause that any key ends. Text after ";" is kept as stacked answers for the
// next prompts; a prompt with allowedChars takes the next stacked answer only
// when all of it is allowed, and otherwise drops them all and asks the caller.
// F8 on the local keyboard ends the door with DoorExit(0).
std::string LineInput(DoorState& door, int promptColour, int maxLength, int mode,
                      std::string_view defaultText, int inputColour, std::string_view allowedChars,
                      std::string_view promptText);
// -1 yes, 0 no, 1 continuous.
int MorePrompt(DoorState& door);
void PressAnyKey(DoorState& door);
// 1-based position of the last occurrence of pattern in text, 0 when none.
int LastInstr(std::string_view text, std::string_view pattern);

}  // namespace door
