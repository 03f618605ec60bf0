#include "reading/end_session.h"

#include "door/door_exit.h"
#include "door/output.h"
#include "reading/door_identity.h"
#include "reading/stats_file.h"

namespace reading {

using door::Colour;
using door::Newline;

void EndSession(door::DoorState& door, SessionState& session) {
  SaveStatistics(door, session);
  door::ClearScreen(door);
  // The farewell clears the local window twice and the caller's screen once,
  // as the door always has.
  door::ClearLocalScreen(door);
  door::ColorPrint(door, Colour::White, Newline::Yes,
                   "Thanks for using Veilcard " + std::string(kVersionText) + "!");
  door::DoorExit(door, 0);
}

}  // namespace reading
