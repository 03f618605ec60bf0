#pragma once

#include <functional>

#include "door/door_state.h"

namespace door {

// A last step the program wants done at every end of the run, such as saving
// what it counted. DoorExit runs it once, before the line closes, whatever the
// exit code; it is registered for the lifetime of this object.
class ExitHook {
 public:
  ExitHook(DoorState& door, std::function<void()> step);
  ~ExitHook();
  ExitHook(const ExitHook&) = delete;
  ExitHook& operator=(const ExitHook&) = delete;

 private:
  DoorState& door_;
};

// Runs the registered step, if any, and unregisters it first, so that an end
// met inside the step does not run it again.
void RunExitHook(DoorState& door);

}  // namespace door
