#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// The sample screens in data/ are what tools/make_art.py draws, byte for byte:
// a change to either without the other is caught here.
TEST(MakeArtTool, ReproducesTheCommittedScreens) {
  const support::TempDir out("veilcard-art");
  const std::string command = std::string("python3 '") + VEILCARD_SOURCE_DIR +
                              "/tools/make_art.py' '" + out.string() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::set<std::string> drawn;
  for (const auto& entry : fs::directory_iterator(out.path())) {
    drawn.insert(entry.path().filename().string());
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"AUGURY.CL1", "AUGURY.CL2", "AUGURY.CL3", "AUGURY.CL4",
                                          "AUGURY.CL5", "AUGURY.HLP", "AUGURY.SCR"}));
  const fs::path data = fs::path(VEILCARD_SOURCE_DIR) / "data";
  for (const std::string& name : drawn) {
    EXPECT_TRUE(support::ReadFile(out.File(name)) == support::ReadFile(data / name))
        << "data/" << name << " differs from what tools/make_art.py draws: run it to update data/";
  }
}

}  // namespace
