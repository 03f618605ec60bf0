#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// A hostile caller: long seeded streams of random bytes, escape sequences,
// runaway lines, stacked answers and commands sent to the real door on its
// line, faster than anyone types. The door must stay up, send the caller only
// its own kind of output, keep the console in step, and still end cleanly on
// the quit answer; a caller hanging up mid-output ends it with code 7.
namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Bytes made visible for a failure message.
std::string Visible(std::string_view bytes) {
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

// A seeded source of hostile input. SplitMix64, so that a seed gives the same
// stream with every standard library.
class HostileCaller {
 public:
  explicit HostileCaller(std::uint64_t seed) : state_(seed) {}

  // One burst of input. Q and q are never sent: they are the quit answer, and
  // the door may end on them.
  std::string Burst() {
    std::string bytes;
    switch (Below(9)) {
      case 0:
      case 1:
        for (int n = 1 + Below(48); n > 0; --n) bytes += static_cast<char>(Below(256));
        break;
      case 2:
        for (int n = 1 + Below(4); n > 0; --n) bytes += Pick(kSequences);
        break;
      case 3: {
        const int length = 80 + Below(2500);
        for (int n = 0; n < length; ++n) bytes += static_cast<char>(32 + Below(95));
        if (Below(2) == 0) bytes += '\r';
        break;
      }
      case 4:
        for (int n = 2 + Below(7); n > 0; --n) bytes += std::string(Pick(kAnswers)) + ';';
        bytes += Below(2) == 0 ? "\r" : "\r\n";
        break;
      case 5:
        bytes = std::string(Pick(kCommands)) + "\r";
        break;
      case 6:
        bytes = std::string(Pick(kAnswers)) + (Below(3) == 0 ? "\r\n" : "\r");
        break;
      case 7:
        for (int n = 1 + Below(30); n > 0; --n) bytes += Pick(kControls);
        break;
      default:
        bytes = "\r";
        break;
    }
    for (char& c : bytes) {
      if (c == 'q' || c == 'Q') c = 'x';
    }
    return bytes;
  }

  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  template <size_t N>
  std::string_view Pick(const std::string_view (&table)[N]) {
    return table[Below(static_cast<int>(N))];
  }

  // Terminal keys and replies, whole and broken off: F8 in several encodings,
  // cursor queries and reports, runaway parameters, 8-bit introducers.
  static constexpr std::string_view kSequences[] = {
      "\x1b[19~",
      "\x1b[19;5~",
      "\x1b[19",
      "\x1bOR",
      "\x1b[6n",
      "\x1b[5n",
      "\x1b[c",
      "\x1b[24;80R",
      "\x1b[1;1R",
      "\x1b[",
      "\x1b",
      "\x1bO",
      "\x1b\x1b\x1b[19",
      std::string_view("\0\x42", 2),
      std::string_view("\0\0\x42\x42", 4),
      "\xe0\x42",
      "\x9b"
      "19~",
      "\x1b[2J\x1b[H",
      "\x1b[?1049h",
      "\x1b]0;title\x07",
      "\x1bP+x\x1b\\",
      "\x1b[A\x1b[B\x1b[C\x1b[D",
      "\x1b[99999999999999999999;99999999999999999999H",
      "\x1b[11111111111111111111111111111111111111111111111111111111111111111m",
      "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;26;27;28",
  };
  static constexpr std::string_view kAnswers[] = {
      "1",      "2",     "3",    "4",     "5",   "9",   "12",
      "0",      "-1",    "7",    "2.5",   "3.5", "y",   "n",
      "N",      "Y",     "c",    "C",     "s",   "S",   "l",
      "h",      "",      "no",   "x",     " ",   "1e9", "99999999999999999999",
      "-32769", "65536", "LIST", "STATS", "HELP"};
  static constexpr std::string_view kCommands[] = {"LIST",
                                                   "STATS",
                                                   "HELP",
                                                   "L",
                                                   "S",
                                                   "H",
                                                   "list",
                                                   "stats",
                                                   "help",
                                                   "Will the river rise tomorrow?",
                                                   "Will my cat come home?",
                                                   "DOES IT WORK",
                                                   "YOU",
                                                   "Will the harvest be good;1;y;9;n",
                                                   "Is the LIST of STATS a HELP?"};
  static constexpr std::string_view kControls[] = {std::string_view("\0", 1),
                                                   "\x7f",
                                                   "\b",
                                                   "\b\b\b\b",
                                                   "\n",
                                                   "\r\n",
                                                   "\t",
                                                   "\x03",
                                                   "\x1a",
                                                   "\x13",
                                                   "\x11",
                                                   "\x04",
                                                   "\x1c",
                                                   "\xff",
                                                   "\xfe\xff",
                                                   "\x80"};

  std::uint64_t state_;
};

// The prompts the door waits at, and the answer that leads from each towards
// the end of the run.
struct Prompt {
  std::string_view text;
  std::string_view answer;
};
constexpr Prompt kPrompts[] = {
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

class CallerChaos : public ::testing::Test {
 protected:
  CallerChaos() {
    std::string pattern = (fs::temp_directory_path() / "veilcard-chaos-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    for (const auto& entry : fs::directory_iterator(fs::path(VEILCARD_SOURCE_DIR) / "data")) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dir_ / entry.path().filename());
    }
    WriteDropFile("GR");
  }
  ~CallerChaos() override {
    std::error_code error;
    fs::remove_all(dir_, error);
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
                std::string_view("mHJKD").find(line[end]) != std::string_view::npos;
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
    reading::StatsContents before;
    reading::StatsContents after;
    ASSERT_FALSE(reading::ParseStatsFile(statsAtStart, before));
    ASSERT_FALSE(reading::ParseStatsFile(ReadBytes(dir_ / "AUGURY.STS"), after));
    EXPECT_EQ(after.header.Get(reading::StatsHeader::kTimesInvoked),
              before.header.Get(reading::StatsHeader::kTimesInvoked) + 1);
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

  void Chaos(std::uint64_t seed, int steps) {
    seed_ = seed;
    HostileCaller caller(seed);
    for (step_ = 0; step_ < steps; ++step_) {
      lastBurst_ = caller.Burst();
      door_->SendLine(lastBurst_);
      door_->Collect(Millis(caller.Below(3) == 0 ? 0 : 5));
      ASSERT_NO_FATAL_FAILURE(ExpectRunning());
      if (step_ % 40 == 39) {
        ASSERT_NO_FATAL_FAILURE(ExpectConsoleMirrorsCaller());
        ASSERT_NO_FATAL_FAILURE(ExpectOnlyDoorOutput());
      }
    }
    ASSERT_NO_FATAL_FAILURE(ExpectConsoleMirrorsCaller());
    ASSERT_NO_FATAL_FAILURE(ExpectRunning());
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyDoorOutput());
  }

  fs::path dir_;
  std::string idleMinutes_ = "5";
  std::optional<PtySession> door_;
  std::uint64_t seed_ = 0;
  int step_ = 0;
  std::string lastBurst_;
  size_t checkedUpTo_ = 0;
};

constexpr int kSteps = 160;

// The fixed seeds, or the range "first-last" given in VEILCARD_CHAOS_SEEDS to
// replay a reported seed or to search wider.
std::vector<std::uint64_t> Seeds() {
  const char* range = std::getenv("VEILCARD_CHAOS_SEEDS");
  if (range == nullptr) return {1, 20261212, 0xC0FFEF};
  char* rest = nullptr;
  const std::uint64_t first = std::strtoull(range, &rest, 10);
  const std::uint64_t last = *rest == '-' ? std::strtoull(rest + 1, nullptr, 10) : first;
  std::vector<std::uint64_t> seeds;
  for (std::uint64_t seed = first; seed <= last && seeds.size() < 10000; ++seed) {
    seeds.push_back(seed);
  }
  return seeds;
}

TEST_F(CallerChaos, HostileInputNeverEndsOrBreaksTheDoor) {
  for (const std::uint64_t seed : Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    checkedUpTo_ = 0;
    // Every other seed meets a caller who refuses colour: plain text only.
    const bool plain = seed % 2 == 0;
    WriteDropFile(plain ? "NG" : "GR");
    ASSERT_NO_FATAL_FAILURE(StartDoor());
    if (plain) {
      ASSERT_TRUE(door_->WaitLine("(Y/n): ")) << Report();
      door_->SendLine("n\r");
    }
    ASSERT_TRUE(door_->WaitLine("Press any key to continue: ")) << Report();
    const size_t start = door_->LineOutput().size();
    ASSERT_NO_FATAL_FAILURE(Chaos(seed, kSteps));

    const auto end = QuitFromAnywhere();
    ASSERT_TRUE(end.has_value()) << "no end after the quit answers\n" << Report();
    EXPECT_TRUE(end->exited) << "signal " << end->signal << "\n" << Report();
    EXPECT_EQ(end->code, 0) << Report();
    EXPECT_NE(door_->LineOutput().find("Thanks for using Veilcard Version 1.2!"),
              std::string::npos);
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyDoorOutput());
    if (plain) {
      EXPECT_EQ(door_->LineOutput().find('\x1b', start), std::string::npos) << Report();
    }
    EXPECT_FALSE(fs::exists(dir_ / "AUGURY.ERR")) << ReadBytes(dir_ / "AUGURY.ERR");

    // The next run reads what this one saved.
    reading::SessionState saved;
    const auto fault =
        reading::LoadStatisticsFile((dir_ / "AUGURY.STS").string(), "ANN LEE", Today(), saved);
    ASSERT_FALSE(fault.has_value()) << "seed " << seed;
  }
  // A last, quiet run after all the chaos starts and quits as usual.
  seed_ = 0;
  checkedUpTo_ = 0;
  WriteDropFile("GR");
  ASSERT_NO_FATAL_FAILURE(StartDoor());
  ASSERT_TRUE(door_->WaitLine("Press any key to continue: ")) << Report();
  const auto end = QuitFromAnywhere();
  ASSERT_TRUE(end.has_value()) << Report();
  EXPECT_EQ(end->code, 0) << Report();
}

// The way to a deal: a question, the 21 card spread, colour pictures.
constexpr Prompt kToADeal[] = {
    {"Press any key to continue: ", "\r"},
    {"\r\n: ", "Will the sun shine on Sunday?\r"},
    {"Your Choice (Q to Quit): ", "2\r"},
    {"Choose your signifier (Q to Quit): ", "9\r"},
    {"Do you wish to display each card in ANSI? (Y/n/Q to Quit): ", ""},
};

TEST_F(CallerChaos, HangingUpDuringADealEndsTheDoorWithCodeSeven) {
  const std::string statsAtStart = StartSecondRun();
  ASSERT_FALSE(statsAtStart.empty()) << Report();
  ASSERT_TRUE(AnswerUntil(kToADeal, kToADeal[4].text)) << Report();
  door_->SendLine("\r");
  for (int pause = 0; pause < 3; ++pause) {
    ASSERT_TRUE(door_->WaitLine("Press any key to continue: ")) << Report();
    door_->SendLine("\r");
  }
  // The next card is being laid out when the line drops.
  ASSERT_NO_FATAL_FAILURE(ExpectHangUpEnds(statsAtStart));
}

// The way to the question-and-answer log in the statistics.
constexpr Prompt kToTheLog[] = {
    {"Press any key to continue: ", "\r"},
    {"\r\n: ", "STATS\r"},
    {"More: (Y)es, (N)o, or (C)ontinuous: ", ""},
};

TEST_F(CallerChaos, HangingUpDuringALongListingEndsTheDoorWithCodeSeven) {
  std::string log;
  constexpr int kEntries = 12000;
  for (int n = 1; n <= kEntries; ++n) {
    log += std::string(79, '\xC4') + "\r\nU: ANN LEE - 10:00:00/12-12-2026\r\nQ: Will entry " +
           std::to_string(n) + " come true?\r\nA: The cards say entry " + std::to_string(n) +
           " will.\r\n";
  }
  WriteBytes(dir_ / "AUGURY.Q&A", log);
  const std::string statsAtStart = StartSecondRun();
  ASSERT_FALSE(statsAtStart.empty()) << Report();
  ASSERT_TRUE(AnswerUntil(kToTheLog, kToTheLog[2].text)) << Report();
  // Continuous output, and the line drops well inside it.
  const size_t before = door_->LineOutput().size();
  door_->SendLine("c\r");
  const auto deadline = Clock::now() + kPatience;
  while (door_->LineOutput().size() < before + 65536 && Clock::now() < deadline) {
    door_->Collect(Millis(1));
  }
  ASSERT_GE(door_->LineOutput().size(), before + 65536) << Report();
  ASSERT_NO_FATAL_FAILURE(ExpectHangUpEnds(statsAtStart));
  EXPECT_EQ(door_->LineOutput().find("Will entry " + std::to_string(kEntries) + " come true?"),
            std::string::npos)
      << "the listing had ended before the hang-up";
}

// A caller whose terminal takes nothing more holds the door no longer than
// one who types nothing: at the idle limit the door ends as for an idle caller.
TEST_F(CallerChaos, ACallerWhoStopsReadingIsEndedAtTheIdleLimit) {
  std::string log;
  for (int n = 1; n <= 3000; ++n) {
    log += std::string(79, '\xC4') + "\r\nQ: Will entry " + std::to_string(n) + " come true?\r\n";
  }
  WriteBytes(dir_ / "AUGURY.Q&A", log);
  idleMinutes_ = "0.05";  // three seconds
  const std::string statsAtStart = StartSecondRun();
  ASSERT_FALSE(statsAtStart.empty()) << Report();
  ASSERT_TRUE(AnswerUntil(kToTheLog, kToTheLog[2].text)) << Report();
  door_->StallLine(true);
  const auto stalled = Clock::now();
  door_->SendLine("c\r");
  const auto end = door_->WaitExit(Millis(20'000));
  const auto took = std::chrono::duration_cast<Millis>(Clock::now() - stalled).count();
  ASSERT_TRUE(end.has_value()) << "the door still waits for a caller who reads nothing";
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->code, 3);
  // The idle deadline is kept in whole seconds, so it may fall up to a second early.
  EXPECT_GE(took, 2000) << "let go before the idle limit";
  EXPECT_LT(took, 8000);
  const std::string errors = ReadBytes(dir_ / "AUGURY.ERR");
  EXPECT_NE(errors.find(" ANN LEE ran out of time.\r\n"), std::string::npos) << errors;
  ExpectRunSaved(statsAtStart);
}

}  // namespace
}  // namespace e2e
