#include "door/exit_hook.h"

#include <utility>

namespace door {

ExitHook::ExitHook(DoorState& door, std::function<void()> step) : door_(door) {
  door_.exitHook = std::move(step);
}

ExitHook::~ExitHook() {
  door_.exitHook = nullptr;
}

void RunExitHook(DoorState& door) {
  if (const std::function<void()> step = std::exchange(door.exitHook, nullptr)) step();
}

}  // namespace door
