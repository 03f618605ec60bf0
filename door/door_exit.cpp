#include "door/door_exit.h"

#include "door/exit_hook.h"

namespace door {

void DoorExit(DoorState& door, int code) {
  RunExitHook(door);
  // Files are opened and closed within the routine that uses them, so the line
  // is the one thing left open; the console is restored as the exit unwinds.
  if (door.io.LineIsOpen()) door.io.CloseLine();
  throw ExitRequest{code};
}

}  // namespace door
