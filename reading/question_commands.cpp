#include "reading/question_commands.h"

#include "door/text.h"

namespace reading {

QuestionVerdict JudgeQuestion(std::string& question, std::string_view previousQuestion) {
  const std::string upper = door::UpperCase(question);
  const auto contains = [&upper](std::string_view word) {
    return upper.find(word) != std::string::npos;
  };
  if (contains("QUIT") || upper == "Q") return QuestionVerdict::kQuit;
  if (contains("LIST") || upper == "L") return QuestionVerdict::kList;
  if (contains("HELP") || upper == "H") return QuestionVerdict::kHelp;
  if (contains("STATS") || upper == "S") return QuestionVerdict::kStats;
  if (contains("YOU") || contains("DOES")) return QuestionVerdict::kNotFuture;
  if (question.empty()) question = previousQuestion;
  if (question == previousQuestion) return QuestionVerdict::kAlreadyAnswered;
  return QuestionVerdict::kAccept;
}

}  // namespace reading
