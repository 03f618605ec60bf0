#include "reading/end_session.h"

#include "door/door_exit.h"
#include "door/terminal.h"
#include "reading/stats_file.h"

namespace reading {

void EndSession(door::DoorState& door, SessionState& session) {
  SaveStatistics(door, session);
  door::ClearScreen(door);
  door.io.LocalPrint("\f");
  door::ColorPrint(door, 15, 1, "Thanks for using Veilcard " + session.versionText + "!");
  door::DoorExit(door, 0);
}

}  // namespace reading
