// Starts the door the way the program entry does, then greets the caller and
// waits at one prompt, so that end-to-end tests can look at the start-up alone.
#include <iostream>
#include <string>

#include "door/command_line.h"
#include "door/door_exit.h"
#include "door/door_init.h"
#include "door/door_state.h"
#include "door/error_report.h"
#include "door/line_input.h"
#include "door/output.h"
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
  try {
    if (!line.fault.empty())
      door::DetailedErrorReport(door, door::KitError::FileSharingTimeout, "DoorInit SUB.",
                                line.fault + ".");
    door.lineHandoff = line.line;
    door::DoorInit(door, line.text);
    door::ColorPrint(door, Colour::LightGrey, Newline::Yes,
                     "Welcome, " + door.CallerName + (door.AnsiMode ? " (ANSI)" : ""));
    door::LineInput(door, {.maxLength = 1, .promptText = "Press Enter to end: "});
    door::DoorExit(door, 0);
  } catch (const door::ExitRequest& request) {
    return request.code;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return Run(argc, argv);
}
