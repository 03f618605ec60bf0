// The sample installation's layout files, reading screen and help, checked
// against the screen they are drawn for: everything is printed through the
// local screen model and the cells each piece writes are compared with the
// areas the door keeps for its own texts.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen_model.h"
#include "support/test_support.h"

namespace {

using Cells = std::map<std::pair<int, int>, platform::Cell>;

constexpr std::string_view kReset = "\x1b[0m";
constexpr unsigned char kSentinelAttribute = 0x5A;

std::string ReadData(const std::string& name) {
  return support::ReadFile(std::string(VEILCARD_SOURCE_DIR) + "/data/" + name);
}

// Splits a file into lines that must all end with CR LF.
std::vector<std::string> CrLfLines(const std::string& name) {
  const std::string text = ReadData(name);
  EXPECT_FALSE(text.empty()) << name;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << name << ": last line lacks CR LF";
    if (end == std::string::npos) break;
    std::string line = text.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\n\x1a"), std::string::npos) << name << ": " << line;
    lines.push_back(std::move(line));
    start = end + 2;
  }
  return lines;
}

// A screen whose every cell holds a byte no text writes, so the cells a print
// touches can be told from the rest.
platform::ScreenModel SentinelScreen() {
  platform::ScreenModel screen;
  for (int row = 1; row <= platform::ScreenModel::kRows; ++row) {
    screen.VideoWrite(row, 1, std::string(platform::ScreenModel::kCols, '\0'), kSentinelAttribute);
  }
  return screen;
}

Cells Written(const platform::ScreenModel& screen) {
  Cells cells;
  for (int row = 1; row <= platform::ScreenModel::kRows; ++row) {
    for (int col = 1; col <= platform::ScreenModel::kCols; ++col) {
      const platform::Cell& cell = screen.cell(row, col);
      if (cell.ch != 0 || cell.attribute != kSentinelAttribute) cells[{row, col}] = cell;
    }
  }
  return cells;
}

// The cells one picture text writes, sent as the door sends it: a prefix, the
// text, the reset sequence and a line end, starting from the cursor's resting
// place under the picture.
Cells Footprint(std::string_view prefix, std::string_view text, std::uint64_t* scrolls) {
  platform::ScreenModel screen = SentinelScreen();
  screen.SetCursor(18, 1);
  screen.Print(std::string(prefix) + std::string(text) + std::string(kReset) + "\r\n");
  *scrolls = screen.scrollCount();
  return Written(screen);
}

bool OnlyPlainBytes(std::string_view text) {
  for (const unsigned char c : text) {
    if (c < 32 && c != 0x1b) return false;
  }
  return true;
}

std::string Shaded(std::string line) {
  static const std::string kMarks[] = {"  S  ", "  1  ", "  2  ", "  3  ", "  4  ", "  5  ",
                                       "  6  ", "  7  ", "  8  ", "  9  ", "  0  ", "     "};
  for (const std::string& mark : kMarks) {
    for (size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at)) {
      line.replace(at, mark.size(), "\xB0\xB0\xB0\xB0\xB0");
    }
  }
  return line;
}

struct LayoutCase {
  const char* file;
  int positions;
  bool signifier;
  bool celtic;
  std::set<std::pair<int, int>> crossing;  // positions whose boxes overlap on purpose
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.file;
}

const LayoutCase kLayouts[] = {
    {"AUGURY.CL1", 7, false, false, {}},      {"AUGURY.CL2", 21, true, false, {}},
    {"AUGURY.CL3", 7, true, false, {}},       {"AUGURY.CL4", 13, true, false, {}},
    {"AUGURY.CL5", 10, true, true, {{1, 2}}},
};

class SampleLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(SampleLayout, HoldsTheLinesTheDealNeeds) {
  const LayoutCase& c = GetParam();
  const auto lines = CrLfLines(c.file);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[4], std::to_string(c.positions));
  EXPECT_EQ(lines.size(), 3u * c.positions + 6);
  EXPECT_EQ(!lines[5].empty(), c.signifier);
  EXPECT_EQ(lines[0].find("Celtic") != std::string::npos, c.celtic) << lines[0];
  for (const std::string& line : lines) EXPECT_TRUE(OnlyPlainBytes(line)) << line;
}

TEST_P(SampleLayout, PicturesStayInThePictureAreaWithoutClashing) {
  const LayoutCase& c = GetParam();
  const auto lines = CrLfLines(c.file);
  ASSERT_EQ(lines.size(), 3u * c.positions + 6);
  std::map<int, Cells> boxes;
  for (int i = c.signifier ? 0 : 1; i <= c.positions; ++i) {
    std::uint64_t scrolls = 0;
    boxes[i] = Footprint(lines[1], lines[5 + i], &scrolls);
    EXPECT_EQ(scrolls, 0u) << c.file << " picture " << i;
    EXPECT_FALSE(boxes[i].empty()) << c.file << " picture " << i;
    for (const auto& [at, cell] : boxes[i]) {
      EXPECT_TRUE(at.first >= 3 && at.first <= 17 && at.second <= 51)
          << c.file << " picture " << i << " writes row " << at.first << " column " << at.second;
    }
  }
  for (const auto& [i, a] : boxes) {
    for (const auto& [j, b] : boxes) {
      if (i >= j || c.crossing.count({i, j})) continue;
      for (const auto& [at, cell] : a) {
        const auto other = b.find(at);
        if (other != b.end()) {
          EXPECT_EQ(other->second.ch, cell.ch) << c.file << ": pictures " << i << " and " << j
                                               << " clash at " << at.first << "," << at.second;
        }
      }
    }
  }
}

TEST_P(SampleLayout, CardsFitTheirBoxesAndShowTheirOrientation) {
  const LayoutCase& c = GetParam();
  const auto lines = CrLfLines(c.file);
  ASSERT_EQ(lines.size(), 3u * c.positions + 6);
  for (int i = 1; i <= c.positions; ++i) {
    std::uint64_t scrolls = 0;
    const Cells box = Footprint(lines[1], lines[5 + i], &scrolls);
    const std::string& upright = lines[6 + c.positions + 2 * (i - 1)];
    const std::string& reversed = lines[7 + c.positions + 2 * (i - 1)];
    const Cells up = Footprint(lines[3], upright, &scrolls);
    const Cells down = Footprint(lines[3], reversed, &scrolls);
    EXPECT_FALSE(up.empty()) << c.file << " card " << i;
    EXPECT_NE(up, down) << c.file << " card " << i << " looks the same both ways";
    for (const Cells* card : {&up, &down}) {
      for (const auto& [at, cell] : *card) {
        EXPECT_TRUE(box.count(at))
            << c.file << " card " << i << " leaves its box at " << at.first << "," << at.second;
      }
    }
  }
}

TEST_P(SampleLayout, EveryPositionIsShadedBeforeTheDeal) {
  const LayoutCase& c = GetParam();
  if (c.celtic) GTEST_SKIP() << "the Celtic Cross is drawn position by position";
  const auto lines = CrLfLines(c.file);
  ASSERT_EQ(lines.size(), 3u * c.positions + 6);
  for (int i = 1; i <= c.positions; ++i) {
    EXPECT_NE(Shaded(lines[5 + i]), lines[5 + i]) << c.file << " position " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Data, SampleLayout, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<LayoutCase>& c) {
                           return std::string("CL") + std::to_string(c.index + 1);
                         });

TEST(SampleScreen, LeavesTheDoorsAreasFreeAndNeverScrolls) {
  const auto lines = CrLfLines("AUGURY.SCR");
  EXPECT_LE(lines.size(), 22u) << "a 23rd line end would scroll the window";
  platform::ScreenModel screen = SentinelScreen();
  screen.Print("\f");
  for (const std::string& line : lines) {
    EXPECT_TRUE(OnlyPlainBytes(line)) << line;
    screen.Print("\x1b[0;37;40m" + line + "\r\n");
  }
  EXPECT_EQ(screen.scrollCount(), 0u);
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(screen.cell(24, col).attribute, kSentinelAttribute);
    EXPECT_EQ(screen.cell(25, col).attribute, kSentinelAttribute);
  }
  struct Area {
    int top, bottom, left, right;
  };
  // The picture, the card panel and the meaning area stay blank for the door.
  for (const Area& area : {Area{3, 17, 2, 50}, Area{3, 17, 52, 76}, Area{19, 22, 2, 49}}) {
    for (int row = area.top; row <= area.bottom; ++row) {
      for (int col = area.left; col <= area.right; ++col) {
        EXPECT_EQ(screen.cell(row, col).ch, ' ') << "row " << row << " column " << col;
        EXPECT_EQ(screen.cell(row, col).attribute & 0x70, 0) << "row " << row << " column " << col;
      }
    }
  }
}

TEST(SampleHelp, IsPlainTextWithinSeventyNineColumns) {
  const auto lines = CrLfLines("AUGURY.HLP");
  EXPECT_GT(lines.size(), 20u);
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 79u) << line;
    for (const unsigned char c : line) EXPECT_TRUE(c >= 32 && c < 127) << line;
  }
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  for (const char* topic : {"LOCAL", "NONE", " ? ", ".CFG", "SYSOPF=", "DOORFILE=", "MAXTIME=",
                            "KBTIME=", "COMPORT=", "COM1=", "STDIO", "IRQ=", "EXTRA=", "F8"}) {
    EXPECT_NE(all.find(topic), std::string::npos) << topic;
  }
  // The keys, ports and options of today's boards, as the door takes them.
  for (const char* topic : {"DOOR32.SYS", "1-99", "COM99=", "TELNET=", "CHARSET=", "--socket",
                            "--connect", "SIGTERM"}) {
    EXPECT_NE(all.find(topic), std::string::npos) << topic;
  }
  // Every exit code, the sysop's tools, and what the error log really holds.
  for (const char* topic : {"\n  10  ", "\n  11  ", "--check", "--watch",
                            "only a lost carrier\n and a time limit are stamped"}) {
    EXPECT_NE(all.find(topic), std::string::npos) << topic;
  }
  EXPECT_EQ(all.find("COM4"), std::string::npos) << "ports are not limited to four";
}

}  // namespace
