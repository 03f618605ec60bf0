#pragma once

#include "door/door_state.h"
#include "reading/session_state.h"

namespace reading {

// The reading's score clamped to -2..2.
int ClampScore(int readingScore);
// Counts the reading's score and the question in the statistics header.
void CountReading(StatsHeader& statsHeader, int clampedScore);
// After the deal: counts the reading, shows and logs the answer, and asks for the
// next question; Q ends the session.
void AnswerStep(door::DoorState& door, SessionState& session);

}  // namespace reading
