#include "reading/answer_compose.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reading/question_analysis.h"
#include "reading/reading_count.h"

namespace reading {
namespace {

struct AnswerCase {
  const char* question;
  int score;
  const char* answer;
};

void ExpectAnswers(const std::vector<AnswerCase>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(ComposeAnswer(c.question, c.score), c.answer) << c.question << " / " << c.score;
  }
}

TEST(ComposeAnswer, AnswersTheExamplesLiterally) {
  ExpectAnswers({
      {"When will I get married?", 1, "NOT LONG FROM NOW, YOU WILL GET MARRIED."},
      {"Will my sister win the lottery?", -2, "NO, YOUR SISTER WILL NOT WIN THE LOTTERY."},
      {"Is my car going to break?", 2, "YES, MOST DEFINATELY, YOUR CAR IS GOING TO BREAK."},
      {"Is my car going to break?", -2, "NO, YOUR CAR IS NOT GOING TO BREAK."},
      {"Is the car ready?", 1, "YES, THE IS IS CAR READY."},
      {"How much money will I make?", -1, "NOT VERY MUCH MONEY AT ALL."},
      {"Can I win?", 2, "YES, YOU CAN WIN."},
      {"Am I in love?", -1, "NO, IT DON'T LOOK LIKE YOU ARE IN LOVE."},
      {"When will I have children?", 2, "IN A VERY SHORT TIME, YOU WILL WILL HAVE CHILDREN."},
      {"Tell me about love", 0, "IT IS UNCERTAIN IF TELL YOU ABOUT LOVE."},
      {"Will I have any luck?", 1, "YES, YOU WILL HAVE SOME LUCK."},
      {"Who will I marry?", 1, "SOMEONE YOU ALREADY KNOW."},
      {"Will her?", -2, "NO, HER WILL NOT."},
  });
}

TEST(ComposeAnswer, ScoreChoosesTheTemplateFromDarkestToBrightest) {
  ExpectAnswers({
      {"Who is it?", -2, "SOMEONE YOU KNOW WHO DOESN'T LIKE YOU."},
      {"Who is it?", 0, "WHO IT IS AT THIS TIME IS UNCERTAIN."},
      {"Who is it?", 2, "SOMEONE WHO IS CLOSE TO YOU."},
      {"What will I find?", -2, "BEWARE!!  WHAT IS FORSEEN IS DARK AND DANGEROUS."},
      {"When will I travel?", -1, "IN ABOUT A MONTH OR SO."},
      {"Where will I live?", 1, "SOMEWHERE IN THE VERY GENERAL VACINITY."},
      {"How will I manage?", 0, "IT DEPENDS GREATLY ON WHAT YOU DO."},
      {"Why did it end?", 2, "YOU SHOULD ALREADY HAVE THE ANSWER TO THAT QUESTION."},
      {"How many friends do I have?", -2, "NONE AT ALL."},
      {"How many friends do I have?", 1, "QUITE A ALOT OF FRIENDS."},
      {"How many", 2, "IT LOOKS LIKE MORE THAN ENOUGH."},
      {"Am I happy?", 1, "YOU ARE HAPPY."},
      {"Should I move?", 0, "I CAN'T TELL IF YOU SHOULD MOVE."},
      {"Should I move?", -2, "NO, YOU SHOULD MOVE."},
  });
}

// Cases whose answer depends on the order of the steps and of the pairs.
TEST(ComposeAnswer, StepOrderDecidesTheWording) {
  ExpectAnswers({
      // ME becomes YOU only after YOU became I, so it is not turned back.
      {"Tell me if you and I are friends", 0, "IT IS UNCERTAIN IF TELL YOU IF I AND I AM FRIENDS."},
      // A one-word phrase fills # with HAVE; the NO templates negate WILL too.
      {"Could it be love?", 1, "YOU COULD HAVE IT WILL BE LOVE."},
      {"Could it be love?", -2, "NO, YOU COULD NOT HAVE IT WILL NOT BE LOVE."},
      {"Can we?", 2, "YES, YOU CAN HAVE WE."},
      // WILL I already put WILL in, so BE is left alone.
      {"Will I be rich?", 1, "YES, YOU WILL BE RICH."},
      {"Is it going to be sunny?", 1, "YES, IT IS GOING TO BE SUNNY."},
      // HAVE gets a YOU when the topic has none, even behind a moved WILL, and a
      // WILL in WHEN questions, even inside a longer word.
      {"Will they have fun?", 1, "YES, THEY WILL YOU HAVE FUN."},
      {"When will I behave?", 1, "NOT LONG FROM NOW, YOU WILL BEWILL HAVE."},
      {"Will I have any luck?", -1, "I CAN'T BE CERTAIN, BUT NO, YOU WILL NOT HAVE ANY LUCK."},
      {"Will I ever marry?", 1, "YES, YOU WILL MARRY."},
      {"Is there hope?", 1, "YES, THERE IS HOPE."},
      {"Is there hope?", -2, "NO, THERE IS NOT HOPE."},
      {"Is the money there?", 1, "YES, THE IS IS MONEY THERE IS."},
      // THE as the last word: no word follows it, so no IS is added.
      {"Is it the?", 1, "YES, IT IS THE."},
      // The blank that ends the phrase after THE is looked for from the second
      // character after " THE " on, so a doubled blank there takes in the next word.
      {"Is it the  car?", 1, "YES, IT IS THE  CAR IS."},
      {"Is Mr Mrs Smith home?", 1, "YES, MR MRS SMITH IS HOME."},
      {"Will this house sell?", 1, "YES, THIS HOUSE WILL SELL."},
      {"Is this house sold?", 1, "YES, THIS IS HOUSE SOLD."},
      {"Were you there?", 1, "YES, WAS I THERE."},
      {"What about my ex?", 0, "IT IS DIFFICULT TO SAY AT THIS TIME."},
      {"Will I?", 2, "YES, MOST DEFINATELY, YOU WILL."},
      {"Who?", 0, "WHO IT IS AT THIS TIME IS UNCERTAIN."},
      {"", 1, "YES,."},
  });
}

TEST(ComposeAnswer, TheReadingCountsTypeAndTopicInTheHeader) {
  SessionState session;
  session.currentPlayer = 12;
  const auto count = [&](const std::string& question) {
    const QuestionAnalysis a = AnalyseQuestion(NormaliseQuestion(question));
    CountReading(session, {.matchedPhrase = a.matchedPhrase, .topic = a.topic});
  };
  count("Will I be rich?");
  const StatsHeader& header = session.statsHeader;
  EXPECT_EQ(header.sentenceTotal(9), 1);
  EXPECT_EQ(header.recentTopic(1).Text(), "BE RICH" + std::string(29, ' '));
  EXPECT_EQ(header.recentTopic(1).Asker(), 12);
  count("Tell me about love");
  EXPECT_EQ(header.sentenceTotal(14), 1);
  // The topic is recorded before it is rephrased.
  EXPECT_EQ(header.recentTopic(1).Text().substr(0, 19), "TELL ME ABOUT LOVE ");
  EXPECT_EQ(header.recentTopic(2).Text().substr(0, 7), "BE RICH");
}

TEST(ComposeAnswer, LongTopicIsCutInTheRingButAnsweredWhole) {
  SessionState session;
  const std::string words = "GET A VERY LONG AND WINDING ROAD TO THE SEA AND BACK";
  EXPECT_EQ(ComposeAnswer("When will I " + words, 1), "NOT LONG FROM NOW, YOU WILL " + words + ".");
  CountReading(session,
               {.topic = AnalyseQuestion(NormaliseQuestion("When will I " + words)).topic});
  EXPECT_EQ(session.statsHeader.recentTopic(1).Text(), words.substr(0, 36));
}

TEST(ComposeAnswer, ScoresOutsideTheRangeAreClamped) {
  EXPECT_EQ(ComposeAnswer("Will I win?", 7), "YES, MOST DEFINATELY, YOU WILL WIN.");
  EXPECT_EQ(ComposeAnswer("Will I win?", -9), "NO, YOU WILL NOT WIN.");
}

TEST(ComposeAnswer, AnyBytesOfAnyLengthGiveASentence) {
  std::mt19937 random(1992);
  const std::string_view pieces[] = {" ", "WILL ", "I ", "IS ", "THE ", "ME ", "HOW M", "HAVE",
                                     "#", "*",     "!",  "CAN", "ANY",  "NO,", "YES"};
  for (int round = 0; round < 2000; ++round) {
    std::string question;
    const int length = static_cast<int>(random() % 300);
    for (int i = 0; i < length; ++i) {
      if (random() % 2) {
        question += static_cast<char>(random() % 256);
      } else {
        question += pieces[random() % std::size(pieces)];
      }
    }
    const std::string answer = ComposeAnswer(question, static_cast<int>(random() % 5) - 2);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer.back(), '.');
  }
}

}  // namespace
}  // namespace reading
