// Whole calls played through the real start-up and reading program on the
// scripted platform, one per sample layout and presentation, compared byte for
// byte with recordings kept beside this test: everything sent to the caller,
// everything printed on the local screen, and the two files the call writes.
// A change that means to alter what the door sends updates the recordings
// (run the test with VEILCARD_RECORD=1 and review the difference).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "door/command_line.h"
#include "door/door_exit.h"
#include "door/door_state.h"
#include "e2e/door_files.h"
#include "platform/test_platform.h"
#include "reading/door_identity.h"
#include "reading/door_run.h"
#include "reading/session_state.h"
#include "support/test_support.h"

namespace reading {
namespace {

const std::filesystem::path kSource = VEILCARD_SOURCE_DIR;

// A caller who answers each prompt as it appears: the answer is chosen by the
// text the door last sent, so the script does not depend on how many pauses a
// layout makes.
class AnsweringCaller : public platform::TestPlatform {
 public:
  AnsweringCaller(int layout, bool colour) : layout_(layout), colour_(colour) {}

  void WaitForInput(std::int64_t maxMillis) override {
    if (PendingLineBytes() == 0 && lineOutput.size() > answeredAt_) {
      QueueLineBytes(AnswerTo(e2e::StripAnsi(std::string_view(lineOutput).substr(answeredAt_))));
      answeredAt_ = lineOutput.size();
    }
    TestPlatform::WaitForInput(maxMillis);
  }

 private:
  std::string AnswerTo(std::string_view sent) {
    if (sent.ends_with("\r\n: ")) {
      // The statistics, the player list, then the question itself.
      switch (questions_++) {
        case 0:
          return "STATS\r";
        case 1:
          return "L\r";
        default:
          return "Will I find a new job before the summer?\r";
      }
    }
    if (sent.ends_with("Your Choice (Q to Quit): ")) return std::to_string(layout_) + "\r";
    if (sent.ends_with("including the minor arcana? (Y/n): ")) return "\r";
    if (sent.ends_with("Choose your signifier (Q to Quit): ")) return "3\r";
    if (sent.ends_with("(Y/n/Q to Quit): ")) return colour_ ? "y\r" : "n\r";
    if (sent.ends_with("(C)ontinuous: ")) return "Y";
    if (sent.ends_with("press Q to Quit now: ")) return "q";
    return "\r";
  }

  int layout_;
  bool colour_;
  int questions_ = 0;
  std::size_t answeredAt_ = 0;
};

struct Recording {
  int layout;
  bool colour;
  std::string Name() const {
    return "layout" + std::to_string(layout) + (colour ? "_colour" : "_plain");
  }
};

class RecordedSessionTest : public ::testing::TestWithParam<Recording> {};

TEST_P(RecordedSessionTest, SendsTheRecordedBytes) {
  const Recording recording = GetParam();
  support::TempCurrentDir directory("veilcard-recording");
  for (const char* name : {"AUGURY.OVL", "AUGURY.SCR", "AUGURY.HLP", "AUGURY.CL1", "AUGURY.CL2",
                           "AUGURY.CL3", "AUGURY.CL4", "AUGURY.CL5"}) {
    std::filesystem::copy_file(kSource / "data" / name, name);
  }
  support::WriteFile("VEILCARD.CFG",
                     // A code-page-437 board: the character-set question has tests of its own.
                     "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=DOOR.SYS\r\nCOM1=/dev/ttyS0\r\n"
                     "CHARSET=CP437\r\n"
                     "EXTRA=Welcome to the Crystal Cave\r\n");
  support::WriteFile("DOOR.SYS", e2e::DoorSysFor("GR"));

  AnsweringCaller io(recording.layout, recording.colour);
  io.SetClock(15 * 3600, "06-13-2026");
  io.SetSeed(20261213);
  door::DoorState door(io);
  NameTheDoor(door);
  SessionState session;
  const char* const words[] = {"veilcard", "VEILCARD.CFG"};
  const door::CommandLine line = door::ParseCommandLine(2, words);
  const std::optional<int> code = support::ExitCodeOf([&] { RunReadingDoor(door, session, line); });
  ASSERT_EQ(code, 0);

  const std::string played = "== line\n" + io.lineOutput + "\n== local\n" + io.localOutput +
                             "\n== AUGURY.STS\n" + support::ReadFile("AUGURY.STS") +
                             "\n== AUGURY.Q&A\n" + support::ReadFile("AUGURY.Q&A");
  const std::filesystem::path kept =
      kSource / "tests" / "reading" / "recordings" / (recording.Name() + ".txt");
  if (std::getenv("VEILCARD_RECORD") != nullptr) support::WriteFile(kept, played);
  const std::string expected = support::ReadFile(kept);
  ASSERT_FALSE(expected.empty()) << kept << " is missing";
  if (played != expected) {
    const std::filesystem::path actual =
        std::filesystem::temp_directory_path() / (recording.Name() + ".played.txt");
    support::WriteFile(actual, played);
    size_t at = 0;
    while (at < played.size() && at < expected.size() && played[at] == expected[at]) ++at;
    FAIL() << recording.Name() << " differs from its recording at byte " << at << "; played in "
           << actual;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, RecordedSessionTest,
                         ::testing::Values(Recording{1, true}, Recording{1, false},
                                           Recording{2, true}, Recording{2, false},
                                           Recording{3, true}, Recording{3, false},
                                           Recording{4, true}, Recording{4, false},
                                           Recording{5, true}, Recording{5, false}),
                         [](const auto& test) { return test.param.Name(); });

}  // namespace
}  // namespace reading
