// Colour readings of the five sample layouts played through the door's own
// layout screen and deal, with the sample card texts: the screen never
// scrolls, the frame around the door's areas survives every card, and each
// position ends showing its card.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "door/text.h"
#include "reading/card_texts.h"
#include "reading/deal_layout.h"
#include "reading/layout_definition.h"
#include "reading/layout_file.h"
#include "reading/layout_menu.h"
#include "reading/layout_screen.h"
#include "reading_fixture.h"

namespace reading {
namespace {

class SampleReadingTest : public testing::ReadingTest, public ::testing::WithParamInterface<int> {
 protected:
  SampleReadingTest() {
    const std::filesystem::path data = std::filesystem::path(VEILCARD_SOURCE_DIR) / "data";
    for (const char* name : {"AUGURY.OVL", "AUGURY.SCR", "AUGURY.CL1", "AUGURY.CL2", "AUGURY.CL3",
                             "AUGURY.CL4", "AUGURY.CL5"}) {
      std::filesystem::copy_file(data / name, name);
    }
    io.SetClock(12 * 3600, "12-05-2026");  // a Saturday in December
  }

  // The cells a picture text draws, on a screen of its own.
  static std::vector<std::pair<std::pair<int, int>, unsigned char>> Drawn(const std::string& text) {
    platform::ScreenModel screen;
    for (int row = 1; row <= 25; ++row) screen.VideoWrite(row, 1, std::string(80, '\0'), 0);
    screen.Print(text);
    std::vector<std::pair<std::pair<int, int>, unsigned char>> cells;
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        if (screen.cell(row, col).attribute != 0)
          cells.push_back({{row, col}, screen.cell(row, col).ch});
      }
    }
    return cells;
  }

  bool Shows(const std::string& picture) {
    for (const auto& [at, ch] : Drawn(picture)) {
      if (io.screen.cell(at.first, at.second).ch != ch) return false;
    }
    return true;
  }
};

TEST_P(SampleReadingTest, DealsEveryPositionIntoItsBoxWithoutDisturbingTheFrame) {
  const int number = GetParam();
  SelectLayout(session, number);
  session.signifierCard = 33;
  session.cardsInAnsi = true;
  session.question = "Will the summer bring a new home?";
  LoadCardTexts(door, session.cards);
  LoadLayout(door, session, session.layoutFileName);
  const LayoutDefinition& layout = session.layout;
  const int pauses = layout.positionCount + (layout.pictureLines[0].empty() ? 0 : 1);
  for (int i = 0; i < pauses; ++i) io.QueueLocalKey("\r");
  ShowLayoutScreen(door, session);
  DealLayout(door, session);

  EXPECT_EQ(io.screen.scrollCount(), 0u);
  EXPECT_NE(io.screen.RowText(2).find(layout.title), std::string::npos);
  // The frame's corners and sides around the picture, the panel and the meaning area.
  EXPECT_EQ(io.screen.cell(2, 1).ch, 0xD6);
  EXPECT_EQ(io.screen.cell(2, 77).ch, 0xB7);
  EXPECT_EQ(io.screen.cell(18, 1).ch, 0xC7);
  EXPECT_EQ(io.screen.cell(18, 51).ch, 0xC5);
  EXPECT_EQ(io.screen.cell(18, 77).ch, 0xB6);
  for (int row = 3; row <= 22; ++row) {
    if (row == 18) continue;
    EXPECT_EQ(io.screen.cell(row, 1).ch, 0xBA) << "row " << row;
    EXPECT_EQ(io.screen.cell(row, 51).ch, 0xB3) << "row " << row;
    EXPECT_EQ(io.screen.cell(row, 77).ch, 0xBA) << "row " << row;
  }
  for (int i = 1; i <= layout.positionCount; ++i) {
    // The Celtic Cross's first card lies under the second.
    if (number == 5 && i == 1) continue;
    EXPECT_TRUE(Shows(layout.cardPictures[i][1]) || Shows(layout.cardPictures[i][2]))
        << layout.title << ": position " << i << " shows no card";
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SampleReadingTest, ::testing::Range(1, 6));

}  // namespace
}  // namespace reading
