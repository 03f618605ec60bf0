#include "door/watch_listing.h"

namespace door {

namespace {

std::string Or(const std::string& text, const char* instead) {
  return text.empty() ? instead : text;
}

std::string MinutesText(int minutes) {
  if (minutes < 0) return "no time limit";
  return std::to_string(minutes) + (minutes == 1 ? " minute left" : " minutes left");
}

}  // namespace

std::string WatchListing(const std::vector<platform::RunningDoor>& doors) {
  if (doors.empty()) return "No door of this machine is running in this directory.\n";
  std::string text;
  for (const platform::RunningDoor& door : doors) {
    const platform::WatchInfo& info = door.info;
    if (!door.allowed) {
      text += "door " + std::to_string(info.pid) +
              ": another user's; watch it as the user the board runs it as\n";
      continue;
    }
    text += "door " + std::to_string(info.pid) + ": caller " + Or(info.caller, "(not known yet)") +
            ", line " + Or(info.line, "(not open yet)") + ", " + MinutesText(info.minutesLeft) +
            ", " + Or(info.activity, "starting") + "\n";
  }
  return text;
}

WatchChoice ChooseDoorToWatch(const std::vector<platform::RunningDoor>& doors, int pid) {
  if (pid != 0) {
    for (std::size_t i = 0; i < doors.size(); ++i) {
      if (doors[i].info.pid != pid) continue;
      if (!doors[i].allowed) return {std::nullopt, ""};
      return {i, {}};
    }
    return {std::nullopt, "No door " + std::to_string(pid) + " of this machine runs here.\n"};
  }
  if (doors.size() == 1) return doors[0].allowed ? WatchChoice{0, {}} : WatchChoice{};
  if (doors.empty()) return {std::nullopt, ""};
  return {std::nullopt, "Name the door to watch: veilcard --watch PID\n"};
}

}  // namespace door
