#include "reading/wrap_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reading {
namespace {

TEST(WrapLine, CutsAtTheLastBlankWithinWidthPlusOne) {
  std::string text = "aaaa bbbb cccc ddddd eeeeeeeee";  // 30 characters, blank at 21
  ASSERT_EQ(text.size(), 30u);
  EXPECT_EQ(WrapLine(text, 25), "aaaa bbbb cccc ddddd     ");
  EXPECT_EQ(text, "eeeeeeeee");
  EXPECT_EQ(WrapLine(text, 25), "eeeeeeeee                ");
  EXPECT_EQ(text, "");
}

TEST(WrapLine, TableOfCases) {
  struct Case {
    std::string text;
    int width;
    std::string line;
    std::string rest;
  } cases[] = {
      // A blank right after the width still counts: the line is full.
      {"abcde fgh", 5, "abcde", "fgh"},
      {"  padded  ", 10, "padded    ", ""},
      {"", 4, "    ", ""},
      // The last line is never justified.
      {"aa bb", -10, "aa bb     ", ""},
      // Blanks go into the gaps from left to right, step = width \ (extra + 1).
      {"aa bb cc dd ee", -10, "aa  bb  cc", "dd ee"},
      // No blank at or after j x step: the step becomes 1 for good.
      {"a bbbbbb cccccccccc", -10, "a   bbbbbb", "cccccccccc"},
      // Trailing blanks before the cut go, leading blanks of the rest go next time.
      {"abc   defgh", 5, "abc  ", "defgh"},
      // A word longer than the width is broken at the width.
      {"abcdefghijklmnop qr", 5, "abcde", "fghijklmnop qr"},
      {"abcdefghijklmnop qr", -5, "abcde", "fghijklmnop qr"},
  };
  for (auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(WrapLine(text, c.width), c.line) << c.text << " / " << c.width;
    EXPECT_EQ(text, c.rest) << c.text << " / " << c.width;
  }
}

TEST(WrapLine, JustifiedLinesReachBothMarginsAndKeepTheWords) {
  const std::string original =
      "The Magician stands for skill, diplomacy, address, subtlety; sickness, pain, loss, "
      "disaster, snares of enemies; self-confidence, will; the querent, if male. It is a card "
      "of the mind and of the word, and of the power to begin what one means to finish.";
  std::string text = original;
  std::vector<std::string> lines;
  while (!text.empty()) lines.push_back(WrapLine(text, -78));
  ASSERT_GE(lines.size(), 3u);
  std::string words;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    ASSERT_EQ(line.size(), 78u);
    EXPECT_NE(line.front(), ' ');
    if (i + 1 < lines.size()) {
      EXPECT_NE(line.back(), ' ') << line;
    } else {
      EXPECT_EQ(line.back(), ' ');
      EXPECT_EQ(line.find("  "), line.find_last_not_of(' ') + 1) << "last line left-aligned";
    }
    for (char c : line) {
      if (c != ' ' || (!words.empty() && words.back() != ' ')) words.push_back(c);
    }
    if (!words.empty() && words.back() != ' ') words.push_back(' ');
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  EXPECT_EQ(words, original);
}

TEST(WrapLine, AZeroWidthTakesTheWholeTextAndReturnsNothing) {
  for (const char* start : {"some words here", "one", "   ", ""}) {
    std::string text = start;
    EXPECT_EQ(WrapLine(text, 0), "");
    EXPECT_EQ(text, "") << "a loop until the text is used up must end";
  }
}

}  // namespace
}  // namespace reading
