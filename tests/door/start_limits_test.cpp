#include <gtest/gtest.h>

#include <vector>

#include "door/start_mode.h"
#include "door/time_limit.h"

namespace door {
namespace {

TEST(ChooseStartMode, CommandLineTable) {
  using Kind = StartChoice::Kind;
  struct Case {
    const char* commandLine;
    StartChoice choice;
  } cases[] = {
      {"", {Kind::Local, "", ""}},
      {"LOCAL", {Kind::Local, "LOCAL", ""}},
      {"local", {Kind::Local, "LOCAL", ""}},
      {"None", {Kind::Local, "NONE", ""}},
      {"?", {Kind::Help, "", ""}},
      {"LOCAL ", {Kind::ConfigFile, "", "LOCAL "}},
      {"/bbs/doors/Veilcard.cfg", {Kind::ConfigFile, "", "/bbs/doors/Veilcard.cfg"}},
      {"VEILCARD.CFG ", {Kind::ConfigFile, "", "VEILCARD.CFG "}},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseStartMode(c.commandLine), c.choice) << c.commandLine;
}

TEST(CommandLineText, JoinsTheArgumentsAsABoardPassesThem) {
  struct Case {
    std::vector<const char*> argv;
    const char* text;
  } cases[] = {
      {{"veilcard"}, ""},
      {{"veilcard", "local"}, "local"},
      {{"veilcard", "Node1.cfg"}, "Node1.cfg"},  // case kept: a file name opens as written
      {{"veilcard", "  ", "NONE"}, "NONE"},      // leading blanks removed
      {{"veilcard", "NODE.CFG "}, "NODE.CFG "},  // trailing blanks kept
      {{"veilcard", "a", "b"}, "a b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommandLineText(static_cast<int>(c.argv.size()), c.argv.data()), c.text) << c.text;
  }
}

TEST(SessionTimeLimit, DropMinutesCappedByMaxTime) {
  constexpr std::int32_t kStart = 50000;
  struct Case {
    double maxTime;  // no MAXTIME= at all reads as 0
    std::int32_t dropMinutes;
    SessionTimes times;
  } cases[] = {
      {30, 45, {kStart + 1800, 1800}},
      {30, 20, {kStart + 1200, 1200}},
      {0, 45, {kStart + 2700, 2700}},
      {-5, 45, {kStart + 2700, 2700}},
      {45, 45, {kStart + 2700, 2700}},
      {0.5, 45, {kStart + 30, 30}},
      {30, 0, {kStart, 0}},
      {30, -3, {kStart - 180, -180}},
      {1e12, 45, {kStart + 2700, 2700}},
  };
  for (const Case& c : cases) {
    const std::int32_t end = c.maxTime == 0 ? 0 : MaxTimeEnd(c.maxTime, kStart);
    EXPECT_EQ(SessionTimeLimit(kStart, end, c.dropMinutes), c.times) << c.maxTime;
  }
}

TEST(MaxTimeEnd, RoundedSecondsFromTheStart) {
  EXPECT_EQ(MaxTimeEnd(30, 1000), 2800);
  EXPECT_EQ(MaxTimeEnd(0, 1000), 0);
  EXPECT_EQ(MaxTimeEnd(-2, 1000), -120);
  EXPECT_EQ(MaxTimeEnd(0.0125, 1000), 1001);
  EXPECT_EQ(MaxTimeEnd(1e12, 86000), 2147483647);
}

TEST(IdleLimitOf, MinutesToWholeSeconds) {
  EXPECT_EQ(IdleLimitOf(5), 300);
  EXPECT_EQ(IdleLimitOf(2.5), 150);
  EXPECT_EQ(IdleLimitOf(0.0125), 1);
  EXPECT_EQ(IdleLimitOf(0.00833333), 0);
}

}  // namespace
}  // namespace door
