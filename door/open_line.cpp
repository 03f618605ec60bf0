#include "door/open_line.h"

#include "door/caller_line.h"
#include "door/error_report.h"
#include "door/port_string.h"

namespace door {

void OpenCallerLine(DoorState& door) {
  constexpr int kAttempts = 10;
  if (door.ComPort == 0) door.ComPort = PortNumberOf(door.PortSpec);
  const platform::LineSettings settings = PortLineSettings(door.PortSpec, door.comDevices);
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (!settings.device.empty() && door.io.OpenLine(settings)) {
      StartCallerLine(door);
      return;
    }
    if (attempt < kAttempts) door.io.Sleep(1000);
  }
  ErrorReport(door, -1, "DoorInit SUB.");
}

}  // namespace door
