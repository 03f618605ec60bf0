#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "door_files.h"
#include "pty_harness.h"

// A sysop's install: `cmake --install` into a fresh prefix, a door directory
// made from share/veilcard/ as the README says, and the installed program run
// there.
namespace e2e {
namespace {

namespace fs = std::filesystem;

class Install : public ::testing::Test {
 protected:
  support::TempDir temp_{"veilcard-install"};
  fs::path root_ = temp_.path();
};

TEST_F(Install, PrefixGivesAProgramASampleDoorDirectoryAndAManualPage) {
  const fs::path prefix = root_ / "prefix";
  const std::string command = std::string("'") + VEILCARD_CMAKE + "' --install '" +
                              VEILCARD_BUILD_DIR + "' --prefix '" + prefix.string() + "' > '" +
                              (root_ / "install.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadBytes(root_ / "install.log");

  const fs::path program = prefix / "bin" / "veilcard";
  ASSERT_TRUE(fs::is_regular_file(program));
  EXPECT_EQ(::access(program.c_str(), X_OK), 0);
  EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "man" / "man6" / "veilcard.6"));
  // The page describes the door as it is: ports up to 99, every exit code.
  const std::string page = ReadBytes(prefix / "share" / "man" / "man6" / "veilcard.6");
  EXPECT_NE(page.find("Port number 1 to 99"), std::string::npos);
  EXPECT_NE(page.find("COM99="), std::string::npos);
  for (const char* code : {"0", "1", "2", "3", "4", "5", "7", "8", "9", "10"})
    EXPECT_NE(page.find(std::string(".B ") + code + "\n"), std::string::npos) << code;

  // The packed sample files, each as in data/, and not the card source.
  const fs::path sample = prefix / "share" / "veilcard";
  const fs::path data = fs::path(VEILCARD_SOURCE_DIR) / "data";
  for (const char* name : {"AUGURY.OVL", "AUGURY.CL1", "AUGURY.CL2", "AUGURY.CL3", "AUGURY.CL4",
                           "AUGURY.CL5", "AUGURY.SCR", "AUGURY.HLP", "VEILCARD.CFG"}) {
    ASSERT_TRUE(fs::is_regular_file(sample / name)) << name;
    EXPECT_EQ(ReadBytes(sample / name), ReadBytes(data / name)) << name;
  }
  for (const auto& entry : fs::directory_iterator(sample))
    EXPECT_TRUE(entry.is_regular_file()) << entry.path();

  // A door directory from a copy of the sample, and a local session in it.
  const fs::path door = root_ / "door";
  fs::copy(sample, door);
  PtySession::Options options;
  options.withLine = false;
  options.workDir = door.string();
  PtySession session(options);
  ASSERT_TRUE(session.Start(program.string(), {"LOCAL"}));
  ASSERT_TRUE(session.WaitScreen("(RETURN for SAM SYSOP): "));
  session.SendConsole("\r");
  ASSERT_TRUE(session.WaitScreen("Press any key to continue: "));
  ASSERT_TRUE(session.WaitScreen(" SAM SYSOP (LOCAL) "));
  session.SendConsole("\x1b[19~");  // F8
  const auto end = session.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->code, 0);
  EXPECT_TRUE(fs::is_regular_file(door / "AUGURY.STS"));
  // The installed sample itself is never written to.
  EXPECT_FALSE(fs::exists(sample / "AUGURY.STS"));
}

}  // namespace
}  // namespace e2e
