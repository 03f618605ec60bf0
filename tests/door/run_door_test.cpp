#include "door/run_door.h"

#include <cstdio>
#include <new>
#include <stdexcept>

#include "door/door_exit.h"
#include "door_fixture.h"
#include "support/test_support.h"

namespace door {
namespace {

using RunDoorTest = DoorTest;

TEST_F(RunDoorTest, GivesTheCodeOfADoorExitOrZeroOnReturn) {
  EXPECT_EQ(RunDoor(door, [&] { DoorExit(door, 3); }), 3);
  EXPECT_EQ(RunDoor(door, [] {}), 0);
  EXPECT_TRUE(io.localOutput.empty());
}

struct FaultCase {
  const char* name;
  std::function<void()> program;
  const char* what;
};

TEST_F(RunDoorTest, ReportsAnyOtherExceptionAsAnErrorAndEndsTheDoor) {
  const FaultCase cases[] = {
      {"logic error", [] { throw std::logic_error("deal index out of range"); },
       "deal index out of range"},
      {"memory", [] { throw std::bad_alloc(); }, "std::bad_alloc"},
      {"not an exception", [] { throw 42; }, "unknown exception"},
  };
  for (const FaultCase& fault : cases) {
    SCOPED_TRACE(fault.name);
    io.OpenLine({});
    io.localOutput.clear();
    io.standardError.clear();
    std::remove("AUGURY.ERR");
    io.consoleShown = false;

    EXPECT_EQ(RunDoor(door, fault.program), kFaultExitCode);

    const std::string entry = FaultMessage(fault.what) + "\r\n";
    EXPECT_EQ(io.localOutput, entry);
    EXPECT_EQ(support::ReadFile("AUGURY.ERR"), entry);
    EXPECT_EQ(io.standardError, FaultMessage(fault.what) + "\n");
    EXPECT_FALSE(io.LineIsOpen());  // the line is handed back as by every DoorExit
  }
}

TEST(FaultMessageTest, NamesTheFault) {
  EXPECT_EQ(FaultMessage("std::bad_alloc"), "The door met an unexpected fault: std::bad_alloc.");
}

}  // namespace
}  // namespace door
