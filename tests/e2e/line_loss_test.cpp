#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "caller_run_fixture.h"

// A caller whose line drops, or stops taking output, in the middle of a run:
// the door ends at once with the right code, logs why and saves the run.
namespace e2e {
namespace {

using LineLoss = CallerRunTest;

// The way to a deal: a question, the 21 card spread, colour pictures.
constexpr Prompt kToADeal[] = {
    {"Press any key to continue: ", "\r"},
    {"\r\n: ", "Will the sun shine on Sunday?\r"},
    {"Your Choice (Q to Quit): ", "2\r"},
    {"Choose your signifier (Q to Quit): ", "9\r"},
    {"Do you wish to display each card in ANSI? (Y/n/Q to Quit): ", ""},
};

TEST_F(LineLoss, HangingUpDuringADealEndsTheDoorWithCodeSeven) {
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

TEST_F(LineLoss, HangingUpDuringALongListingEndsTheDoorWithCodeSeven) {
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
TEST_F(LineLoss, ACallerWhoStopsReadingIsEndedAtTheIdleLimit) {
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
