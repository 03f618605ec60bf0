// The program entry: a Linux machine, the door kit and the reading program.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "door/command_line.h"
#include "door/door_state.h"
#include "door/run_door.h"
#include "door/watch_listing.h"
#include "platform/linux_platform.h"
#include "platform/linux_system_probe.h"
#include "platform/watch_viewer.h"
#include "reading/door_identity.h"
#include "reading/door_run.h"
#include "reading/reading_check.h"
#include "reading/session_state.h"

namespace {

// Lists this machine's doors running here and shows one's screen live.
int RunWatch(const door::CommandLine& line) {
  const std::vector<platform::RunningDoor> doors = platform::FindRunningDoors();
  std::cout << door::WatchListing(doors);
  const door::WatchChoice choice = door::ChooseDoorToWatch(doors, line.watchPid);
  if (!choice.index) {
    std::cout << choice.message;
    return doors.size() > 1 && line.watchPid == 0 ? 0 : 1;
  }
  const platform::RunningDoor& chosen = doors[*choice.index];
  std::cout << "Watching door " << chosen.info.pid << "; q or Ctrl-C leaves it.\n" << std::flush;
  switch (platform::WatchDoor(chosen)) {
    case platform::WatchEnd::Detached:
      std::cout << "Left door " << chosen.info.pid << "; its call goes on.\n";
      return 0;
    case platform::WatchEnd::DoorEnded:
      std::cout << "Door " << chosen.info.pid << " has ended.\n";
      return 0;
    case platform::WatchEnd::CannotConnect:
      break;
  }
  std::cout << "Door " << chosen.info.pid << " could not be reached.\n";
  return 1;
}

int Run(int argc, char** argv) {
  const door::CommandLine line = door::ParseCommandLine(argc, argv);
  // Neither touches the console or any file.
  if (line.help || line.version) {
    std::cout << (line.help ? door::UsageText() : door::VersionText());
    return 0;
  }
  if (line.watch && line.fault.empty()) return RunWatch(line);
  if (line.check && line.fault.empty()) {
    platform::LinuxSystemProbe probe;
    const door::CheckReport report = reading::CheckDoor(probe, line);
    std::cout << report.Text() << std::flush;
    return report.ok() ? 0 : 1;
  }
  platform::LinuxPlatform machine;
  door::DoorState door(machine);
  reading::NameTheDoor(door);
  reading::SessionState session;
  // Boards that write BBSDEV.DRP name it in the environment.
  if (const char* drop = std::getenv("BBSDEV_DRP")) door.bbsdevDropFile = drop;
  return door::RunDoor(door, [&] {
    // The watch socket is a file in the door directory: made once it is known
    // to be one.
    reading::RunReadingDoor(door, session, line, [&] { machine.OpenWatchPoint(); });
  });
}

}  // namespace

int main(int argc, char** argv) {
  return Run(argc, argv);
}
