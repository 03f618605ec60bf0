#pragma once

#include <string>
#include <string_view>

#include "door/door_state.h"
#include "reading/door_identity.h"

namespace reading {

// One entry of the question-and-answer log: a rule, who and when, the question as
// typed and the answer, each line ending with CR LF.
std::string AnswerLogEntry(std::string_view callerName, std::string_view timeText,
                           std::string_view dateText, std::string_view question,
                           std::string_view answer);

// Appends the entry for this answer to the log in one write, so that entries of
// two nodes never interleave. False when the log could not be written; the
// reading goes on regardless.
bool LogAnswer(door::DoorState& door, std::string_view question, std::string_view answer);

}  // namespace reading
