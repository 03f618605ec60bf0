#include "door/text_file.h"

#include <climits>
#include <fstream>

#include "door_fixture.h"

namespace door {
namespace {

class TextFileTest : public DoorTest {
 protected:
  TextFileTest() { door.AnsiMode = false; }

  // A file of lines L1, L2, ... with CR LF endings.
  static void WriteLines(const char* name, int count) {
    std::ofstream file(name, std::ios::binary);
    for (int i = 1; i <= count; ++i) file << "L" << i << "\r\n";
  }
  long Count(std::string_view what) const {
    long count = 0;
    for (size_t at = io.lineOutput.find(what); at != std::string::npos;
         at = io.lineOutput.find(what, at + 1)) {
      ++count;
    }
    return count;
  }
  // The text sent before the first More question.
  std::string BeforeFirstMore() const {
    return io.lineOutput.substr(0, io.lineOutput.find("More:"));
  }
};

TEST_F(TextFileTest, PagesHold22LinesAfterAClearThen23) {
  struct Case {
    const char* what;
    int lines;
    FileDisplay display;
    int cursorRow;
    const char* answers;
    long shown;
    long questions;
    const char* lastBeforeFirstQuestion;
  } cases[] = {
      {"Enter means yes", 30, FileDisplay::ClearedPaged, 1, "\r", 30, 1, "L22\r\n"},
      {"Y twice", 50, FileDisplay::ClearedPaged, 1, "y\ry\r", 50, 2, "L22\r\n"},
      {"N stops at once", 50, FileDisplay::ClearedPaged, 1, "n\r", 22, 1, "L22\r\n"},
      {"C shows the rest", 80, FileDisplay::ClearedPaged, 1, "C\r", 80, 1, "L22\r\n"},
      {"exactly full last page still asks", 22, FileDisplay::ClearedPaged, 1, "n\r", 22, 1,
       "L22\r\n"},
      {"exactly full second page", 45, FileDisplay::ClearedPaged, 1, "\r\r", 45, 2, "L22\r\n"},
      {"empty file", 0, FileDisplay::ClearedPaged, 1, "", 0, 0, ""},
      {"no clear counts from the cursor row", 30, FileDisplay::Paged, 10, "\r", 30, 1, "L13\r\n"},
      {"cursor on the last window row", 30, FileDisplay::Paged, 23, "\r\r", 30, 2, "L1\r\n"},
      {"cleared and never paused", 60, FileDisplay::ClearedContinuous, 5, "", 60, 0, ""},
      {"neither cleared nor paused", 60, FileDisplay::Continuous, 5, "", 60, 0, ""},
      {"paged from the top without a clear", 30, FileDisplay::Paged, 1, "\r", 30, 1, "L22\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteLines("SHOW.TXT", c.lines);
    io.SetCursorPosition(c.cursorRow, 1);
    ClearRecords();
    io.QueueLineBytes(c.answers);
    PrintFile(door, c.display, "SHOW.TXT");
    EXPECT_EQ(io.PendingLineBytes(), 0u);
    EXPECT_EQ(Count("L"), c.shown);
    EXPECT_EQ(Count("More: (Y)es, (N)o, or (C)ontinuous: "), c.questions);
    EXPECT_EQ(io.lineOutput.starts_with("\f"), c.display == FileDisplay::ClearedPaged ||
                                                   c.display == FileDisplay::ClearedContinuous);
    if (c.questions > 0) {
      EXPECT_TRUE(BeforeFirstMore().ends_with(c.lastBeforeFirstQuestion));
    }
  }
}

TEST_F(TextFileTest, LinesGoOutInWhiteOnBlackWithAnsi) {
  door.AnsiMode = true;
  {
    std::ofstream("ART.TXT", std::ios::binary) << "\x1b[1;31mred\r\nplain\x1a"
                                                  "after";
  }
  PrintFile(door, FileDisplay::Continuous, "ART.TXT");
  EXPECT_EQ(io.lineOutput, "\x1b[0;37;40m\x1b[1;31mred\r\n\x1b[0;37;40mplain\r\n");
}

TEST_F(TextFileTest, ALocalClearRedrawsTheStatusLines) {
  door.LocalMode = true;
  WriteLines("SHOW.TXT", 3);
  PrintFile(door, FileDisplay::ClearedPaged, "SHOW.TXT");
  EXPECT_EQ(io.clearWholeScreenCalls, 1);
  EXPECT_EQ(io.screen.RowText(25).substr(0, 8), " F8-Exit");
  EXPECT_EQ(io.screen.RowText(1).substr(0, 3), "L1 ");
  EXPECT_EQ(io.lineOutput, "");
}

TEST_F(TextFileTest, TheNameIsFoundInAnyLetterCase) {
  WriteLines("augury.scr", 2);
  PrintFile(door, FileDisplay::Continuous, "AUGURY.SCR");
  EXPECT_EQ(io.lineOutput, "L1\r\nL2\r\n");
}

TEST_F(TextFileTest, AMissingFileEndsWithCodeEight) {
  EXPECT_EQ(ExitCodeOf([&] { PrintFile(door, FileDisplay::ClearedPaged, "AUGURY.SCR"); }), 8);
  EXPECT_NE(io.localOutput.find("      * AUGURY.SCR was not found.\r\n"), std::string::npos);
}

TEST_F(TextFileTest, ALockedFileIsTriedTenTimesOneSecondApart) {
  WriteLines("SHOW.TXT", 1);
  io.FailOpens("SHOW.TXT", 9);
  PrintFile(door, FileDisplay::Continuous, "SHOW.TXT");
  EXPECT_EQ(io.sleeps, std::vector<std::int64_t>(9, 1000));
  EXPECT_EQ(io.lineOutput, "L1\r\n");

  io.sleeps.clear();
  io.FailOpens("SHOW.TXT", 10);
  EXPECT_EQ(ExitCodeOf([&] { PrintFile(door, FileDisplay::Continuous, "SHOW.TXT"); }), 1);
  EXPECT_EQ(io.sleeps, std::vector<std::int64_t>(9, 1000));
  EXPECT_NE(io.localOutput.find("Error #1 occured within the PrintFile SUB.\r\n"
                                "      * SHOW.TXT: File sharing timeout error (Resource "
                                "temporarily unavailable).\r\n"),
            std::string::npos);
}

TEST_F(TextFileTest, CarrierLostWhileAFileIsSentStopsTheOutputWithCodeSeven) {
  WriteLines("SHOW.TXT", 60);
  io.DropCarrierAfterBytes(20);  // the far end hangs up after the fifth line
  EXPECT_EQ(ExitCodeOf([&] { PrintFile(door, FileDisplay::Continuous, "SHOW.TXT"); }), 7);
  EXPECT_EQ(io.lineOutput, "L1\r\nL2\r\nL3\r\nL4\r\nL5\r\n");
  EXPECT_EQ(io.localOutput.find("L6\r\n"), std::string::npos);
  EXPECT_NE(io.localOutput.find("has dropped carrier!"), std::string::npos);
  EXPECT_FALSE(io.LineIsOpen());
}

TEST_F(TextFileTest, HelpShowsTheFileLocallyAndGoesOnOnlyForY) {
  struct Case {
    const char* key;
    std::optional<int> exitCode;
    const char* echo;
  } cases[] = {{"y", std::nullopt, "Y\r\n"},
               {"Y", std::nullopt, "Y\r\n"},
               {"\r", 0, "\r\n"},
               {"n", 0, "N\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    WriteLines("AUGURY.HLP", 25);
    ClearRecords();
    io.QueueLocalKey(" ");  // after the first page
    io.QueueLocalKey(c.key);
    EXPECT_EQ(ExitCodeOf([&] { Help(door, "AUGURY.HLP"); }), c.exitCode);
    EXPECT_EQ(io.lineOutput, "");
    const std::string& local = io.localOutput;
    EXPECT_NE(local.find("L23\r\nPress any key to continue: "), std::string::npos);
    EXPECT_TRUE(local.ends_with(std::string("L25\r\n\r\n") +
                                "Would you like to enter program in LOCAL mode? (y/N): N\x1b[D" +
                                c.echo));
    EXPECT_FALSE(io.screen.cursorVisible());
  }
}

TEST_F(TextFileTest, AMissingHelpFileEndsWithCodeFive) {
  EXPECT_EQ(ExitCodeOf([&] { Help(door, "AUGURY.HLP"); }), 5);
  EXPECT_NE(io.localOutput.find("Error #5 occured within the Help SUB.\r\n"
                                "      * AUGURY.HLP file not found.\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace door
