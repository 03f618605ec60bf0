#pragma once

#include <string>

#include "reading/session_state.h"

namespace reading {

// One reading as the statistics count it.
struct ReadingRecord {
  int layout = 0;               // 1..5
  int signifier = 0;            // 1..12 in menu order; 0 when the layout takes none
  int score = 0;                // the reading's score, clamped to -2..2
  std::string matchedPhrase{};  // the question's key phrase; empty when none occurred
  std::string topic{};          // the words after it
};

// Counts one reading, all of it in one step: its layout and signifier, the
// question and its score, its topic and sentence types in the header, and the
// caller's own question total. Nothing here can end the run, so a reading is
// either counted whole or not at all.
void CountReading(SessionState& session, const ReadingRecord& reading);

}  // namespace reading
