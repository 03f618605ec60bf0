#include "reading/answer_phrases.h"

#include <gtest/gtest.h>

namespace reading {
namespace {

TEST(ReplaceAll, ScansLeftToRightWithoutOverlapOrRescanning) {
  EXPECT_EQ(ReplaceAll(" A A A ", " A ", "X"), "XAX");
  EXPECT_EQ(ReplaceAll("HAVE HAVEN", "HAVE", "WILL HAVE"), "WILL HAVE WILL HAVEN");
  EXPECT_EQ(ReplaceAll("!YOU", "YOU", "!YOU"), "!!YOU");
  EXPECT_EQ(ReplaceAll("ABC", "", "X"), "ABC");
  EXPECT_EQ(ReplaceAll("", "A", "B"), "");
}

constexpr std::string_view kWillList = " YOUR MY HER HIS THIER THIS MR MRS MS ";

TEST(MoveSubject, SubjectIsTheShortestLeadNotInTheList) {
  struct Case {
    const char* topic;
    const char* moved;
  } cases[] = {
      {" YOUR SISTER GET MARRIED ", " YOUR SISTER WILL GET MARRIED "},
      {" HER ", " HER WILL "},
      {" MR MRS SMITH WIN ", " MR MRS SMITH WILL WIN "},
      {" THE CAR GO ", " THE WILL CAR GO "},
      {"  ", "  WILL "},
      // Every occurrence of the subject leaves the rest of the topic.
      {" YOUR SISTER LIKES YOUR SISTER ", " YOUR SISTER WILL LIKES"},
      // HER MY is no run of the list: the subject ends at MY.
      {" HER MY DOG RUN ", " HER MY WILL DOG RUN "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MoveSubject(c.topic, kWillList, "WILL "), c.moved) << c.topic;
}

TEST(AnswerTemplate, RowsRunByPoolAndScore) {
  EXPECT_EQ(AnswerTemplate(1), "SOMEONE YOU KNOW WHO DOESN'T LIKE YOU");
  EXPECT_EQ(AnswerTemplate(31), "NO,*");
  EXPECT_EQ(AnswerTemplate(37), "NOT VERY M#*AT ALL");
  EXPECT_EQ(AnswerTemplate(50), "YES, YOU #*");
}

}  // namespace
}  // namespace reading
