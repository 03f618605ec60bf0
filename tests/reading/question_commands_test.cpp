#include "reading/question_commands.h"

#include <gtest/gtest.h>

#include <string>

namespace reading {
namespace {

TEST(JudgeQuestion, CommandsAndRefusalsInTheirOrder) {
  using V = QuestionVerdict;
  struct Case {
    std::string question;
    std::string previous;
    V verdict;
  } cases[] = {
      {"QUIT", "", V::kQuit},
      {"Will I quit my job?", "", V::kQuit},
      {"q", "", V::kQuit},
      {" q", "", V::kAccept},
      {"Is the list ready?", "", V::kList},
      {"l", "", V::kList},
      {"help", "", V::kHelp},
      {"h", "", V::kHelp},
      {"stats", "", V::kStats},
      {"s", "", V::kStats},
      // QUIT is tested before LIST, LIST before YOU.
      {"list you quit", "", V::kQuit},
      {"will you list", "", V::kList},
      {"Will you tell me the truth?", "", V::kNotFuture},
      {"Is your car red?", "", V::kNotFuture},
      {"Will the young man call?", "", V::kNotFuture},
      {"What does it mean", "", V::kNotFuture},
      // An empty line repeats the previous question, which is then refused.
      {"", "", V::kAlreadyAnswered},
      {"", "Will I be rich?", V::kAlreadyAnswered},
      {"Will I be rich?", "Will I be rich?", V::kAlreadyAnswered},
      // Only the exact text as typed counts as the same question.
      {"WILL I BE RICH?", "Will I be rich?", V::kAccept},
      {"Will I be rich?", "", V::kAccept},
  };
  for (const auto& c : cases) {
    std::string question = c.question;
    EXPECT_EQ(JudgeQuestion(question, c.previous), c.verdict) << "'" << c.question << "'";
  }
}

TEST(JudgeQuestion, AnEmptyQuestionTakesThePreviousOne) {
  std::string question;
  EXPECT_EQ(JudgeQuestion(question, "Will it rain?"), QuestionVerdict::kAlreadyAnswered);
  EXPECT_EQ(question, "Will it rain?");
}

TEST(JudgeQuestion, UpperCasesTheCodePageLettersToo) {
  // "qüit" is no command: ü becomes Ü, not U.
  std::string question = "q\x81it";
  EXPECT_EQ(JudgeQuestion(question, ""), QuestionVerdict::kAccept);
}

}  // namespace
}  // namespace reading
