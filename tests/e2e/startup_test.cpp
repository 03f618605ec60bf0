#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ansi_parser.h"
#include "pty_harness.h"

namespace e2e {
namespace {

// The 80 x 25 screen a real terminal shows for the console's output: enough of
// a VT terminal (cursor moves, erases, scroll region, autowrap off) to read the
// rows back, since the console repaints only the cells that change.
class TerminalScreen {
 public:
  explicit TerminalScreen(std::string_view bytes) {
    for (auto& row : cells_) row.fill(' ');
    for (const char byte : bytes) Feed(static_cast<unsigned char>(byte));
  }
  std::string Row(int row) const {
    return std::string(cells_[row - 1].begin(), cells_[row - 1].end());
  }
  bool Shows(std::string_view text) const {
    for (int row = 1; row <= kRows; ++row) {
      if (Row(row).find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  void Feed(unsigned char byte) {
    const platform::AnsiAction action = parser_.Feed(byte);
    if (action.kind == platform::AnsiAction::Kind::Byte) Put(action.byte);
    if (action.kind == platform::AnsiAction::Kind::Csi && action.marker == 0) Apply(action);
  }
  void Put(unsigned char byte) {
    if (byte == '\r') {
      col_ = 1;
    } else if (byte == '\n') {
      LineFeed();
    } else if (byte == '\b') {
      col_ = std::max(1, col_ - 1);
    } else if (byte >= 32 && (byte & 0xC0) != 0x80) {  // one cell per character, UTF-8 or not
      cells_[row_ - 1][col_ - 1] = byte < 0x80 ? static_cast<char>(byte) : '?';
      col_ = std::min(kCols, col_ + 1);
    }
  }
  void LineFeed() {
    if (row_ != bottom_) {
      row_ = std::min(kRows, row_ + 1);
      return;
    }
    for (int row = top_; row < bottom_; ++row) cells_[row - 1] = cells_[row];
    cells_[bottom_ - 1].fill(' ');
  }
  void Apply(const platform::AnsiAction& action) {
    switch (action.final) {
      case 'H':
      case 'f':
        row_ = std::clamp(action.Param(0, 1), 1, kRows);
        col_ = std::clamp(action.Param(1, 1), 1, kCols);
        break;
      case 'J':
        for (int row = 1; row <= kRows; ++row) {
          for (int col = 1; col <= kCols; ++col) {
            const bool after = row > row_ || (row == row_ && col >= col_);
            if (action.Param(0, 0) == 2 || after) cells_[row - 1][col - 1] = ' ';
          }
        }
        break;
      case 'K':
        for (int col = col_; col <= kCols; ++col) cells_[row_ - 1][col - 1] = ' ';
        break;
      case 'r':
        top_ = std::clamp(action.Param(0, 1), 1, kRows);
        bottom_ = std::clamp(action.Param(1, kRows), top_, kRows);
        row_ = col_ = 1;
        break;
      default:
        break;
    }
  }

  std::array<std::array<char, kCols>, kRows> cells_{};
  platform::AnsiParser parser_;
  int row_ = 1;
  int col_ = 1;
  int top_ = 1;
  int bottom_ = kRows;
};

// Waits until the console's screen shows the text somewhere.
bool WaitScreen(PtySession& door, std::string_view text, Millis timeout = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!TerminalScreen(door.ConsoleOutput()).Shows(text)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    door.Collect(Millis(50));
  }
  return true;
}

const std::string kDemo = std::string(VEILCARD_BUILD_DIR) + "/startup_demo";

// A door directory of its own for each test, holding the configuration and
// the board's drop file.
class StartupE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    directory_ = std::filesystem::temp_directory_path() /
                 ("veilcard-e2e-" + std::to_string(::getpid()) + "-" + test->name());
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  void Write(const std::string& name, const std::string& contents) const {
    std::ofstream(directory_ / name, std::ios::binary) << contents;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(directory_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void CopyFixture(const std::string& fixture, const std::string& name) const {
    std::ifstream in(std::string(VEILCARD_SOURCE_DIR) + "/tests/door/fixtures/" + fixture,
                     std::ios::binary);
    Write(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  PtySession::Options InDirectory() const {
    PtySession::Options options;
    options.workDir = directory_.string();
    return options;
  }

  std::filesystem::path directory_;
};

TEST_F(StartupE2e, RemoteStartFromDoorSysOverAMappedPty) {
  PtySession door(InDirectory());
  CopyFixture("mystic/door.sys", "door.sys");
  Write("veilcard.cfg",
        "SYSOPF=Sam\nSYSOPL=Sysop\nDOORFILE=DOOR.SYS\nCOM1=" + door.LinePath() + "\n");
  ASSERT_TRUE(door.Start(kDemo, {"veilcard.cfg"}));
  ASSERT_TRUE(door.WaitLine("Welcome, ANN LEE"));
  ASSERT_TRUE(WaitScreen(door, " ANN LEE (REMOTE)"));
  const std::string minutes = TerminalScreen(door.ConsoleOutput()).Row(24).substr(75);
  EXPECT_TRUE(minutes == "TL:60" || minutes == "TL:59") << minutes;
  ASSERT_TRUE(door.WaitLine("Press Enter to end: "));
  door.SendLine("\r");
  const auto end = door.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->code, 0);
}

TEST_F(StartupE2e, DirectCallerWhoAnswersTheProbeGetsAnsiAndTheNamePrompt) {
  PtySession door(InDirectory());
  Write("VEILCARD.CFG", "DOORFILE=DIRECT\r\nCOMPORT=1\r\nCOM1=" + door.LinePath() + "\r\n");
  ASSERT_TRUE(door.Start(kDemo, {"VEILCARD.CFG"}));
  ASSERT_TRUE(door.WaitLine("\x1b[6n"));
  door.SendLine("\x1b[24;80R");
  ASSERT_TRUE(door.WaitLine("Please enter your first and last name: "));
  door.SendLine("   \r");
  ASSERT_TRUE(door.WaitLine("Please enter your first and last name: "));
  door.SendLine("jane doe\r");
  ASSERT_TRUE(door.WaitLine("Welcome, JANE DOE (ANSI)"));
  ASSERT_TRUE(WaitScreen(door, " JANE DOE (REMOTE)"));
  // 30 minutes from the start; the name prompt may have taken the first seconds.
  const std::string minutes = TerminalScreen(door.ConsoleOutput()).Row(24).substr(78);
  EXPECT_TRUE(minutes == "30" || minutes == "29") << minutes;
  door.HangUpLine();
  const auto end = door.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->code, 7);
  EXPECT_NE(Read("AUGURY.ERR").find("JANE DOE has dropped carrier!"), std::string::npos);
}

TEST_F(StartupE2e, DirectWithNoLineEndsUpLocal) {
  PtySession door(InDirectory());
  Write("VEILCARD.CFG", "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=direct\r\nCOMPORT=1\r\nCOM1=" +
                            (directory_ / "no-such-device").string() + "\r\n");
  ASSERT_TRUE(door.Start(kDemo, {"VEILCARD.CFG"}));
  ASSERT_TRUE(WaitScreen(door, "Enter your first and last name (RETURN for SAM SYSOP): "));
  door.SendConsole("\r");
  ASSERT_TRUE(WaitScreen(door, "Welcome, SAM SYSOP (ANSI)"));
  ASSERT_TRUE(WaitScreen(door, " SAM SYSOP (LOCAL) "));
  // 999 minutes from the start; a second may pass before the status line.
  const std::string minutes = TerminalScreen(door.ConsoleOutput()).Row(24).substr(74);
  EXPECT_TRUE(minutes == "TL:999" || minutes == "TL:998") << minutes;
  door.SendConsole("\r");
  const auto end = door.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->code, 0);
  EXPECT_EQ(door.LineOutput(), "");
}

TEST_F(StartupE2e, DropFileMissingEndsWithCodeTwo) {
  PtySession door(InDirectory());
  Write("VEILCARD.CFG", "DOORFILE=node1/door.sys\r\n");
  ASSERT_TRUE(door.Start(kDemo, {"VEILCARD.CFG"}));
  const auto end = door.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->code, 2);
  EXPECT_EQ(Read("AUGURY.ERR"),
            "Error #2 occured within the DoorInfo FN.\r\n      * node1/door.sys not found.\r\n");
}

}  // namespace
}  // namespace e2e
