#include "door/open_line.h"

#include <cstdint>

#include "door/error_report.h"
#include "door/port_string.h"

namespace door {

void OpenCallerLine(DoorState& door) {
  constexpr int kAttempts = 10;
  if (door.ComPort == 0) door.ComPort = PortNumberOf(door.PortSpec);
  platform::LineSettings settings = PortLineSettings(door.PortSpec, door.comDevices);
  // A caller who reads nothing for the idle limit is gone, like one who types nothing.
  settings.stallLimitMillis = std::int64_t{door.IdleLimit} * 1000;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (!settings.device.empty() && door.io.OpenLine(settings)) return;
    if (attempt < kAttempts) door.io.Sleep(1000);
  }
  ErrorReport(door, -1, "DoorInit SUB.");
}

}  // namespace door
