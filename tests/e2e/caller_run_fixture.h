#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "door_files.h"
#include "platform/screen_model.h"
#include "pty_harness.h"
#include "reading/session_state.h"
#include "reading/stats_file.h"
#include "reading/stats_image.h"
#include "terminal_screen.h"

// A caller on the real door's line, for the tests that abuse or drop that line:
// starting runs, answering prompts towards the end, checking what reached the
// caller and the console, and what an ended run saved.
namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Bytes made visible for a failure message.
inline std::string Visible(std::string_view bytes) {
  std::string shown;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b < 127) {
      shown += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", b);
      shown += hex;
    }
  }
  return shown;
}

// The prompts the door waits at, and the answer that leads from each towards
// the end of the run.
struct Prompt {
  std::string_view text;
  std::string_view answer;
};
inline constexpr Prompt kPrompts[] = {
    {"Would you like to turn ANSI on for this program only? (Y/n): ", "\r"},
    {"Press any key to continue: ", "\r"},
    {"More: (Y)es, (N)o, or (C)ontinuous: ", "n\r"},
    {"Would you like to use the full deck, including the minor arcana? (Y/n): ", "\r"},
    {"Your Choice (Q to Quit): ", "q\r"},
    {"Choose your signifier (Q to Quit): ", "q\r"},
    {"Do you wish to display each card in ANSI? (Y/n/Q to Quit): ", "q\r"},
    {"Press any key to ask another question, or press Q to Quit now: ", "q\r"},
    {"\r\n: ", "q\r"},  // the question prompt
};

class CallerRunTest : public ::testing::Test {
 protected:
  CallerRunTest() {
    CopySampleFiles(dir_);
    WriteDropFile("GR");
  }

  void WriteDropFile(const std::string& graphics) {
    WriteBytes(dir_ / "DOOR.SYS", DoorSysFor(graphics));
  }

  // Starts a new run of the door for the caller on a fresh line.
  void StartDoor() {
    PtySession::Options options;
    options.workDir = dir_.string();
    door_.emplace(options);
    WriteBytes(dir_ / "VEILCARD.CFG",
               "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=DOOR.SYS\r\nMAXTIME=60\r\nKBTIME=" +
                   idleMinutes_ + "\r\nCOMPORT=0\r\nCOM1=" + door_->LinePath() + "\r\n");
    ASSERT_TRUE(door_->Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  }

  platform::ScreenModel CallerScreen() const {
    platform::ScreenModel screen;
    screen.Print(door_->LineOutput());
    return screen;
  }
  TerminalScreen LocalScreen() const {
    TerminalScreen screen;
    screen.Feed(door_->ConsoleOutput());
    return screen;
  }

  // What a failure needs to be retraced: the seed, the step, both screens and
  // the end of what the caller received.
  std::string Report() const {
    std::ostringstream out;
    out << "seed " << seed_ << ", step " << step_ << "\nlast input: " << Visible(lastBurst_)
        << "\ncaller's screen:\n";
    const platform::ScreenModel caller = CallerScreen();
    for (int row = 1; row <= 25; ++row) out << "|" << caller.RowText(row) << "|\n";
    out << "local screen:\n";
    const TerminalScreen local = LocalScreen();
    for (int row = 1; row <= 25; ++row) out << "|" << local.Row(row) << "|\n";
    const std::string& line = door_->LineOutput();
    out << "last line bytes: "
        << Visible(line.substr(line.size() - std::min<size_t>(line.size(), 300)));
    return out.str();
  }

  // Waits until neither side has sent anything for a while.
  void Settle() {
    const auto deadline = Clock::now() + kPatience;
    size_t seen = 0;
    int quiet = 0;
    while (quiet < 10 && Clock::now() < deadline && door_->Running()) {
      door_->Collect(Millis(30));
      const size_t now = door_->LineOutput().size() + door_->ConsoleOutput().size();
      quiet = now == seen ? quiet + 1 : 0;
      seen = now;
      door_->WaitExit(Millis(0));
    }
  }

  // The door is still running: nothing the caller sent has ended it.
  void ExpectRunning() {
    const auto end = door_->WaitExit(Millis(0));
    ASSERT_FALSE(end.has_value()) << "the door ended (code " << end->code << ", signal "
                                  << end->signal << ") on caller input\n"
                                  << Report();
  }

  // Everything on the line is the door's own: no local status line, no
  // control byte it does not use, only the escape sequences it writes itself.
  void ExpectOnlyDoorOutput() {
    const std::string& line = door_->LineOutput();
    for (const std::string_view local : {"F8-Exit", "(REMOTE)", " TL:"}) {
      ASSERT_EQ(line.find(local), std::string::npos) << "local text on the line\n" << Report();
    }
    for (size_t i = checkedUpTo_; i < line.size(); ++i) {
      const auto b = static_cast<unsigned char>(line[i]);
      if (b == '\x1b') {
        size_t end = i + 1;
        bool sound = end < line.size() && line[end] == '[';
        for (++end; sound && end < line.size() &&
                    (std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == ';');
             ++end) {
        }
        sound = sound && end < line.size() &&
                std::string_view("mHJKDn").find(line[end]) != std::string_view::npos;
        ASSERT_TRUE(sound) << "stray escape at byte " << i << ": " << Visible(line.substr(i, 24))
                           << "\n"
                           << Report();
        continue;
      }
      ASSERT_TRUE(b >= 32 || b == 7 || b == 8 || b == 10 || b == 12 || b == 13)
          << "control byte " << int(b) << " at byte " << i << "\n"
          << Report();
      ASSERT_NE(b, 127) << "DEL sent at byte " << i << "\n" << Report();
    }
    checkedUpTo_ = line.size();
  }

  // Once settled, the console shows the caller's rows 1-23.
  void ExpectConsoleMirrorsCaller() {
    Settle();
    const platform::ScreenModel caller = CallerScreen();
    const TerminalScreen local = LocalScreen();
    for (int row = 1; row <= 23; ++row) {
      ASSERT_EQ(local.Row(row), caller.RowText(row)) << "row " << row << "\n" << Report();
    }
  }

  // The prompt of the table that the door shows last, if any.
  template <size_t N>
  std::optional<Prompt> LastPrompt(const Prompt (&table)[N]) const {
    const std::string text = StripAnsi(door_->LineOutput());
    std::optional<Prompt> last;
    size_t lastAt = 0;
    for (const Prompt& prompt : table) {
      const size_t at = text.rfind(prompt.text);
      if (at != std::string::npos && (!last || at > lastAt)) {
        last = prompt;
        lastAt = at;
      }
    }
    return last;
  }

  // Sends the reply and waits until the door answers it (or has ended).
  void Reply(std::string_view reply) {
    lastBurst_ = reply;
    const size_t before = door_->LineOutput().size();
    door_->SendLine(reply);
    const auto deadline = Clock::now() + kPatience;
    while (door_->LineOutput().size() == before && Clock::now() < deadline &&
           !door_->WaitExit(Millis(0))) {
      door_->Collect(Millis(20));
    }
  }

  // Answers the table's prompts until the door waits at the one given.
  template <size_t N>
  bool AnswerUntil(const Prompt (&table)[N], std::string_view wanted) {
    for (int answer = 0; answer < 30; ++answer) {
      Settle();
      const auto prompt = LastPrompt(table);
      if (prompt && prompt->text == wanted) return true;
      if (door_->WaitExit(Millis(0))) return false;
      Reply(prompt ? prompt->answer : "\r");
    }
    return false;
  }

  // Answers prompts, first wiping whatever half line is typed, until the quit
  // answer has ended the door.
  std::optional<ProgramEnd> QuitFromAnywhere() {
    for (int answer = 0; answer < 60; ++answer) {
      Settle();
      if (auto end = door_->WaitExit(Millis(0))) return end;
      const auto prompt = LastPrompt(kPrompts);
      Reply(std::string(80, '\b') + std::string(prompt ? prompt->answer : "\r"));
    }
    return door_->WaitExit();
  }

  // Hangs up the caller's line: the door ends with code 7 at once, writes one
  // carrier line to the error log and saves what the run counted.
  void ExpectHangUpEnds(const std::string& statsAtStart) {
    const auto hungUp = Clock::now();
    door_->HangUpLine();
    const auto end = door_->WaitExit();
    const auto took = std::chrono::duration_cast<Millis>(Clock::now() - hungUp).count();
    ASSERT_TRUE(end.has_value()) << "no end after the hang-up\n" << Report();
    EXPECT_TRUE(end->exited) << "signal " << end->signal;
    EXPECT_EQ(end->code, 7);
    EXPECT_LT(took, 2000) << "ms from the hang-up to the end";
    std::vector<std::string> lines;
    const std::string log = ReadBytes(dir_ / "AUGURY.ERR");
    for (size_t start = 0, at; (at = log.find("\r\n", start)) != std::string::npos;
         start = at + 2) {
      lines.push_back(log.substr(start, at - start));
    }
    ASSERT_EQ(lines.size(), 1u) << log;
    EXPECT_NE(lines[0].find(" ANN LEE has dropped carrier!"), std::string::npos) << lines[0];
    ExpectRunSaved(statsAtStart);
  }

  // The run was saved as it ended: one more start, in the caller's record too.
  void ExpectRunSaved(const std::string& statsAtStart) {
    const auto parsedBefore = reading::ParseStatsFile(statsAtStart);
    const auto parsedAfter = reading::ParseStatsFile(ReadBytes(dir_ / "AUGURY.STS"));
    ASSERT_TRUE(parsedBefore.ok());
    ASSERT_TRUE(parsedAfter.ok());
    const reading::StatsContents& before = parsedBefore.value;
    const reading::StatsContents& after = parsedAfter.value;
    EXPECT_EQ(after.header.timesInvoked, before.header.timesInvoked + 1);
    ASSERT_EQ(after.players.size(), before.players.size());
    EXPECT_EQ(after.players.back().timesIn(), before.players.back().timesIn() + 1);
  }

  // One quiet run first, so that the statistics file exists and the caller
  // has seen the rules; then a new run up to its title screen, returning the
  // statistics file as that start-up left it.
  std::string StartSecondRun() {
    StartDoor();
    if (!door_->WaitLine("Press any key to continue: ")) return {};
    QuitFromAnywhere();
    StartDoor();
    if (!door_->WaitLine("Press any key to continue: ")) return {};
    return ReadBytes(dir_ / "AUGURY.STS");
  }

  support::TempDir temp_{"veilcard-chaos"};
  fs::path dir_ = temp_.path();
  std::string idleMinutes_ = "5";
  std::optional<PtySession> door_;
  std::uint64_t seed_ = 0;
  int step_ = 0;
  std::string lastBurst_;
  size_t checkedUpTo_ = 0;
};

}  // namespace e2e
