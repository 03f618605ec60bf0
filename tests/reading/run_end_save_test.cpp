#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "door/error_report.h"
#include "door/exit_hook.h"
#include "platform/test_platform.h"
#include "reading/answer_step.h"
#include "reading/end_session.h"
#include "reading/stats_file.h"
#include "reading/stats_image.h"
#include "reading_fixture.h"

// The run's counts are saved at every end of the run, once.
namespace reading {
namespace {

class RunEndSaveTest : public testing::ReadingTest {
 protected:
  void Register() {
    LoadStatistics(door, session);
    hook_.emplace(door, [this] { SaveStatistics(door, session); });
  }
  StatsContents OnDisk() {
    const auto parsed = ParseStatsFile(ReadFile("AUGURY.STS"));
    EXPECT_TRUE(parsed.ok());
    return parsed.value;
  }
  std::optional<door::ExitHook> hook_;
};

TEST_F(RunEndSaveTest, AnErrorStopSavesWhatTheRunCounted) {
  Register();
  session.player.setTotalQuestions(1);
  EXPECT_EQ(ExitCodeOf([&] {
              door::ErrorReport(door, door::KitError::DisplayFileNotFound, "AUGURY.Q&A");
            }),
            8);
  const StatsContents saved = OnDisk();
  EXPECT_EQ(saved.header.timesInvoked, 1);
  EXPECT_EQ(saved.players[1].timesIn(), 1);
  EXPECT_EQ(saved.players[1].totalQuestions(), 1);
}

TEST_F(RunEndSaveTest, QuitSavesOnceAndTheEndAddsNothingMore) {
  Register();
  SaveStatistics(door, session);
  EXPECT_EQ(OnDisk().header.timesInvoked, 1);
  std::filesystem::remove("AUGURY.STS");  // a second save that wrote would fail loudly
  EXPECT_EQ(ExitCodeOf([&] { EndSession(door, session); }), 0);
  EXPECT_FALSE(std::filesystem::exists("AUGURY.ERR"));
  EXPECT_EQ(Count("Thanks for using"), 1);
}

TEST_F(RunEndSaveTest, AStatisticsFileThatFailsIsReportedOnceAndNotSavedAgain) {
  Register();
  std::filesystem::remove("AUGURY.STS");
  EXPECT_EQ(ExitCodeOf([&] { EndSession(door, session); }), 9);
  EXPECT_EQ(Count("has vanished since the start of the session"), 1);
  EXPECT_EQ(Count("Thanks for using"), 0);
}

// A reading is logged and counted together. For every byte of the answer
// step at which the caller's line can drop (the board's hang-up), the run ends
// through its save with the log and the statistics agreeing: the reading is in
// both or in neither.
TEST_F(RunEndSaveTest, AHangUpAnywhereInTheAnswerLeavesTheLogAndTheCountsAgreeing) {
  const SessionState dealt = session;  // the cards, nothing counted
  // One answer step on a line that drops after dropAfter bytes (never when
  // empty); the caller quits at its prompt. Returns the exit code and what
  // the line carried.
  const auto answer = [&](std::optional<std::size_t> dropAfter) {
    std::filesystem::remove("AUGURY.STS");
    std::filesystem::remove("AUGURY.Q&A");
    platform::TestPlatform line;
    door::DoorState remote(line);
    remote.CallerName = door.CallerName;
    remote.ErrLogName = door.ErrLogName;
    remote.AnsiMode = true;
    remote.LocalMode = false;
    remote.ComPort = 1;
    remote.SessionEnd = door::ClockNow(remote) + 3600;
    remote.TimeCheckOff = true;
    line.OpenLine({});
    SessionState reading = dealt;
    reading.question = "Will I be rich?";
    reading.layoutNumber = 2;
    reading.deal.readingScore = 1;
    LoadStatistics(remote, reading);
    const door::ExitHook save(remote, [&] { SaveStatistics(remote, reading); });
    line.QueueLineBytes("q\r");
    if (dropAfter) line.DropCarrierAfterBytes(*dropAfter);
    const int code = ExitCodeOf([&] { AnswerStep(remote, reading); });
    return std::make_pair(code, line.lineOutput);
  };
  // The reading is in the log and in every count, or in none.
  const auto agreeing = [&](const std::string& round) {
    const std::string log = std::filesystem::exists("AUGURY.Q&A") ? ReadFile("AUGURY.Q&A") : "";
    const int logged = log.find("\r\nQ: Will I be rich?\r\n") != std::string::npos ? 1 : 0;
    const StatsContents disk = OnDisk();
    EXPECT_EQ(disk.header.questionsAsked, logged) << round;
    EXPECT_EQ(disk.header.scoreSum, logged) << round;
    EXPECT_EQ(disk.header.recentTopic(1).Asker(), logged) << round;
    // The choices were counted when they were made, before the answer step.
    EXPECT_EQ(disk.header.layoutTotals, decltype(disk.header.layoutTotals){}) << round;
    EXPECT_EQ(disk.players.at(1).totalQuestions(), 0) << round;
    EXPECT_EQ(disk.header.timesInvoked, 1) << "the run itself is always saved; " << round;
    return logged;
  };

  const auto [code, whole] = answer(std::nullopt);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(agreeing("the line held"), 1);
  const std::string prompt = "press Q to Quit now: ";
  const std::size_t promptEnd = whole.find(prompt);
  ASSERT_NE(promptEnd, std::string::npos);
  int bothWays[2] = {0, 0};
  for (std::size_t dropAfter = 0; dropAfter < promptEnd + prompt.size(); ++dropAfter) {
    EXPECT_EQ(answer(dropAfter).first, 7) << dropAfter;
    ++bothWays[agreeing("line dropped after " + std::to_string(dropAfter) + " bytes")];
  }
  EXPECT_GT(bothWays[0], 0) << "no hang-up came before the log";
  EXPECT_GT(bothWays[1], 0) << "no hang-up came after the log";
}

}  // namespace
}  // namespace reading
