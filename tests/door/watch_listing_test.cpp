#include "door/watch_listing.h"

#include <gtest/gtest.h>

namespace door {
namespace {

using platform::RunningDoor;

TEST(WatchListing, OneLinePerDoor) {
  const std::vector<RunningDoor> doors{
      {".veilcard.h.12.watch", {12, "ANN LEE", "COM1", 41, "choosing a layout"}},
      {".veilcard.h.30.watch", {30, "", "", -1, ""}},
      {".veilcard.h.44.watch", {44, "", "", -1, ""}, false}};
  EXPECT_EQ(WatchListing(doors),
            "door 12: caller ANN LEE, line COM1, 41 minutes left, choosing a layout\n"
            "door 30: caller (not known yet), line (not open yet), no time limit, starting\n"
            "door 44: another user's; watch it as the user the board runs it as\n");
  EXPECT_EQ(WatchListing({}), "No door of this machine is running in this directory.\n");
}

TEST(WatchListing, ChoosesTheNamedDoorOrTheOnlyOne) {
  const std::vector<RunningDoor> one{{"a", {12, {}, {}, -1, {}}}};
  const std::vector<RunningDoor> two{{"a", {12, {}, {}, -1, {}}}, {"b", {30, {}, {}, -1, {}}}};
  EXPECT_EQ(ChooseDoorToWatch(one, 0).index, 0u);
  EXPECT_EQ(ChooseDoorToWatch(two, 30).index, 1u);
  EXPECT_FALSE(ChooseDoorToWatch(two, 0).index);
  EXPECT_EQ(ChooseDoorToWatch(two, 0).message, "Name the door to watch: veilcard --watch PID\n");
  EXPECT_FALSE(ChooseDoorToWatch(one, 99).index);
  EXPECT_EQ(ChooseDoorToWatch(one, 99).message, "No door 99 of this machine runs here.\n");
  EXPECT_FALSE(ChooseDoorToWatch({}, 0).index);
  const std::vector<RunningDoor> others{{"c", {44, {}, {}, -1, {}}, false}};
  EXPECT_FALSE(ChooseDoorToWatch(others, 0).index);
  EXPECT_FALSE(ChooseDoorToWatch(others, 44).index);
}

}  // namespace
}  // namespace door
