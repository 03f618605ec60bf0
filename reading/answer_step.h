#pragma once

#include "door/door_state.h"
#include "reading/session_state.h"

namespace reading {

// The reading's score clamped to -2..2.
int ClampScore(int readingScore);
// After the deal: shows the answer, logs and counts the reading, and asks for
// the next question; Q ends the session.
void AnswerStep(door::DoorState& door, SessionState& session);

}  // namespace reading
