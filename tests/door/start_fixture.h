#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "door/door_exit.h"
#include "door/session.h"
#include "platform/test_platform.h"

namespace door {

// A door on the scripted platform, run in a fresh directory of its own that
// plays the board's door directory.
class StartFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    directory_ = std::filesystem::temp_directory_path() /
                 ("veilcard-start-" + std::to_string(::getpid()) + "-" + test->test_suite_name() +
                  "-" + test->name());
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
    door.ProgramTitle = "Veilcard!  v1.1";
    door.HelpName = "AUGURY.HLP";
    door.ErrLogName = "AUGURY.ERR";
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }

  static void Write(const std::string& name, const std::string& contents) {
    std::ofstream(name, std::ios::binary) << contents;
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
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
    try {
      routine();
    } catch (const ExitRequest& request) {
      return request.code;
    }
    return -1;
  }

  platform::TestPlatform io;
  DoorState door{io};

 private:
  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

}  // namespace door
