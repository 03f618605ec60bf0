#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "door/door_exit.h"
#include "door/door_state.h"
#include "platform/test_platform.h"
#include "support/test_support.h"

namespace door {

// A door on the scripted platform, run in a fresh directory of its own that
// plays the board's door directory.
class StartFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_.emplace("veilcard-start");
    door.ProgramTitle = "Veilcard!  v1.1";
    door.HelpName = "AUGURY.HLP";
    door.ErrLogName = "AUGURY.ERR";
  }
  void TearDown() override { directory_.reset(); }

  static void Write(const std::string& name, const std::string& contents) {
    support::WriteFile(name, contents);
  }
  static std::string Read(const std::string& name) { return support::ReadFile(name); }
  static std::string Fixture(const std::string& name) {
    return Read(std::string(VEILCARD_SOURCE_DIR) + "/tests/door/fixtures/" + name);
  }
  // Copies a board's drop file into the door directory under the given name.
  static void CopyFixture(const std::string& fixture, const std::string& name) {
    Write(name, Fixture(fixture));
  }

  // Runs a door routine; the exit code when it ends the door, else -1.
  template <typename Routine>
  int ExitCodeOf(Routine routine) {
    return support::ExitCodeOf(routine).value_or(-1);
  }

  platform::TestPlatform io;
  DoorState door{io};

 private:
  std::optional<support::TempCurrentDir> directory_;
};

}  // namespace door
