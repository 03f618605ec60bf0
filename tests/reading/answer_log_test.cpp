#include "reading/answer_log.h"

#include <gtest/gtest.h>

#include <string>

namespace reading {
namespace {

TEST(AnswerLogEntry, FourLinesOpenedByARule) {
  const std::string entry = AnswerLogEntry("JOHN DOE", "21:05:09", "12-10-1992", "Will I be rich?",
                                           "THE CARDS SAY YOU WILL BE RICH.");
  EXPECT_EQ(entry, std::string(79, '\xC4') +
                       "\r\n"
                       "U: JOHN DOE - 21:05:09/12-10-1992\r\n"
                       "Q: Will I be rich?\r\n"
                       "A: THE CARDS SAY YOU WILL BE RICH.\r\n");
}

TEST(AnswerLogEntry, KeepsTheQuestionExactlyAsTyped) {
  const std::string entry =
      AnswerLogEntry("A", "00:00:00", "01-01-2000", "  wHaT; \x84 now?? ", "NO.");
  EXPECT_NE(entry.find("\r\nQ:   wHaT; \x84 now?? \r\n"), std::string::npos);
}

}  // namespace
}  // namespace reading
