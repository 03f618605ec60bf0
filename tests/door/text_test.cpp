#include "door/text.h"

#include <gtest/gtest.h>

namespace door {
namespace {

TEST(TrimBoth, RemovesBlanksAtBothEndsOnly) {
  EXPECT_EQ(TrimBoth("  45 "), "45");
  EXPECT_EQ(TrimBoth(" a b "), "a b");
  EXPECT_EQ(TrimBoth("   "), "");
  EXPECT_EQ(TrimBoth("\tx"), "\tx");
}

TEST(ReadNumber, ReadsDecimalPrefixLikeTheBoardsDo) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},        {"   42", 42}, {"2.5", 2.5},       {"-3x", -3},  {"x3", 0},
      {"1799", 1799}, {"+7", 7},     {" 38400 ", 38400}, {"-", 0},     {".5", 0.5},
      {"1e3", 1000},  {"1e", 1},     {"12-10-1992", 12}, {"1e999", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << c.text;
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(150.4), 150);
}

TEST(UpperCase, FoldsAsciiAndTheSevenCodePageLetters) {
  EXPECT_EQ(UpperCase("john smith"), "JOHN SMITH");
  EXPECT_EQ(UpperCase("\x84\x94\x81\x82\xa4\x86\x87"), "\x8e\x99\x9a\x90\xa5\x8f\x80");
  EXPECT_EQ(UpperCase("\xe1{}"), "\xe1{}");
}

TEST(NumberText, LeadingBlankForZeroAndAbove) {
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(45), " 45");
  EXPECT_EQ(NumberText(-2), "-2");
}

TEST(SplitTextLines, AcceptsEveryLineEndingAndStopsAtCtrlZ) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(SplitTextLines("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(SplitTextLines("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(SplitTextLines("a\rb"), (Lines{"a", "b"}));
  EXPECT_EQ(SplitTextLines("a\r\n\r\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(SplitTextLines("a\r\n\x1a"
                           "b\r\n"),
            (Lines{"a"}));
  EXPECT_EQ(SplitTextLines(""), (Lines{}));
}

}  // namespace
}  // namespace door
