#include "reading/door_run.h"

#include "door/door_start.h"
#include "reading/data_files.h"
#include "reading/program_flow.h"

namespace reading {

void RunReadingDoor(door::DoorState& door, SessionState& session, const door::CommandLine& line,
                    const std::function<void()>& directoryChecked) {
  door::RefuseBadOptions(door, line);
  CheckDataFiles(door);
  if (directoryChecked) directoryChecked();
  door::StartFromCommandLine(door, line);
  RunProgram(door, session);
}

}  // namespace reading
