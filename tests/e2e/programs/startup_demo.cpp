// Starts the door the way the program entry does, then greets the caller and
// waits at one prompt, so that end-to-end tests can look at the start-up alone.
#include <string>

#include "door/door_exit.h"
#include "door/door_init.h"
#include "door/input.h"
#include "door/session.h"
#include "door/start_mode.h"
#include "door/terminal.h"
#include "platform/linux_platform.h"

namespace {

int Run(int argc, char** argv) {
  platform::LinuxPlatform machine;
  door::DoorState door(machine);
  door.ProgramTitle = "Veilcard!  v1.1";
  door.HelpName = "AUGURY.HLP";
  door.ErrLogName = "AUGURY.ERR";
  try {
    door::DoorInit(door, door::CommandLineText(argc, argv));
    door::ColorPrint(door, 7, 1, "Welcome, " + door.CallerName + (door.AnsiMode ? " (ANSI)" : ""));
    door::LineInput(door, 7, 1, 0, "", 7, "", "Press Enter to end: ");
    door::DoorExit(door, 0);
  } catch (const door::ExitRequest& request) {
    return request.code;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return Run(argc, argv);
}
