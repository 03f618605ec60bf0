#include "door/watch_note.h"

#include <gtest/gtest.h>

#include "door/session_watch.h"
#include "door_fixture.h"

namespace door {
namespace {

using WatchNoteTest = DoorTest;

TEST_F(WatchNoteTest, TheListingFollowsTheCallerTheMinutesAndThePrompt) {
  door.PortSpec = "COM2:38400,N,8,1";
  StatusLine(door);
  ASSERT_FALSE(io.watchInfos.empty());
  EXPECT_EQ(io.watchInfos.back(), (platform::WatchInfo{0, "JOHN SMITH", "COM2", 45, ""}));
  WatchActivity(door, "choosing a layout");
  EXPECT_EQ(io.watchInfos.back().activity, "choosing a layout");
  door.lineHandoff.kind = LineHandoff::Kind::Socket;
  door.TimeCheckOff = true;
  PublishWatchInfo(door);
  EXPECT_EQ(io.watchInfos.back(),
            (platform::WatchInfo{0, "JOHN SMITH", "socket", -1, "choosing a layout"}));
  door.LocalMode = true;
  PublishWatchInfo(door);
  EXPECT_EQ(io.watchInfos.back().line, "local");
}

}  // namespace
}  // namespace door
