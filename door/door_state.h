#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "door/caller_line.h"
#include "door/config_file.h"
#include "door/line_handoff.h"
#include "door/line_keys.h"
#include "platform/platform.h"

namespace door {

// What a door starts with before its configuration says otherwise: five
// minutes without a key, light grey on black.
inline constexpr std::int32_t kDefaultIdleLimit = 300;
inline constexpr int kDefaultFore = 7;
inline constexpr int kDefaultBack = 0;

// The door kit's one record for the run: who the caller is, how the line is set
// up, the session's limits and the state of the session watch. Every door-kit
// routine takes it by reference; nothing of it lives in globals.
struct DoorState {
  explicit DoorState(platform::Platform& platform);

  platform::Platform& io;

  // Set by the program before DoorInit.
  std::string ProgramTitle;
  std::string HelpName;
  std::string ErrLogName;

  bool LocalMode = false;
  bool AnsiMode = false;
  int ComPort = 0;
  std::string PortSpec;
  std::string CallerName;
  std::string SysopName;
  std::string StartMode;
  std::string IrqSetting;
  std::string ExtraLine;
  // Device of each port number 1-99 (COM1= to COM99=); empty means STDIO.
  PortDevices comDevices;
  // The BBSDEV.DRP the board names in the environment (BBSDEV_DRP), set by
  // the program before DoorInit; it wins over DOORFILE=. Empty when none.
  std::string bbsdevDropFile;
  // Where the caller's line comes from when not from the port string: a
  // descriptor or connection named by DOOR32.SYS or the command line.
  LineHandoff lineHandoff;

  // Door-clock seconds (see ClockNow): seconds since midnight at the start of the
  // run, carried on by the monotonic clock so that midnight does not wrap them.
  std::int32_t SessionStart = 0;
  std::int32_t SessionEnd = 0;
  std::int32_t TimeLeft = 0;
  std::int32_t IdleLimit = kDefaultIdleLimit;
  bool TimeCheckOff = false;

  // Session watch.
  std::int32_t IdleDeadline = 0;
  std::int32_t BellTime = 0;
  std::int32_t ShownMinutes = -1;

  int CurFore = kDefaultFore;
  int CurBack = kDefaultBack;

  // Stacked answers and carried-over word-wrap text for the next LineInput.
  std::string typeAhead;
  // Escape sequences from the caller's terminal being dropped between polls.
  LineKeyFilter lineKeys;
  // How bytes are carried on the caller's line: telnet and character set.
  CallerLine callerLine;

  // Where the door clock starts: the wall clock and the monotonic clock at the
  // moment the record was made.
  double clockBaseSeconds = 0;
  std::int64_t clockBaseMillis = 0;

  // What the caller is doing, for those who watch the door (see WatchActivity).
  std::string watchActivity;

  // The program's last step at every end of the run (see ExitHook).
  std::function<void()> exitHook;
};

// Seconds since midnight at the start of the run plus the monotonic time since,
// rounded to a whole second. Goes past 86400 after midnight instead of wrapping.
std::int32_t ClockNow(const DoorState& door);

}  // namespace door
