#pragma once

#include "door/door_state.h"
#include "reading/session_state.h"

namespace reading {

// The question prompt: shows the rules on a first visit or after HELP, runs the
// commands and refusals, and returns once a question has been accepted.
void AskQuestion(door::DoorState& door, SessionState& session);
// The rules and the list of commands; marks them seen.
void ShowRules(door::DoorState& door, SessionState& session);

}  // namespace reading
