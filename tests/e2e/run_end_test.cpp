#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "door_files.h"
#include "pty_harness.h"
#include "reading/calendar.h"
#include "reading/stats_image.h"

// How a run ends and what it leaves behind: the board's hang-up signals end
// the door as a lost carrier, and every end after start-up saves the run's
// readings in the statistics file.
namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using reading::StatsHeader;

constexpr std::int32_t kTop = 2147483647;

class RunEnd : public ::testing::Test {
 protected:
  RunEnd() {
    CopySampleFiles(dir_);
    WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("GR"));
  }

  // A run for ANN LEE on a line, with the time and idle limits in minutes.
  void Start(const std::string& maxTime = "60", const std::string& kbTime = "5") {
    PtySession::Options options;
    options.workDir = dir_.string();
    door_.emplace(options);
    WriteBytes(dir_ / "VEILCARD.CFG",
               "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=DOOR.SYS\r\nMAXTIME=" + maxTime +
                   "\r\nKBTIME=" + kbTime + "\r\nCOMPORT=0\r\nCOM1=" + door_->LinePath() + "\r\n");
    consoleBefore_ = door_->ConsoleMode();
    ASSERT_TRUE(door_->Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  }

  // From the title screen to the question prompt, through the rules when shown.
  void ToQuestion() {
    ASSERT_TRUE(door_->WaitLine("Press any key to continue: "));
    door_->SendLine("\r");
    for (int i = 0;
         i < 3 && !door_->WaitLine("alone to end, HELP for other commands.", Millis(1500)); ++i) {
      door_->SendLine("\r");
    }
    ASSERT_TRUE(door_->WaitLine(": "));
  }

  // A Horse Shoe reading in plain text, up to the next-question prompt.
  void Reading(const std::string& question) {
    door_->SendLine(question + "\r");
    ASSERT_TRUE(door_->WaitLine("Your Choice (Q to Quit): "));
    door_->SendLine("1\r");
    ASSERT_TRUE(door_->WaitLine("Do you wish to display each card in ANSI? (Y/n/Q to Quit): "));
    door_->SendLine("n\r");
    for (int card = 0; card < 7; ++card) {
      ASSERT_TRUE(door_->WaitLine("Press any key to continue: ")) << "card " << card;
      door_->SendLine("\r");
    }
    ASSERT_TRUE(door_->WaitLine("Press any key to ask another question, or press Q to Quit now: "));
  }

  reading::StatsContents Stats() {
    const auto parsed = reading::ParseStatsFile(ReadBytes(dir_ / "AUGURY.STS"));
    EXPECT_TRUE(parsed.ok()) << parsed.fault.message;
    return parsed.value;
  }

  std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    const std::string log = ReadBytes(dir_ / "AUGURY.ERR");
    for (size_t start = 0, at; (at = log.find("\r\n", start)) != std::string::npos;
         start = at + 2) {
      lines.push_back(log.substr(start, at - start));
    }
    return lines;
  }

  // The run ends with the code, in time, with the console as it was before.
  void ExpectEnd(int code, Millis within = kPatience) {
    const auto from = Clock::now();
    const auto end = door_->WaitExit(within);
    ASSERT_TRUE(end.has_value()) << "still running";
    EXPECT_TRUE(end->exited) << "killed by signal " << end->signal;
    EXPECT_EQ(end->code, code);
    EXPECT_LT(Clock::now() - from, within);
    EXPECT_TRUE(SameMode(consoleBefore_, door_->ConsoleMode())) << "console mode not restored";
  }

  support::TempDir temp_{"veilcard-end"};
  fs::path dir_ = temp_.path();
  std::optional<PtySession> door_;
  termios consoleBefore_{};
};

// Holds the statistics file's lock, as another node in the middle of its save.
class StatsLock {
 public:
  explicit StatsLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    EXPECT_EQ(fcntl(fd_, F_OFD_SETLKW, &lock), 0);
  }
  ~StatsLock() { Release(); }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

TEST_F(RunEnd, TheBoardsHangUpSignalsEndTheDoorAsALostCarrier) {
  enum class Where { Title, Prompt, Deal, Save };
  struct Case {
    int signal;
    Where where;
    const char* name;
  } cases[] = {
      {SIGTERM, Where::Title, "SIGTERM at the title"},
      {SIGHUP, Where::Title, "SIGHUP at the title"},
      {SIGTERM, Where::Prompt, "SIGTERM at the question prompt"},
      {SIGHUP, Where::Prompt, "SIGHUP at the question prompt"},
      {SIGTERM, Where::Deal, "SIGTERM mid-deal"},
      {SIGHUP, Where::Deal, "SIGHUP mid-deal"},
      {SIGTERM, Where::Save, "SIGTERM during the save"},
      {SIGHUP, Where::Save, "SIGHUP during the save"},
  };
  std::int32_t runs = 0;
  std::int32_t readings = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / "AUGURY.ERR");
    ASSERT_NO_FATAL_FAILURE(Start());
    ++runs;
    std::optional<StatsLock> lock;
    if (c.where == Where::Title) {
      ASSERT_TRUE(door_->WaitLine("Press any key to continue: "));
    } else {
      ASSERT_NO_FATAL_FAILURE(ToQuestion());
    }
    if (c.where == Where::Deal) {
      door_->SendLine("Will the deal be cut short?\r");
      ASSERT_TRUE(door_->WaitLine("Your Choice (Q to Quit): "));
      door_->SendLine("1\r");
      ASSERT_TRUE(door_->WaitLine("Do you wish to display each card in ANSI? (Y/n/Q to Quit): "));
      door_->SendLine("n\r");
      ASSERT_TRUE(door_->WaitLine("Press any key to continue: "));
      door_->SendLine("\r");  // the next card is being laid out
    }
    if (c.where == Where::Save) {
      ASSERT_NO_FATAL_FAILURE(Reading("Will the save be cut short? " + std::to_string(runs)));
      ++readings;
      lock.emplace(dir_ / "AUGURY.STS");
      door_->SendLine("q\r");
      door_->Collect(Millis(300));
      ASSERT_TRUE(door_->Running()) << "the save did not wait for the lock";
      EXPECT_EQ(door_->LineOutput().find("Thanks for using"), std::string::npos);
    }
    ::kill(door_->pid(), c.signal);
    if (lock) {
      door_->Collect(Millis(200));
      lock->Release();
    }
    ASSERT_NO_FATAL_FAILURE(ExpectEnd(7, Millis(1000)));
    const auto lines = ErrorLines();
    ASSERT_EQ(lines.size(), 1u) << ReadBytes(dir_ / "AUGURY.ERR");
    EXPECT_TRUE(lines[0].ends_with(" ANN LEE has dropped carrier!")) << lines[0];
    const auto stats = Stats();
    EXPECT_EQ(stats.header.timesInvoked, runs);
    EXPECT_EQ(stats.header.questionsAsked, readings);
    ASSERT_EQ(stats.players.size(), 2u);
    EXPECT_EQ(stats.players[1].timesIn(), runs);
  }
}

TEST_F(RunEnd, AHangUpSignalEndsALocalSessionWithTheSameLogLine) {
  PtySession::Options options;
  options.withLine = false;
  options.workDir = dir_.string();
  door_.emplace(options);
  consoleBefore_ = door_->ConsoleMode();
  ASSERT_TRUE(door_->Start(VEILCARD_BINARY, {"local"}));
  ASSERT_TRUE(door_->WaitScreen("Enter your first and last name (RETURN for SAM SYSOP): "));
  door_->SendConsole("\r");
  ASSERT_TRUE(door_->WaitScreen("Press any key to continue: "));
  ::kill(door_->pid(), SIGTERM);
  ASSERT_NO_FATAL_FAILURE(ExpectEnd(7, Millis(1000)));
  const auto lines = ErrorLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(" SAM SYSOP has dropped carrier!")) << lines[0];
  EXPECT_EQ(Stats().header.timesInvoked, 1);
}

TEST_F(RunEnd, EveryEndOfARunSavesItsReadings) {
  enum class End { HangUp, IdleLimit, F8, TimeLimit };
  struct Case {
    End end;
    const char* name;
    int code;
  } cases[] = {
      {End::HangUp, "the caller hangs up", 7},
      {End::IdleLimit, "the idle limit", 3},
      {End::F8, "the operator's F8", 0},
      {End::TimeLimit, "the time limit", 3},
  };
  std::int32_t runs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool timed = c.end == End::TimeLimit;
    const bool idle = c.end == End::IdleLimit;
    ASSERT_NO_FATAL_FAILURE(Start(timed ? "0.15" : "60", idle ? "0.05" : "5"));
    ++runs;
    ASSERT_NO_FATAL_FAILURE(ToQuestion());
    ASSERT_NO_FATAL_FAILURE(Reading("Will " + std::string(c.name) + " count?"));
    if (c.end == End::HangUp) door_->HangUpLine();
    if (c.end == End::F8) door_->SendConsole("\x1b[19~");
    ASSERT_NO_FATAL_FAILURE(ExpectEnd(c.code, Millis(15'000)));
    const auto stats = Stats();
    EXPECT_EQ(stats.header.timesInvoked, runs);
    EXPECT_EQ(stats.header.questionsAsked, runs);
    EXPECT_EQ(stats.header.layoutTotal(1), runs);
    EXPECT_TRUE(stats.header.recentTopic(1).Text().starts_with("THE "))
        << stats.header.recentTopic(1).Text();
    ASSERT_EQ(stats.players.size(), 2u);
    EXPECT_EQ(stats.players[1].timesIn(), runs);
    EXPECT_EQ(stats.players[1].totalQuestions(), runs);
    EXPECT_EQ(stats.players[1].helpSeen(), 'X');
  }
}

TEST_F(RunEnd, CountsAtTheTopStayThereThroughAReading) {
  const std::int32_t today = reading::DayNumber(Today());
  StatsHeader header;
  header.firstPlayed = today;
  header.counterDate = today;
  header.timesToday = header.scoreSum = kTop;
  for (int i = 0; i < reading::kRisingCounterCount; ++i) RisingCounter(header, i) = kTop;
  header.scoreAverage = 1;
  header.recentTopics.fill(reading::RecentTopic::Unused());
  header.playerCount = 1;
  reading::PlayerRecord ann;
  ann.setName("ANN LEE");
  ann.setTimesIn(kTop);
  ann.setLastDate(today);
  ann.setTotalQuestions(kTop);
  ann.setHelpSeen('X');
  WriteBytes(dir_ / "AUGURY.STS", reading::StatsFileBytes(header, {ann}));

  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ToQuestion());
  ASSERT_NO_FATAL_FAILURE(Reading("Will the counters hold?"));
  door_->SendLine("q\r");
  ASSERT_TRUE(door_->WaitLine("Thanks for using Veilcard Version 1.2!"));
  ASSERT_NO_FATAL_FAILURE(ExpectEnd(0));
  EXPECT_FALSE(fs::exists(dir_ / "AUGURY.ERR")) << ReadBytes(dir_ / "AUGURY.ERR");

  const auto stats = Stats();
  const StatsHeader& after = stats.header;
  EXPECT_EQ(after.timesInvoked, kTop);
  EXPECT_EQ(after.timesToday, kTop);
  EXPECT_EQ(after.questionsAsked, kTop);
  EXPECT_EQ(after.scoreSum, kTop);
  EXPECT_EQ(after.scoreAverage, 1);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(after.layoutTotal(n), kTop) << "layout " << n;
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(after.signifierTotal(n), kTop) << "signifier " << n;
  for (int n = 1; n <= 14; ++n) EXPECT_EQ(after.sentenceTotal(n), kTop) << "sentence " << n;
  EXPECT_TRUE(after.recentTopic(1).Text().starts_with("THE COUNTERS HOLD"))
      << after.recentTopic(1).Text();
  ASSERT_EQ(stats.players.size(), 2u);
  EXPECT_EQ(stats.players[1].timesIn(), kTop);
  EXPECT_EQ(stats.players[1].totalQuestions(), kTop);
}

}  // namespace
}  // namespace e2e
