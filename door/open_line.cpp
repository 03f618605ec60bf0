#include "door/open_line.h"

#include <string>

#include "door/caller_line.h"
#include "door/connect_address.h"
#include "door/error_report.h"
#include "door/port_string.h"
#include "door/shared_file.h"

namespace door {

namespace {

constexpr int kAttempts = 10;
constexpr std::int64_t kConnectRetryMillis = 500;
// The board's port gets this long in all, however slow each attempt is.
constexpr std::int64_t kConnectAllowanceMillis = 5000;

[[noreturn]] void ConnectFailed(DoorState& door, const std::string& reason) {
  DetailedErrorReport(door, KitError::FileSharingTimeout, "DoorInit SUB.",
                      "Could not connect to " + door.lineHandoff.address + ": " + reason + ".");
}

// Tries the board's port until it answers or the allowance is spent; an
// address that can never work is not tried at all.
void ConnectLine(DoorState& door, platform::LineSettings settings) {
  if (const std::string problem = ConnectAddressProblem(settings.connectAddress); !problem.empty())
    ConnectFailed(door, "the address " + problem);
  const std::int64_t deadline = door.io.MonotonicMillis() + kConnectAllowanceMillis;
  settings.connectDeadline = deadline;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (door.io.OpenLine(settings)) {
      StartCallerLine(door);
      return;
    }
    // Another attempt only when some of the allowance is left after the pause,
    // and never once the door has been told to hang up.
    if (deadline - door.io.MonotonicMillis() <= kConnectRetryMillis || attempt == kAttempts ||
        door.io.HangUpSignalled())
      break;
    door.io.Sleep(kConnectRetryMillis);
  }
  ConnectFailed(door, door.io.LastFileFault().reason);
}

void OpenHandoffLine(DoorState& door) {
  const LineHandoff& handoff = door.lineHandoff;
  if (door.io.LineIsOpen()) return;  // kept open since the name prompt or the probe
  const platform::LineSettings settings = HandoffLineSettings(handoff);
  if (handoff.kind == LineHandoff::Kind::Connect) {
    ConnectLine(door, settings);
    return;
  }
  if (door.io.OpenLine(settings)) {
    StartCallerLine(door);
    return;
  }
  // A descriptor named on the command line is a bad option; one from the
  // drop file is a damaged drop file.
  const std::string reason = door.io.LastFileFault().reason;
  const bool named = handoff.fromCommandLine;
  DetailedErrorReport(door, named ? KitError::FileSharingTimeout : KitError::DropFileNotFound,
                      named ? "DoorInit SUB." : "DoorInfo FN.",
                      handoff.origin + " " + reason + ".");
}

}  // namespace

platform::LineSettings HandoffLineSettings(const LineHandoff& handoff) {
  platform::LineSettings settings;
  switch (handoff.kind) {
    case LineHandoff::Kind::PortString:
    case LineHandoff::Kind::StandardIo:
      settings.device = "STDIO";
      break;
    case LineHandoff::Kind::Socket:
    case LineHandoff::Kind::SerialHandle:
      settings.descriptor = handoff.descriptor;
      settings.descriptorIsSocket = handoff.kind == LineHandoff::Kind::Socket;
      break;
    case LineHandoff::Kind::Connect:
      settings.connectAddress = handoff.address;
      break;
  }
  return settings;
}

void OpenCallerLine(DoorState& door) {
  if (door.lineHandoff.kind != LineHandoff::Kind::PortString) {
    OpenHandoffLine(door);
    return;
  }
  if (door.ComPort == 0) door.ComPort = PortNumberOf(door.PortSpec);
  const platform::LineSettings settings = PortLineSettings(door.PortSpec, door.comDevices);
  if (settings.device.empty()) {
    OpenErrorReport(door, "DoorInit SUB.", door.PortSpec.substr(0, door.PortSpec.find(':')),
                    "no device for this port");
  }
  platform::FileFault fault;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (door.io.OpenLine(settings)) {
      StartCallerLine(door);
      return;
    }
    fault = door.io.LastFileFault();
    // Only a device held by another program can clear up by waiting.
    if (fault.kind != platform::FileFault::Kind::Busy) break;
    if (attempt < kAttempts) door.io.Sleep(1000);
  }
  OpenErrorReport(door, "DoorInit SUB.", settings.device, OpenFailureReason(fault));
}

}  // namespace door
