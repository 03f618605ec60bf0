#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "caller_walk.h"
#include "pty_harness.h"
#include "support/test_support.h"

namespace e2e {
namespace {

const std::string kDemo = std::string(VEILCARD_BUILD_DIR) + "/startup_demo";
// What a caller of a DIRECT door is asked first.
constexpr std::string_view kNamePrompt = "Please enter your first and last name: ";

// A door directory of its own for each test, holding the configuration and
// the board's drop file.
class StartupE2e : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& contents) const {
    support::WriteFile(directory_ / name, contents);
  }
  std::string Read(const std::string& name) const { return support::ReadFile(directory_ / name); }
  void CopyFixture(const std::string& fixture, const std::string& name) const {
    Write(name,
          support::ReadFile(std::string(VEILCARD_SOURCE_DIR) + "/tests/door/fixtures/" + fixture));
  }
  PtySession::Options InDirectory() const {
    PtySession::Options options;
    options.workDir = directory_.string();
    return options;
  }

  support::TempDir temp_{"veilcard-e2e"};
  std::filesystem::path directory_ = temp_.path();
};

TEST_F(StartupE2e, RemoteStartFromDoorSysOverAMappedPty) {
  PtySession door(InDirectory());
  CopyFixture("mystic/door.sys", "door.sys");
  Write("veilcard.cfg",
        "SYSOPF=Sam\nSYSOPL=Sysop\nDOORFILE=DOOR.SYS\nCOM1=" + door.LinePath() + "\n");
  ASSERT_TRUE(door.Start(kDemo, {"veilcard.cfg"}));
  ASSERT_TRUE(door.WaitLine("Welcome, ANN LEE"));
  ASSERT_TRUE(door.WaitScreen(" ANN LEE (REMOTE)"));
  const std::string minutes = door.Screen().Row(24).substr(75);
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
  const Prompt screens[] = {
      {"\x1b[6n", "\x1b[24;80R"},  // the ANSI probe, answered
      {kNamePrompt, "   \r"},      // blanks are no name: asked again
      {kNamePrompt, "jane doe\r"},
      {"Welcome, JANE DOE (ANSI)", ""},
  };
  ASSERT_NO_FATAL_FAILURE(WalkScreens(Caller{door}, screens, kNothingToCheck));
  ASSERT_TRUE(door.WaitScreen(" JANE DOE (REMOTE)"));
  // 30 minutes from the start; the name prompt may have taken the first seconds.
  const std::string minutes = door.Screen().Row(24).substr(78);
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
  ASSERT_TRUE(door.WaitScreen("Enter your first and last name (RETURN for SAM SYSOP): "));
  door.SendConsole("\r");
  ASSERT_TRUE(door.WaitScreen("Welcome, SAM SYSOP (ANSI)"));
  ASSERT_TRUE(door.WaitScreen(" SAM SYSOP (LOCAL) "));
  // 999 minutes from the start; a second may pass before the status line.
  const std::string minutes = door.Screen().Row(24).substr(74);
  EXPECT_TRUE(minutes == "TL:999" || minutes == "TL:998") << minutes;
  door.SendConsole("\r");
  const auto end = door.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->code, 0);
  EXPECT_EQ(door.LineOutput(), "");
}

// A board that hands the caller over on standard I/O: DIRECT finds the caller
// there, probes for ANSI and asks the name on that connection, never offering
// the operator's local login.
TEST_F(StartupE2e, DirectOnStandardIoFindsTheCallerThere) {
  PtySession::Options options = InDirectory();
  options.withLine = false;
  PtySession door(options);
  Write("VEILCARD.CFG",
        "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=DIRECT\r\nCOMPORT=1\r\nCOM1=STDIO\r\n");
  ASSERT_TRUE(door.Start(kDemo, {"VEILCARD.CFG"}));
  const Prompt screens[] = {
      {"\x1b[6n", "\x1b[2;1R"},
      {kNamePrompt, "jane doe\r"},
      {"Welcome, JANE DOE (ANSI)", ""},
      {"Press Enter to end: ", "\r"},
  };
  ASSERT_NO_FATAL_FAILURE(WalkScreens(Caller{door, true}, screens, kNothingToCheck));
  const auto end = door.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->code, 0);
  EXPECT_EQ(door.ConsoleOutput().find("RETURN for"), std::string::npos);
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
