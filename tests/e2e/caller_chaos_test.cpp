#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "caller_run_fixture.h"
#include "reading/session_state.h"
#include "reading/stats_file.h"

// A hostile caller: long seeded streams of random bytes, escape sequences,
// runaway lines, stacked answers and commands sent to the real door on its
// line, faster than anyone types. The door must stay up, send the caller only
// its own kind of output, keep the console in step, and still end cleanly on
// the quit answer.
namespace e2e {
namespace {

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

class CallerChaos : public CallerRunTest {
 protected:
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

}  // namespace
}  // namespace e2e
