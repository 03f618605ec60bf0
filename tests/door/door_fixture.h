#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "door/door_exit.h"
#include "door/door_state.h"
#include "platform/test_platform.h"
#include "support/test_support.h"

namespace door {

// A remote call with ANSI on, a caller named JOHN SMITH, 45 minutes left and
// the default idle limit, on the scripted test machine. The current directory
// of a test is a fresh temporary folder.
class DoorTest : public ::testing::Test {
 protected:
  DoorTest() : door(io) {
    door.CallerName = "JOHN SMITH";
    door.ProgramTitle = "Veilcard!  v1.1";
    door.ErrLogName = "AUGURY.ERR";
    door.AnsiMode = true;
    door.LocalMode = false;
    door.ComPort = 1;
    door.SessionStart = ClockNow(door);
    door.SessionEnd = door.SessionStart + 45 * 60;
    door.TimeLeft = 45 * 60;
    io.OpenLine({});
  }

  void SetUp() override { folder_.emplace("veilcard-door"); }
  void TearDown() override { folder_.reset(); }

  // Runs the door code and gives the exit code it ended with, or nullopt when it
  // returned normally.
  static std::optional<int> ExitCodeOf(const std::function<void()>& run) {
    return support::ExitCodeOf(run);
  }

  // Milliseconds from now on the monotonic clock, for scripted arrivals.
  std::int64_t After(std::int64_t millis) { return io.MonotonicMillis() + millis; }

  // Forgets everything recorded so far.
  void ClearRecords() {
    io.lineOutput.clear();
    io.localOutput.clear();
    io.videoWrites.clear();
  }

  platform::TestPlatform io;
  DoorState door;

 private:
  std::optional<support::TempCurrentDir> folder_;
};

}  // namespace door
