// A small door on the door kit alone, for the end-to-end tests and benchmarks:
//   kit_demo <line device | LOCAL> [idle seconds] [session seconds]
// It draws the status lines, asks "Name? " until the caller types "quit", and
// greets each name on both sides. Errors go to KITDEMO.ERR in the current
// directory; the exit code is the door's.
#include <string>

#include "door/door_exit.h"
#include "door/door_state.h"
#include "door/error_report.h"
#include "door/line_input.h"
#include "door/output.h"
#include "door/session_watch.h"
#include "door/text.h"
#include "platform/linux_platform.h"

namespace {

using door::Colour;
using door::Newline;

void RunDemo(door::DoorState& door, int argc, char** argv) {
  const std::string device = argc > 1 ? argv[1] : "LOCAL";
  const int idleSeconds = argc > 2 ? static_cast<int>(door::ReadNumber(argv[2])) : 300;
  const int sessionSeconds = argc > 3 ? static_cast<int>(door::ReadNumber(argv[3])) : 3600;

  door.ProgramTitle = "Kit demo";
  door.ErrLogName = "KITDEMO.ERR";
  door.CallerName = "TEST CALLER";
  door.AnsiMode = true;
  door.LocalMode = device == "LOCAL";
  door.IdleLimit = idleSeconds;
  door.SessionStart = door::ClockNow(door);
  door.SessionEnd = door.SessionStart + sessionSeconds;
  door.TimeLeft = sessionSeconds;
  if (!door.LocalMode) {
    platform::LineSettings settings;
    settings.device = device;
    settings.ignoreCarrierDetect = true;
    if (!door.io.OpenLine(settings)) door::ErrorReport(door, 9, "Cannot open the line " + device);
    door.ComPort = 1;
    door::CheckCarrier(door);
  }
  door::ClearScreen(door);
  door::StatusLine(door);
  door::ColorPrint(door, door::Attribute(Colour::Yellow, Colour::Blue), Newline::Yes,
                   "Kit demo ready.");
  for (;;) {
    const std::string name = door::LineInput(
        door, {.maxLength = 20, .inputColour = Colour::Yellow, .promptText = "Name? "});
    if (name == "quit") door::DoorExit(door, 0);
    door::ColorPrint(door, Colour::LightCyan, Newline::Yes, "Hello, " + name);
  }
}

}  // namespace

int main(int argc, char** argv) {
  platform::LinuxPlatform io;
  door::DoorState door(io);
  try {
    RunDemo(door, argc, argv);
  } catch (const door::ExitRequest& request) {
    return request.code;
  }
  return 0;
}
