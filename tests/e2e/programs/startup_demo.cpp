// Starts the door the way the program entry does, then greets the caller and
// waits at one prompt, so that end-to-end tests can look at the start-up alone.
#include <iostream>
#include <string>

#include "door/command_line.h"
#include "door/door_exit.h"
#include "door/door_start.h"
#include "door/door_state.h"
#include "door/line_input.h"
#include "door/output.h"
#include "door/run_door.h"
#include "platform/linux_platform.h"
#include "reading/door_identity.h"

namespace {

using door::Colour;
using door::Newline;

int Run(int argc, char** argv) {
  const door::CommandLine line = door::ParseCommandLine(argc, argv);
  // Neither touches the console or any file.
  if (line.help || line.version) {
    std::cout << (line.help ? door::UsageText() : door::VersionText());
    return 0;
  }
  platform::LinuxPlatform machine;
  door::DoorState door(machine);
  reading::NameTheDoor(door);
  return door::RunDoor(door, [&] {
    door::RefuseBadOptions(door, line);
    door::StartFromCommandLine(door, line);
    door::ColorPrint(door, Colour::LightGrey, Newline::Yes,
                     "Welcome, " + door.CallerName + (door.AnsiMode ? " (ANSI)" : ""));
    door::LineInput(door, {.maxLength = 1, .promptText = "Press Enter to end: "});
    door::DoorExit(door, 0);
  });
}

}  // namespace

int main(int argc, char** argv) {
  return Run(argc, argv);
}
