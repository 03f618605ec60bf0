#include "door/line_input.h"

#include <climits>
#include <random>

#include "door/prompts.h"
#include "door_fixture.h"

namespace door {
namespace {

using platform::TestPlatform;

class LineInputTest : public DoorTest {
 protected:
  LineInputTest() { door.AnsiMode = false; }
};

TEST_F(LineInputTest, EachModeEditsAndEchoesAsTheBoardsExpect) {
  struct Case {
    const char* what;
    InputOptions options;
    std::string_view keys;
    const char* result;
    const char* echo;
  } cases[] = {
      {"line ended by Enter", InputOptions::Line(10), "Hi\r", "Hi", "Hi\r\r\n"},
      {"one key, only CR echoed", InputOptions::Key("", ""), "y\r", "y", "y\r"},
      {"second key refused", InputOptions::Answer(), "ab\r", "a", "a\r\r\n"},
      {"backspace lets a new key in", InputOptions::Answer(), "ab\bc\r", "c", "a\b \bc\r\r\n"},
      {"backspace on empty sends nothing", InputOptions::Line(10), "\b\bx\r", "x", "x\r\r\n"},
      {"default taken by Enter, no line end", InputOptions::Key("Y", ""), "\r", "Y", "Y\bY"},
      {"default replaced by a key", InputOptions::Key("Y", ""), "n\r", "n", "Y\bn\r"},
      {"allowed set", InputOptions::Key("Y", "YNCync"), "xq1n\r", "n", "Y\bn\r"},
      {"any key ends, nothing echoed", InputOptions::AnyKey(), "k", "k", ""},
      {"Enter ends a pause", InputOptions::AnyKey(), "\r", "", ""},
      {"mask echoed without echo",
       {.maxLength = 3, .echo = false, .mask = '*'},
       "ab\r",
       "ab",
       "**\r\r\n"},
      {"key filling a line without echo shows no mask",
       {.maxLength = 3, .echo = false, .mask = '*'},
       "abcd\r",
       "abc",
       "**\r\r\n"},
      {"no echo without a mask shows nothing",
       {.maxLength = 3, .echo = false},
       "ab\r",
       "ab",
       "\r\r\n"},
      {"largest length", {.maxLength = INT_MAX, .echo = false}, "ab\r", "ab", "\r\r\n"},
      {"full line ends by itself", {.maxLength = 3, .endOnEnter = false}, "abc", "abc", "abc\r\n"},
      {"full line without line end",
       {.maxLength = 2, .endOnEnter = false, .lineEnd = false},
       "ab",
       "ab",
       "ab"},
      {"controls and 128-255 ignored", InputOptions::Line(10),
       "\t\x01\xe9\xff"
       "a\r",
       "a", "a\r\r\n"},
      {"line feed after CR ignored", InputOptions::Line(10), "\na\r", "a", "a\r\r\n"},
      {"DEL from the caller's Backspace key erases", InputOptions::Line(10),
       "ab\x7f"
       "c\r",
       "ac", "ab\b \bc\r\r\n"},
      {"DEL on empty sends nothing", InputOptions::Line(10), "\x7fx\r", "x", "x\r\r\n"},
      {"a pause ignores controls, DEL and 128-255", InputOptions::AnyKey(), "\t\x7f\xe9\bk", "k",
       ""},
      {"returned as typed", InputOptions::Line(20), " Mixed Case \r", " Mixed Case ",
       " Mixed Case \r\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearRecords();
    door.typeAhead.clear();
    io.QueueLineBytes(c.keys);
    EXPECT_EQ(LineInput(door, c.options), c.result);
    EXPECT_EQ(io.lineOutput, c.echo);
    EXPECT_EQ(io.PendingLineBytes(), 0u);
  }
}

TEST_F(LineInputTest, StackedAnswersFeedTheFollowingPrompts) {
  io.QueueLineBytes("1;y;q\r");
  EXPECT_EQ(LineInput(door, {.maxLength = 20, .promptText = "Choice: "}), "1");
  EXPECT_EQ(door.typeAhead, "y\rq\r");
  ClearRecords();
  EXPECT_EQ(LineInput(door, {.maxLength = 5, .promptText = "Again? "}), "y");
  EXPECT_EQ(LineInput(door, {.maxLength = 5, .promptText = "Quit? "}), "q");
  EXPECT_EQ(io.lineOutput, "Again? y\r\r\nQuit? q\r\r\n");
  EXPECT_EQ(door.typeAhead, "");
}

TEST_F(LineInputTest, EmptyStackedAnswerAcceptsTheDefault) {
  io.QueueLineBytes("1;;n\r");
  EXPECT_EQ(LineInput(door, InputOptions::Line(20)), "1");
  EXPECT_EQ(LineInput(door, InputOptions::Key("Y", "YNyn")), "Y");
  EXPECT_EQ(LineInput(door, InputOptions::Key("Y", "YNyn")), "n");
}

TEST_F(LineInputTest, AStackedAnswerOutsideTheAllowedSetIsNotTypedAndTheCallerIsAsked) {
  io.QueueLineBytes("1;y;q;2\r");
  EXPECT_EQ(LineInput(door, InputOptions::Line(20)), "1");
  EXPECT_EQ(LineInput(door, InputOptions::Key("Y", "YNCync")), "y");
  // "q" is not a menu choice: the stacked answers stop here and the caller types.
  io.QueueLineBytes("3\r", After(5000));
  EXPECT_EQ(LineInput(door, InputOptions::Answer("", "12345")), "3");
  EXPECT_EQ(door.typeAhead, "");
}

TEST_F(LineInputTest, UnlimitedCallsEmptyTheTypeAheadBuffer) {
  io.QueueLineBytes("1;y\r");
  EXPECT_EQ(LineInput(door, InputOptions::Line(20)), "1");
  io.QueueLineBytes("k");
  PressAnyKey(door);
  EXPECT_EQ(door.typeAhead, "");
  EXPECT_EQ(io.PendingLineBytes(), 0u);
}

TEST_F(LineInputTest, WordWrapCarriesTheLastWordIntoTheNextCall) {
  io.SetCursorPosition(1, 70);  // 77 - 70 = 7 places
  io.QueueLineBytes("ab cdef");
  EXPECT_EQ(LineInput(door, InputOptions::WrappedLine()), "ab");
  EXPECT_EQ(door.typeAhead, "cdef");
  // "ab cde" was echoed; the filling "f" was not, and the carried part is erased.
  EXPECT_EQ(io.lineOutput, "ab cde\b \b\b \b\b \b\b \b\r\n");
  ClearRecords();
  io.QueueLineBytes("g\r");
  EXPECT_EQ(LineInput(door, InputOptions::WrappedLine()), "cdefg");
  EXPECT_EQ(io.lineOutput, "cdefg\r\r\n");
}

TEST_F(LineInputTest, WordWrapWithoutABlankEndsTheLineWhole) {
  io.SetCursorPosition(1, 73);  // 4 places
  io.QueueLineBytes("abcd");
  EXPECT_EQ(LineInput(door, InputOptions::WrappedLine()), "abcd");
  EXPECT_EQ(door.typeAhead, "");
  EXPECT_EQ(io.lineOutput, "abc\r\n");
}

TEST_F(LineInputTest, WordWrapLeavesSemicolonsInTheLine) {
  io.QueueLineBytes("a;b\r");
  EXPECT_EQ(LineInput(door, InputOptions::WrappedLine()), "a;b");
  EXPECT_EQ(door.typeAhead, "");
}

TEST_F(LineInputTest, EchoAndEraseCarryTheirColoursWithAnsi) {
  door.AnsiMode = true;
  io.QueueLineBytes("a\b\r");
  LineInput(door, {.maxLength = 10,
                   .promptColour = Attribute(Colour::Yellow, Colour::Blue),
                   .inputColour = Colour::Yellow,
                   .promptText = "Name: "});
  const std::string prompt = "\x1b[0;1;33;44m";
  const std::string input = "\x1b[0;1;33;40m";
  EXPECT_EQ(io.lineOutput, prompt + "Name: " + input + "a" + prompt + "\b \b" + input + "\r\r\n");
  EXPECT_EQ(io.localOutput,
            prompt + "Name: " + input + "a" + prompt + "\x1b[D \x1b[D" + input + "\r\r\n");
}

TEST_F(LineInputTest, F8OnTheLocalKeyboardEndsTheDoorAtAnyPrompt) {
  io.QueueLineBytes("ab");
  io.QueueLocalKey(TestPlatform::F8, After(2000));
  EXPECT_EQ(ExitCodeOf([&] { LineInput(door, InputOptions::Line(10)); }), 0);
  EXPECT_FALSE(io.LineIsOpen());
}

TEST_F(LineInputTest, NothingFromTheLineActsAsALocalKey) {
  // NUL then B is what a local F8 looks like; ESC [ 1 9 ~ is a terminal's F8.
  io.QueueLineBytes(std::string_view("\0B\x1b[19~\x1bOQ\r", 11));
  EXPECT_EQ(LineInput(door, InputOptions::Line(10)), "B");
  EXPECT_EQ(io.lineOutput, "B\r\r\n");
}

TEST_F(LineInputTest, LocalExtendedKeysOtherThanF8AreIgnored) {
  io.QueueLocalKey(TestPlatform::ExtendedKey(0x3b));  // F1
  io.QueueLocalKey(TestPlatform::ExtendedKey(0x48));  // cursor up
  io.QueueLocalKeys("a\x1b\r");
  EXPECT_EQ(LineInput(door, InputOptions::Line(10)), "a");
}

TEST_F(LineInputTest, ALineByteWinsAndTheLocalKeyFollows) {
  io.QueueLocalKey("a");
  io.QueueLineBytes("b");
  io.QueueLocalKey("\r", After(1000));
  EXPECT_EQ(LineInput(door, InputOptions::Line(10)), "ba");
}

TEST_F(LineInputTest, LocalModeReadsOnlyTheKeyboard) {
  door.LocalMode = true;
  io.QueueLineBytes("zz");
  io.QueueLocalKeys("a\r");
  EXPECT_EQ(LineInput(door, InputOptions::Line(10)), "a");
  EXPECT_EQ(io.PendingLineBytes(), 2u);
  EXPECT_EQ(io.lineOutput, "");
}

TEST_F(LineInputTest, GivesATimeSliceOncePerCallAndWaitsWithoutSpinning) {
  io.QueueLineBytes("x\r", After(10 * 60 * 1000));
  door.IdleLimit = 3600;
  door.SessionEnd = ClockNow(door) + 3600;
  EXPECT_EQ(LineInput(door, InputOptions::Line(10)), "x");
  EXPECT_EQ(io.timeSliceCalls, 1);
  // Ten minutes of waiting: one wake-up a second at most, not a busy loop.
  EXPECT_GE(io.waitCalls, 600);
  EXPECT_LE(io.waitCalls, 700);
}

TEST_F(LineInputTest, MorePromptAnswers) {
  struct Case {
    const char* keys;
    MoreAnswer answer;
  } cases[] = {{"y\r", MoreAnswer::Yes},       {"\r", MoreAnswer::Yes},
               {"Y\r", MoreAnswer::Yes},       {"n\r", MoreAnswer::No},
               {"xN\r", MoreAnswer::No},       {"c\r", MoreAnswer::Continuous},
               {"C\r", MoreAnswer::Continuous}};
  for (const auto& c : cases) {
    ClearRecords();
    io.QueueLineBytes(c.keys);
    EXPECT_EQ(MorePrompt(door), c.answer) << c.keys;
    const std::string prompt = "More: (Y)es, (N)o, or (C)ontinuous: ";
    EXPECT_EQ(io.lineOutput.substr(0, prompt.size() + 2), prompt + "Y\b");
    EXPECT_EQ(io.lineOutput.substr(io.lineOutput.size() - prompt.size() - 3),
              "\r" + std::string(prompt.size() + 1, ' ') + "\r");
  }
}

TEST_F(LineInputTest, PressAnyKeyShowsNoKeyAndErasesItsPrompt) {
  io.QueueLineBytes("z");
  PressAnyKey(door);
  const std::string prompt = "Press any key to continue: ";
  EXPECT_EQ(io.lineOutput, prompt + "\r" + std::string(prompt.size(), ' ') + "\r");
}

TEST_F(LineInputTest, RandomLineBytesOnlyEverTypePrintableLinesWithinTheLimit) {
  std::mt19937 random(20261212);
  for (int round = 0; round < 50; ++round) {
    std::string bytes(400, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 256);
    io.QueueLineBytes(bytes);
    io.QueueLineBytes("\r\r\r");
    door.typeAhead.clear();
    const int maxLength = 1 + static_cast<int>(random() % 30);
    while (io.PendingLineBytes() > 0) {
      std::string line;
      ASSERT_EQ(ExitCodeOf([&] { line = LineInput(door, InputOptions::Line(maxLength)); }),
                std::nullopt);
      EXPECT_LE(line.size(), static_cast<size_t>(maxLength));
      for (const char c : line) {
        EXPECT_GE(static_cast<unsigned char>(c), 32);
        EXPECT_LT(static_cast<unsigned char>(c), 127);
      }
    }
  }
}

}  // namespace
}  // namespace door
