#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "board_run_fixture.h"
#include "caller_run_fixture.h"
#include "caller_walk.h"
#include "door_files.h"
#include "loopback_listener.h"
#include "pty_harness.h"

// What today's boards hand the door, played through the real program: a
// BBSDEV.DRP named in the environment (a socket or standard I/O, UTF-8 or
// ASCII terminals, refused files), DOOR32.SYS "comm type 2, handle -1" on
// standard I/O and with --connect, the Backspace key of most terminals (DEL)
// on a pty and on a telnet socket, and CHARSET=AUTO telling a UTF-8 terminal,
// near or a second away, from a code-page-437 one under DOOR.SYS.
namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kUtf8Probe = "\r\xc3\xa9\x1b[6n";

// Quits at the question whether to ask another and waits for the end.
std::optional<ProgramEnd> Quit(Caller caller) {
  caller.Send("q\r");
  for (int steps = 0; steps < 5 && caller.door.Running(); ++steps) {
    caller.door.Collect(Millis(300));
    if (caller.Since().find("\r\n: ") != std::string::npos && caller.Wait("\r\n: ")) {
      caller.Send("q\r");
    }
  }
  return caller.door.WaitExit();
}

// Every byte from 128 up belongs to a well-formed UTF-8 character (telnet's
// commands, starting with 255, left out).
bool AllUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) continue;
    if (byte == 0xff) {
      i += 2;
      continue;
    }
    const std::size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc2 ? 2 : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xc0) != 0x80) return false;
    i += length - 1;
  }
  return true;
}

// Text without telnet's commands: every byte below 128.
bool AllSevenBit(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0xff) {
      i += 2;
    } else if (byte >= 0x80) {
      return false;
    }
  }
  return true;
}

std::string UtcText(std::time_t when) {
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&when));
  return text;
}

// A BBSDEV.DRP as a board writes it, CR LF lines.
std::string BbsdevDrp(const std::string& comms, const std::string& parameters,
                      const std::string& charset, const std::string& ansi = "Y") {
  const std::vector<std::string> lines = {"1.0",
                                          comms,
                                          parameters,
                                          "Ann Lee",
                                          "u-1042",
                                          "80",
                                          "25",
                                          ansi,
                                          "N",
                                          "",
                                          UtcText(std::time(nullptr) + 3600),
                                          charset,
                                          "en-US",
                                          "Crystal BBS 2.1",
                                          "Crystal Cave",
                                          "Sam",
                                          "50",
                                          "1",
                                          "N"};
  std::string file;
  for (const std::string& line : lines) file += line + "\r\n";
  return file;
}

class BoardFamilies : public BoardRunTest {
 protected:
  BoardFamilies() : BoardRunTest("veilcard-boards") {}

  // The sample's configuration with the keys given after it.
  void Configure(const std::string& keys) {
    WriteBytes(dir_ / "VEILCARD.CFG", ReadBytes(dir_ / "VEILCARD.CFG") + keys);
  }

  std::string AskedQuestion() const { return ReadBytes(dir_ / "AUGURY.Q&A"); }

  // Quits at the question whether to ask another: the door ends with code 0
  // and the question asked is in the log of questions (no key was lost).
  void ExpectQuitWithTheQuestionLogged(Caller caller) {
    const auto end = Quit(caller);
    const std::string& output = caller.Output();
    ASSERT_TRUE(end.has_value()) << Visible(
        output.substr(output.size() - std::min<std::size_t>(output.size(), 600)));
    EXPECT_EQ(end->code, 0);
    EXPECT_NE(AskedQuestion().find(kQuestion), std::string::npos) << AskedQuestion();
  }
};

// A board that writes BBSDEV.DRP and passes the caller's telnet socket: the
// file's UTF-8 wins without asking the terminal, and the caller's Backspace
// (DEL) corrects a typo.
TEST_F(BoardFamilies, BbsdevDrpOnATelnetSocketWithAUtf8Terminal) {
  WriteBytes(dir_ / "node1.drp", BbsdevDrp("socket", std::to_string(kDoorSocket), "UTF-8"));
  Configure("DOORFILE=/bbs/node1/door.sys\r\n");  // BBSDEV_DRP wins over it
  ASSERT_NO_FATAL_FAILURE(StartOnSocket(VEILCARD_BINARY, {"VEILCARD.CFG"},
                                        {"BBSDEV_DRP=" + (dir_ / "node1.drp").string()}));
  PtySession& door = *door_;
  ASSERT_NO_FATAL_FAILURE(PlayOneReading({door}, "Will my garden grow this xs\x7f\x7fspring?"));
  const std::string& sent = door.LineOutput();
  EXPECT_EQ(sent.find("\xff\xfb\x01"), 0u) << "telnet offers first";
  EXPECT_EQ(sent.find("\x1b[6n"), std::string::npos) << "the file's character set is taken";
  EXPECT_NE(sent.find("\xe2\x95\x90"), std::string::npos) << "double rules as UTF-8";
  EXPECT_TRUE(AllUtf8(sent));
  ExpectQuitWithTheQuestionLogged({door});
}

// A board that runs its doors on standard I/O and writes BBSDEV.DRP for an
// ASCII terminal: only 7-bit bytes reach the caller, and the board's terminal
// is handed back as it was.
TEST_F(BoardFamilies, BbsdevDrpOnStandardIoWithAnAsciiTerminal) {
  WriteBytes(dir_ / "BBSDEV.DRP", BbsdevDrp("stdio", "", "US-ASCII"));
  Configure("");
  door_.emplace(Options({}, {"BBSDEV_DRP=BBSDEV.DRP"}));
  ASSERT_NO_FATAL_FAILURE(Launch(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  const Caller caller{*door_, true};
  ASSERT_NO_FATAL_FAILURE(PlayOneReading(caller));
  ExpectQuitWithTheQuestionLogged(caller);
  EXPECT_TRUE(AllSevenBit(door_->ConsoleOutput()));
  EXPECT_NE(door_->ConsoleOutput().find("-----"), std::string::npos) << "double rules as -";
  EXPECT_TRUE(SameMode(door_->ConsoleMode(), consoleBefore_));
}

// Each refused BBSDEV.DRP ends the door with code 2 naming the file, the line
// and the reason, before the statistics file is made.
TEST_F(BoardFamilies, ABadBbsdevDrpIsRefusedWithCodeTwo) {
  struct Case {
    std::string file;
    const char* detail;
  } cases[] = {
      {BbsdevDrp("fossil", "0", "IBM437"),
       "line 2: communications type fossil cannot be served on this machine."},
      {"2.0\r\nstdio\r\n", "line 1: version 2.0 is not a 1.x version."},
      {"\xef\xbb\xbf" + BbsdevDrp("stdio", "", "UTF-8"),
       "line 1: the file starts with a byte-order mark."},
      {BbsdevDrp("stdio", "", "UTF-8", "maybe"), "line 8: \"maybe\" is not Y or N."},
      {"1.0\r\nstdio\r\n\r\nAnn\r\n", "line 5: missing: the file has 4 lines of the 19 it needs."},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / "AUGURY.ERR");
    WriteBytes(dir_ / "BBSDEV.DRP", c.file);
    Configure("");
    PtySession door(Options({}, {"BBSDEV_DRP=BBSDEV.DRP"}));
    ASSERT_TRUE(door.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
    const auto end = door.WaitExit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->code, 2) << c.detail;
    EXPECT_EQ(ReadBytes(dir_ / "AUGURY.ERR"),
              std::string("Error #2 occured within the DoorInfo FN.\r\n      * BBSDEV.DRP ") +
                  c.detail + "\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "AUGURY.STS"));
  }
}

// Linux boards write comm type 2 with handle -1 for a door on standard I/O. A
// connect-back board that also writes it names the caller's connection on
// the command line, and that connection is the caller's line.
class Door32TwoMinusOne : public BoardFamilies, public ::testing::WithParamInterface<bool> {};

TEST_P(Door32TwoMinusOne, PlaysAReadingWithTheCaller) {
  const bool connectBack = GetParam();
  WriteBytes(dir_ / "DOOR32.SYS", Door32Sys(2, -1));
  Configure("DOORFILE=DOOR32.SYS\r\nCHARSET=CP437\r\n");
  if (connectBack) {
    ASSERT_NO_FATAL_FAILURE(StartConnectingBack(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  } else {
    door_.emplace(Options());
    ASSERT_NO_FATAL_FAILURE(Launch(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  }
  const Caller caller{*door_, !connectBack};
  ASSERT_NO_FATAL_FAILURE(PlayOneReading(caller));
  ExpectQuitWithTheQuestionLogged(caller);
}

INSTANTIATE_TEST_SUITE_P(BoardFamilies, Door32TwoMinusOne, ::testing::Bool(), [](const auto& test) {
  return test.param ? "WithConnect" : "IsStandardIo";
});

// DEL, the Backspace key of xterm and most telnet and SSH clients, rubs out at
// a prompt on a pty as on a telnet socket.
TEST_F(BoardFamilies, DelRubsOutOnAPty) {
  PtySession::Options options = Options();
  options.withLine = true;
  door_.emplace(options);
  WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("GR"));
  Configure("DOORFILE=DOOR.SYS\r\nCOM1=" + door_->LinePath() + "\r\nCHARSET=CP437\r\n");
  ASSERT_NO_FATAL_FAILURE(Launch(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  ASSERT_NO_FATAL_FAILURE(PlayOneReading({*door_}, "Will my garden grow this xs\x7f\x7fspring?"));
  ExpectQuitWithTheQuestionLogged({*door_});
}

TEST_F(BoardFamilies, DelRubsOutOnATelnetSocket) {
  WriteBytes(dir_ / "DOOR32.SYS", Door32Sys(2, kDoorSocket));
  Configure("DOORFILE=DOOR32.SYS\r\nCHARSET=CP437\r\n");
  ASSERT_NO_FATAL_FAILURE(StartOnSocket(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  ASSERT_NO_FATAL_FAILURE(PlayOneReading({*door_}, "Will my garden grow this xs\x7f\x7fspring?"));
  EXPECT_EQ(door_->LineOutput().find("\xff\xfb\x01"), 0u) << "the door speaks telnet";
  ExpectQuitWithTheQuestionLogged({*door_});
}

// CHARSET=AUTO under DOOR.SYS asks the ANSI caller's terminal: one that puts a
// two-byte UTF-8 character in one column gets UTF-8, also when its answer
// takes a second; one that puts it in two gets code page 437. No part of the
// terminal's report is read as the caller's keys.
TEST_F(BoardFamilies, CharsetAutoTellsAUtf8TerminalFromACp437One) {
  struct Case {
    const char* what;
    const char* report;
    int delayMillis;
    bool utf8;
  } cases[] = {
      {"UTF-8, near", "\x1b[1;2R", 0, true},
      {"UTF-8, a second away", "\x1b[1;2R", 1000, true},
      {"code page 437", "\x1b[1;3R", 0, false},
      {"code page 437, a second away", "\x1b[1;3R", 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "AUGURY.Q&A");
    PtySession::Options options = Options();
    options.withLine = true;
    PtySession door(options);
    WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("GR"));
    WriteBytes(dir_ / "VEILCARD.CFG", "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=DOOR.SYS\r\nCOM1=" +
                                          door.LinePath() + "\r\n");  // CHARSET= left out: AUTO
    ASSERT_TRUE(door.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
    ASSERT_TRUE(door.WaitLine(kUtf8Probe));
    std::this_thread::sleep_for(Millis(c.delayMillis));
    door.SendLine(c.report);
    ASSERT_NO_FATAL_FAILURE(PlayOneReading({door}));
    const std::string& sent = door.LineOutput();
    EXPECT_EQ(sent.find("\xe2\x95\x90") != std::string::npos, c.utf8) << "rules as UTF-8";
    EXPECT_EQ(sent.find("\xcd\xcd") != std::string::npos, !c.utf8) << "rules as code page 437";
    ExpectQuitWithTheQuestionLogged({door});
  }
}

// A board started in a terminal passes the door its socket but leaves it its
// standard input and output. With CONSOLE=NO the door draws nothing there and
// never changes the terminal's mode, during the call or after it.
TEST_F(BoardFamilies, ConsoleNoLeavesTheBoardsTerminalAlone) {
  WriteBytes(dir_ / "DOOR32.SYS", Door32Sys(2, kDoorSocket));
  Configure("DOORFILE=DOOR32.SYS\r\nCONSOLE=NO\r\n");
  ASSERT_NO_FATAL_FAILURE(StartOnSocket(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  PtySession& door = *door_;
  ASSERT_NO_FATAL_FAILURE(PlayOneReading({door}));
  EXPECT_TRUE(SameMode(door.ConsoleMode(), consoleBefore_)) << "the terminal stays as it was";
  ExpectQuitWithTheQuestionLogged({door});
  EXPECT_TRUE(SameMode(door.ConsoleMode(), consoleBefore_));
  EXPECT_EQ(door.ConsoleOutput(), "") << "nothing drawn on the board's terminal";
}

}  // namespace
}  // namespace e2e
