#include "door/exit_hook.h"

#include <gtest/gtest.h>

#include "door/door_fixture.h"
#include "door/error_report.h"
#include "door/line_input.h"
#include "door/session_watch.h"

namespace door {
namespace {

using ExitHookTest = DoorTest;

TEST_F(ExitHookTest, EveryEndRunsTheStepOnceBeforeTheLineCloses) {
  struct Case {
    const char* name;
    std::function<void(DoorState&, platform::TestPlatform&)> end;
    int code;
  } cases[] = {
      {"DoorExit", [](DoorState& d, platform::TestPlatform&) { DoorExit(d, 0); }, 0},
      {"carrier loss",
       [](DoorState& d, platform::TestPlatform& machine) {
         machine.SetCarrier(false);
         CheckCarrier(d);
       },
       7},
      {"an error report",
       [](DoorState& d, platform::TestPlatform&) {
         ErrorReport(d, KitError::DisplayFileNotFound, "X");
       },
       8},
      {"F8",
       [](DoorState& d, platform::TestPlatform& machine) {
         machine.QueueLocalKey(platform::TestPlatform::F8);
         LineInput(d, InputOptions::Answer());
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TestPlatform machine;
    DoorState state(machine);
    state.SessionStart = ClockNow(state);
    state.SessionEnd = state.SessionStart + 3600;
    machine.OpenLine({});
    int runs = 0;
    bool lineOpenThen = false;
    const ExitHook hook(state, [&] {
      ++runs;
      lineOpenThen = machine.LineIsOpen();
    });
    EXPECT_EQ(ExitCodeOf([&] { c.end(state, machine); }), c.code);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(lineOpenThen);
    EXPECT_FALSE(machine.LineIsOpen());
    EXPECT_EQ(ExitCodeOf([&] { DoorExit(state, 0); }), 0);
    EXPECT_EQ(runs, 1) << "the step runs at most once";
  }
}

TEST_F(ExitHookTest, AnEndMetInsideTheStepEndsWithItsOwnCodeWithoutRunningItAgain) {
  int runs = 0;
  const ExitHook hook(door, [&] {
    ++runs;
    ErrorReport(door, 10, "the step failed");
  });
  EXPECT_EQ(ExitCodeOf([&] { DoorExit(door, 7); }), 10);
  EXPECT_EQ(runs, 1);
}

TEST_F(ExitHookTest, TheStepIsGoneWhenTheRegistrationEnds) {
  int runs = 0;
  {
    const ExitHook hook(door, [&] { ++runs; });
  }
  EXPECT_EQ(ExitCodeOf([&] { DoorExit(door, 0); }), 0);
  EXPECT_EQ(runs, 0);
}

TEST_F(ExitHookTest, TheBoardsHangUpSignalIsACarrierLossLocallyToo) {
  for (const bool local : {false, true}) {
    SCOPED_TRACE(local ? "local" : "remote");
    door.LocalMode = local;
    io.SignalHangUpAt(io.MonotonicMillis() + 5000);
    EXPECT_EQ(ExitCodeOf([&] { LineInput(door, InputOptions::Answer()); }), 7);
    EXPECT_NE(io.localOutput.find(" JOHN SMITH has dropped carrier!"), std::string::npos);
    io.localOutput.clear();
    io.OpenLine({});
  }
}

}  // namespace
}  // namespace door
