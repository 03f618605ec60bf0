#pragma once

#include <string>
#include <string_view>

namespace reading {

// What the question prompt makes of an answer.
enum class QuestionVerdict {
  kQuit,             // QUIT, Q
  kList,             // LIST, L
  kHelp,             // HELP, H
  kStats,            // STATS, S
  kNotFuture,        // mentions YOU or DOES
  kAlreadyAnswered,  // empty, or the last question again
  kAccept,
};

// Tests an answer at the question prompt in the fixed order: commands first,
// then the refusals. An empty question becomes the previous one, which is then
// refused as already answered.
QuestionVerdict JudgeQuestion(std::string& question, std::string_view previousQuestion);

}  // namespace reading
