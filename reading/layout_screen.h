#pragma once

#include "door/door_state.h"
#include "reading/layout_definition.h"

namespace reading {

struct SessionState;

// A layout whose title contains "Celtic": its layout screen shows no shaded
// picture lines. The file decides this by its title, whichever menu number
// loads it, so a sysop's own files may differ from IsCelticCross.
bool SkipsShadedPictures(const LayoutDefinition& layout);

// Prepares the layout screen for the deal.
void ShowLayoutScreen(door::DoorState& door, SessionState& session);

}  // namespace reading
