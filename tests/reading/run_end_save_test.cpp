#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "door/error_report.h"
#include "door/exit_hook.h"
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

}  // namespace
}  // namespace reading
