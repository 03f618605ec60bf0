#include "reading/data_files.h"

#include <filesystem>

#include "reading_fixture.h"

namespace reading {
namespace {

using testing::ReadingTest;

class DataFilesTest : public ReadingTest {
 protected:
  static constexpr const char* kNames[] = {"AUGURY.OVL", "AUGURY.CL1", "AUGURY.CL2", "AUGURY.CL3",
                                           "AUGURY.CL4", "AUGURY.CL5", "AUGURY.SCR"};
  void WriteAll() {
    for (const char* name : kNames) WriteFile(name, "x");
  }
};

TEST_F(DataFilesTest, AllPresentLetsTheDoorStart) {
  WriteAll();
  CheckDataFiles(door);  // returns: nothing to report
  EXPECT_EQ(io.localOutput, "");
}

// Each missing file ends the door as the reading would have, without creating
// an error log in what is likely the wrong directory.
TEST_F(DataFilesTest, EachMissingFileEndsTheDoorAndCreatesNoLog) {
  struct Case {
    const char* name;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {"AUGURY.OVL", 9, "The card text file AUGURY.OVL is missing.\r\n"},
      {"AUGURY.CL3", 9, "Layout file AUGURY.CL3 is missing.\r\n"},
      {"AUGURY.SCR", 8,
       "Error #8 occured within the PrintFile SUB.\r\n      * AUGURY.SCR was not found.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll();
    std::filesystem::remove(c.name);
    io.localOutput.clear();
    EXPECT_EQ(ExitCodeOf([&] { CheckDataFiles(door); }), c.exitCode);
    EXPECT_EQ(io.localOutput, c.message);
    EXPECT_FALSE(std::filesystem::exists("AUGURY.ERR"));
  }
}

}  // namespace
}  // namespace reading
