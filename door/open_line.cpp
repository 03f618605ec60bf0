#include "door/open_line.h"

#include "door/error_report.h"
#include "door/port_string.h"
#include "door/shared_file.h"

namespace door {

void OpenCallerLine(DoorState& door) {
  constexpr int kAttempts = 10;
  if (door.ComPort == 0) door.ComPort = PortNumberOf(door.PortSpec);
  const platform::LineSettings settings = PortLineSettings(door.PortSpec, door.comDevices);
  if (settings.device.empty()) {
    OpenErrorReport(door, "DoorInit SUB.", door.PortSpec.substr(0, door.PortSpec.find(':')),
                    "no device for this port");
  }
  platform::FileFault fault;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (door.io.OpenLine(settings)) return;
    fault = door.io.LastFileFault();
    // Only a device held by another program can clear up by waiting.
    if (fault.kind != platform::FileFault::Kind::Busy) break;
    if (attempt < kAttempts) door.io.Sleep(1000);
  }
  OpenErrorReport(door, "DoorInit SUB.", settings.device, OpenFailureReason(fault));
}

}  // namespace door
