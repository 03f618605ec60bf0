#pragma once

#include <string>

#include "door/door_state.h"
#include "reading/session_state.h"

namespace reading {

// Where the deal stands; lives for one reading.
struct DealProgress {
  int currentPosition = 0;
  std::string positionLabel;
  int boxBottom = 0;
};

// Deals the whole layout: the signifier first when the layout has one, then
// every position in the layout's order.
void DealLayout(door::DoorState& door, SessionState& session);
void ShowSignifier(door::DoorState& door, SessionState& session, DealProgress& progress);
// Draws and shows the card of progress.currentPosition; adds its score.
void DealCard(door::DoorState& door, SessionState& session, DealProgress& progress);

}  // namespace reading
