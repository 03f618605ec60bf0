#pragma once

#include <string_view>

#include "door/door_state.h"
#include "reading/session_state.h"

namespace reading {

// A menu answer as a number: the decimal number it begins with (0 for none),
// rounded half to even.
long MenuNumber(std::string_view answer);

// A reading of layout number (1 to 5): its file and its default deck.
void SelectLayout(SessionState& session, int number);

// The whole choice before a deal: layout (and deck), signifier, display, then
// the layout screen.
void LayoutMenu(door::DoorState& door, SessionState& session);
// Shows the layout menu until one of the five layouts is chosen; loads it.
void ChooseLayout(door::DoorState& door, SessionState& session);
// For layouts with a signifier line: asks for the card that stands for the caller.
void ChooseSignifier(door::DoorState& door, SessionState& session);
// Counts the question, asks for colour pictures when the caller takes ANSI, and
// prepares the layout screen.
void ChooseDisplay(door::DoorState& door, SessionState& session);

}  // namespace reading
