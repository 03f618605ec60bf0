#pragma once

#include <string>

#include "reading/session_state.h"

namespace reading {

// The caller's choices are counted as they are made, so a caller who quits or
// hangs up after choosing still counts: the layout when it is chosen, the
// signifier when it is chosen, and the caller's own question total once the
// layout and signifier are settled.
void CountLayoutChoice(SessionState& session, int layout);
void CountSignifierChoice(SessionState& session, int signifier);
void CountCallersQuestion(SessionState& session);

// One answered reading as the statistics count it.
struct ReadingRecord {
  int score = 0;                // the reading's score, clamped to -2..2
  std::string matchedPhrase{};  // the question's key phrase; empty when none occurred
  std::string topic{};          // the words after it
};

// Counts one answered reading, all of it in one step: the question and its
// score, its topic and its sentence types. Nothing here can end the run, so
// called right after the answer is logged, the reading is in both or in
// neither.
void CountReading(SessionState& session, const ReadingRecord& reading);

}  // namespace reading
