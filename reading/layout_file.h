#pragma once

#include <string>
#include <string_view>

#include "door/door_state.h"
#include "door/parsed.h"
#include "reading/layout_definition.h"

namespace reading {

struct SessionState;

// A layout file's bytes as layout number layoutNumber of a deck of deckSize
// cards: the layout, or what is wrong (damaged, too few positions for the
// layout, more than the deck holds).
door::Parsed<LayoutDefinition> ReadLayoutFile(std::string_view contents, int layoutNumber,
                                              int deckSize);

// Reads a layout file into session.layout. A missing file, or one shorter than
// its count promises, is reported naming the file and ends the door (code 9).
void LoadLayout(door::DoorState& door, SessionState& session, const std::string& layoutFileName);

}  // namespace reading
