#include "door/session_watch.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "door/caller_line.h"
#include "door/error_report.h"
#include "door/output.h"
#include "door/watch_note.h"

namespace door {

namespace {

constexpr Attribute kStatusColour(Colour::Yellow, Colour::Blue);
constexpr std::int64_t kLongestWaitMillis = 1000;
// Seconds of waiting between two bells on the caller's line.
constexpr std::int32_t kBellInterval = 60;

// The minutes field holds three columns, so longer calls show 999.
int MinutesShown(std::int32_t secondsLeft) {
  return std::min(secondsLeft / 60, 999);
}

void EndForTime(DoorState& door) {
  ClearScreen(door);
  ShowBoth(door, "Time limit exceeded!\r\n");
  ErrorReport(door, KitError::OutOfTime,
              door.io.TimeText() + "/" + door.io.DateText() + " * " + door.CallerName);
}

void ShowMinutes(DoorState& door, int minutes) {
  const int row = door.io.CursorRow();
  const int col = door.io.CursorCol();
  std::string field = std::to_string(minutes);
  field.insert(0, 3 - std::min<size_t>(field.size(), 3), ' ');
  door.io.VideoWrite(24, 78, field, kStatusColour.value);
  door.io.SetCursorPosition(row, col);
  door.io.SetCursorVisible(true);
  door.ShownMinutes = minutes;
  PublishWatchInfo(door);
}

// Milliseconds of the monotonic clock until ClockNow first reads target.
std::int64_t MillisUntil(const DoorState& door, std::int32_t target) {
  const double due = (target - 0.5 - door.clockBaseSeconds) * 1000.0;
  const std::int64_t elapsed = door.io.MonotonicMillis() - door.clockBaseMillis;
  const double wait = std::ceil(due) - static_cast<double>(elapsed);
  return static_cast<std::int64_t>(std::clamp(wait, 0.0, double(kLongestWaitMillis)));
}

}  // namespace

void CheckTime(DoorState& door) {
  if (door.TimeCheckOff) return;
  const std::int32_t now = ClockNow(door);
  door.TimeLeft = door.SessionEnd - now;
  if (door.IdleDeadline == 0) door.IdleDeadline = now + door.IdleLimit;
  if (door.BellTime == 0) door.BellTime = now + kBellInterval;
  if (door.BellTime <= now) {
    door.BellTime = now + kBellInterval;
    if (!door.LocalMode) CallerSend(door, "\a");
  }
  if (door.TimeLeft <= 0 || door.IdleDeadline <= now || door.io.LineSendStalled()) EndForTime(door);
  const int minutes = MinutesShown(door.TimeLeft);
  if (minutes != door.ShownMinutes) ShowMinutes(door, minutes);
}

std::int64_t LineSendDeadline(const DoorState& door) {
  if (door.TimeCheckOff) return 0;
  std::int32_t deadline = door.SessionEnd;
  if (door.IdleDeadline != 0 && (deadline == 0 || door.IdleDeadline < deadline))
    deadline = door.IdleDeadline;
  if (deadline == 0) return 0;
  const double millis = (deadline - door.clockBaseSeconds) * 1000.0;
  return door.clockBaseMillis + static_cast<std::int64_t>(std::max(millis, 1.0));
}

void CheckCarrier(DoorState& door) {
  // The board's hang-up signal ends a local session the same way.
  if (door.io.HangUpSignalled() || (!door.LocalMode && !door.io.LineCarrier())) {
    ErrorReport(door, KitError::CarrierLost,
                door.io.TimeText() + "/" + door.io.DateText() + " " + door.CallerName);
  }
}

void StatusLine(DoorState& door) {
  const std::string modeText = door.LocalMode ? "(LOCAL) " : "(REMOTE)";
  const int minutes = MinutesShown(door.SessionEnd - ClockNow(door));
  const std::string timeText = " TL:" + std::to_string(minutes);
  std::string nameText = " " + door.CallerName + " ";
  const int width = 80 - static_cast<int>(nameText.size() + timeText.size() + modeText.size());
  // A title that does not fit is left out; its field stays blank, and a name too
  // long for the row is cut, so the minutes always end in column 80 where
  // CheckTime rewrites them.
  std::string title = CenterText(door.ProgramTitle, width);
  if (title.empty() && width > 0) title.assign(static_cast<size_t>(width), ' ');
  if (width < 0) nameText.resize(nameText.size() - static_cast<size_t>(-width));
  door.io.VideoWrite(24, 1, nameText + modeText + title + timeText, kStatusColour.value);
  door.io.VideoWrite(25, 1, std::string(" F8-Exit") + std::string(72, ' '), kStatusColour.value);
  door.ShownMinutes = minutes;
  door.io.LocalPrint(AnsiColor(door, ColorAttr(door.CurFore, door.CurBack)));
  PublishWatchInfo(door);
}

std::int64_t WatchWaitMillis(const DoorState& door) {
  if (door.TimeCheckOff) return kLongestWaitMillis;
  const std::int32_t now = ClockNow(door);
  std::int32_t next = now + 60;  // MillisUntil keeps the wait within a second
  for (const std::int32_t deadline : {door.BellTime, door.IdleDeadline, door.SessionEnd}) {
    if (deadline > 0) next = std::min(next, deadline);
  }
  // The minutes shown drop by one when the seconds left fall below a whole minute.
  const std::int32_t left = door.SessionEnd - now;
  if (left > 0) next = std::min(next, now + left % 60 + 1);
  return MillisUntil(door, next);
}

}  // namespace door
