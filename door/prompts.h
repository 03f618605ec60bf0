#pragma once

#include "door/door_state.h"

// The two fixed prompts built on the line editor.
namespace door {

enum class MoreAnswer { Yes, No, Continuous };
// The pager's question: one more page, stop, or the rest without pausing.
MoreAnswer MorePrompt(DoorState& door);
// A pause that any key ends; the key is not kept.
void PressAnyKey(DoorState& door);

}  // namespace door
