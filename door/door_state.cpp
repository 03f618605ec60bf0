#include "door/door_state.h"

#include <cmath>

namespace door {

DoorState::DoorState(platform::Platform& platform)
    : io(platform),
      clockBaseSeconds(platform.SecondsSinceMidnight()),
      clockBaseMillis(platform.MonotonicMillis()) {}

std::int32_t ClockNow(const DoorState& door) {
  const double elapsed =
      static_cast<double>(door.io.MonotonicMillis() - door.clockBaseMillis) / 1000.0;
  return static_cast<std::int32_t>(std::lround(door.clockBaseSeconds + elapsed));
}

}  // namespace door
