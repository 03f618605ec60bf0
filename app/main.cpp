// The program entry: a Linux machine, the door kit and the reading program.
#include <cstdlib>
#include <iostream>
#include <string>

#include "door/command_line.h"
#include "door/door_init.h"
#include "door/door_state.h"
#include "door/error_report.h"
#include "door/run_door.h"
#include "platform/linux_platform.h"
#include "reading/data_files.h"
#include "reading/door_identity.h"
#include "reading/program_flow.h"
#include "reading/session_state.h"

namespace {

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
  reading::SessionState session;
  return door::RunDoor(door, [&] {
    // A door started outside its directory ends before it creates any file there.
    reading::CheckDataFiles(door);
    if (!line.fault.empty())
      door::DetailedErrorReport(door, door::KitError::FileSharingTimeout, "DoorInit SUB.",
                                line.fault + ".");
    door.lineHandoff = line.line;
    // Boards that write BBSDEV.DRP name it in the environment.
    if (const char* drop = std::getenv("BBSDEV_DRP")) door.bbsdevDropFile = drop;
    door::DoorInit(door, line.text);
    reading::RunProgram(door, session);
  });
}

}  // namespace

int main(int argc, char** argv) {
  return Run(argc, argv);
}
