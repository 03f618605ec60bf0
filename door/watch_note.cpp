#include "door/watch_note.h"

#include <string>

namespace door {

namespace {

std::string LineText(const DoorState& door) {
  if (door.LocalMode) return "local";
  switch (door.lineHandoff.kind) {
    case LineHandoff::Kind::Socket:
      return "socket";
    case LineHandoff::Kind::SerialHandle:
      return "serial handle";
    case LineHandoff::Kind::Connect:
      return "connection";
    case LineHandoff::Kind::StandardIo:
      return "standard I/O";
    case LineHandoff::Kind::PortString:
      break;
  }
  return door.PortSpec.substr(0, door.PortSpec.find(':'));
}

}  // namespace

void WatchActivity(DoorState& door, std::string_view activity) {
  door.watchActivity = activity;
  PublishWatchInfo(door);
}

void PublishWatchInfo(DoorState& door) {
  platform::WatchInfo info;
  info.caller = door.CallerName;
  info.line = LineText(door);
  info.minutesLeft = door.TimeCheckOff ? -1 : door.ShownMinutes;
  info.activity = door.watchActivity;
  door.io.SetWatchInfo(info);
}

}  // namespace door
