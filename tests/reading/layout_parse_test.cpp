#include "reading/layout_parse.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace reading {
namespace {

// A layout file of n positions; the signifier line and the last reversed picture
// are given, so that empty lines at the end still count as lines.
std::string LayoutFile(int n, const std::string& signifierLine, const std::string& count) {
  std::string file = "Test Layout\r\nGRID\r\nHIGH\r\nPLACED\r\n" + count + "\r\n";
  file += signifierLine + "\r\n";
  for (int i = 1; i <= n; ++i) file += "line " + std::to_string(i) + "\r\n";
  for (int i = 1; i <= n; ++i) {
    file += "up " + std::to_string(i) + "\r\n";
    file += (i == n ? std::string() : "down " + std::to_string(i)) + "\r\n";
  }
  return file;
}

TEST(ParseLayout, ReadsEveryFieldInFileOrder) {
  const auto parsed = ParseLayout(LayoutFile(3, "sig", " 3"));
  ASSERT_EQ(parsed.fault, "");
  const LayoutDefinition& layout = parsed.value;
  EXPECT_EQ(layout.title, "Test Layout");
  EXPECT_EQ(layout.gridPrefix, "GRID");
  EXPECT_EQ(layout.highlightPrefix, "HIGH");
  EXPECT_EQ(layout.placedPrefix, "PLACED");
  EXPECT_EQ(layout.positionCount, 3);
  EXPECT_EQ(layout.pictureLines, (std::vector<std::string>{"sig", "line 1", "line 2", "line 3"}));
  ASSERT_EQ(layout.cardPictures.size(), 4u);
  EXPECT_EQ(layout.cardPictures[1][1], "up 1");
  EXPECT_EQ(layout.cardPictures[1][2], "down 1");
  EXPECT_EQ(layout.cardPictures[3][1], "up 3");
  EXPECT_EQ(layout.cardPictures[3][2], "");
}

TEST(ParseLayout, AnEmptySignifierLineMeansNoSignifier) {
  const auto parsed = ParseLayout(LayoutFile(7, "", "7"));
  ASSERT_EQ(parsed.fault, "");
  const LayoutDefinition& layout = parsed.value;
  EXPECT_EQ(layout.pictureLines[0], "");
  EXPECT_EQ(layout.pictureLines[7], "line 7");
}

TEST(ParseLayout, ReplacesWhatAnEarlierLayoutLeft) {
  auto parsed = ParseLayout(LayoutFile(21, "s", "21"));
  ASSERT_EQ(parsed.fault, "");
  LayoutDefinition layout = parsed.value;
  parsed = ParseLayout(LayoutFile(2, "", "2"));
  ASSERT_EQ(parsed.fault, "");
  layout = parsed.value;
  EXPECT_EQ(layout.pictureLines.size(), 3u);
  EXPECT_EQ(layout.cardPictures.size(), 3u);
}

TEST(ParseLayout, RefusesFilesShorterThanTheirCountOrWithoutACount) {
  struct Case {
    std::string contents;
    std::string problem;
  } cases[] = {
      {"", "it holds 0 lines, fewer than the 6 of its heading"},
      {"Title\r\nG\r\nH\r\nP\r\n", "it holds 4 lines, fewer than the 6 of its heading"},
      {LayoutFile(7, "", "8"), "it holds 27 of the 30 lines its 8 positions need"},
      {LayoutFile(7, "", "seven"),
       "its position count \"seven\" is not a whole number from 1 to 77"},
      {LayoutFile(7, "", "0"), "its position count \"0\" is not a whole number from 1 to 77"},
      {LayoutFile(7, "", "-3"), "its position count \"-3\" is not a whole number from 1 to 77"},
      {LayoutFile(7, "", "2.5"), "its position count \"2.5\" is not a whole number from 1 to 77"},
      {LayoutFile(7, "", "99999999999"),
       "its position count \"99999999999\" is not a whole number from 1 to 77"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseLayout(c.contents).fault, c.problem);
  }
}

TEST(ParseLayout, AcceptsBareLineFeedsAndStopsAtCtrlZ) {
  const auto parsed = ParseLayout("T\nG\nH\nP\n1\n\nl1\nu\nd\n\x1agarbage");
  EXPECT_EQ(parsed.fault, "");
  const LayoutDefinition& layout = parsed.value;
  EXPECT_EQ(layout.cardPictures[1][2], "d");
}

TEST(PositionsNeeded, TheFixedDealsNeedTheirPositions) {
  EXPECT_EQ(PositionsNeeded(2), 21);
  EXPECT_EQ(PositionsNeeded(4), 13);
  EXPECT_EQ(PositionsNeeded(1), 1);
}

TEST(ParseLayout, DamagedFilesNeverBreakTheRecord) {
  std::mt19937 random(7);
  const std::string valid = LayoutFile(5, "sig", "5");
  const char pieces[] = {'\r', '\n', '\x1a', '0', '9', '-', ' ', 'x', '\xff', '\0'};
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = valid;
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const size_t at = random() % bytes.size();
      switch (random() % 3) {
        case 0:
          bytes[at] = pieces[random() % sizeof pieces];
          break;
        case 1:
          bytes.erase(at, 1 + random() % 20);
          break;
        default:
          bytes.insert(at, 1, pieces[random() % sizeof pieces]);
          break;
      }
    }
    const auto parsed = ParseLayout(bytes);
    if (!parsed.fault.empty()) continue;
    const LayoutDefinition& layout = parsed.value;
    ASSERT_GE(layout.positionCount, 1);
    ASSERT_EQ(layout.pictureLines.size(), static_cast<size_t>(layout.positionCount) + 1);
    ASSERT_EQ(layout.cardPictures.size(), static_cast<size_t>(layout.positionCount) + 1);
  }
}

}  // namespace
}  // namespace reading
