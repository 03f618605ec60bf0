// The program entry: a Linux machine, the door kit and the reading program.
#include <string>

#include "door/door_exit.h"
#include "door/door_init.h"
#include "door/session.h"
#include "platform/linux_platform.h"
#include "reading/program_flow.h"
#include "reading/session_state.h"

namespace {

// The command-line tail as a board passes it: the arguments joined with
// blanks, leading blanks removed.
std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  tail.erase(0, tail.find_first_not_of(' ') == std::string::npos ? tail.size()
                                                                 : tail.find_first_not_of(' '));
  return tail;
}

int Run(int argc, char** argv) {
  platform::LinuxPlatform machine;
  door::DoorState door(machine);
  door.ProgramTitle = "Veilcard!  v1.1";
  door.HelpName = "AUGURY.HLP";
  door.ErrLogName = "AUGURY.ERR";
  reading::SessionState session;
  try {
    door::DoorInit(door, CommandTail(argc, argv));
    reading::RunProgram(door, session);
  } catch (const door::ExitRequest& request) {
    return request.code;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return Run(argc, argv);
}
