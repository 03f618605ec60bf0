#include "door/local_login.h"

#include <string>

#include "door/caller_line.h"
#include "door/line_input.h"
#include "door/open_line.h"
#include "door/output.h"
#include "door/session_watch.h"
#include "door/text.h"

namespace door {

namespace {

constexpr std::int32_t kLocalAllowance = 59940;  // 999 minutes

constexpr std::string_view kNameNotice[] = {
    "In order to continue you MUST supply your FULL name.  Everytime",
    "you enter enter this door, please use the same name to identify",
};

}  // namespace

void LocalLogin(DoorState& door) {
  door.TimeCheckOff = true;
  door.LocalMode = true;
  door.ComPort = 0;
  door.AnsiMode = true;
  if (door.PortSpec == "LOCAL" && !door.CallerName.empty()) {
    door.TimeCheckOff = false;
    return;
  }
  door.SessionEnd = door.SessionStart + kLocalAllowance;
  door.IdleLimit = kLocalAllowance;
  door.TimeLeft = kLocalAllowance;
  door.io.ClearWholeScreen();
  // Without a configured operator name there is nothing to fall back on, and a
  // blank caller name would stay in the player list: the name must be typed.
  const bool operatorNamed = !TrimBoth(door.SysopName).empty();
  if (door.StartMode == "NONE" && operatorNamed) {
    door.CallerName = door.SysopName;
    return;
  }
  std::string answer;
  do {
    door.io.LocalPrint("Enter your first and last name (RETURN for " + door.SysopName + "): ");
    answer = TrimBoth(LineInput(door, InputOptions::Line(20)));
  } while (answer.empty() && !operatorNamed);
  door.TimeCheckOff = false;
  door.CallerName = answer.empty() ? door.SysopName : UpperCase(answer);
}

void AskCallerName(DoorState& door) {
  if (!door.LocalMode) {
    OpenCallerLine(door);
    SettleCharset(door);
    CheckCarrier(door);
  }
  std::string name;
  while (name.empty()) {
    ClearScreen(door);
    // The operator sees the whole status line while the caller is asked, not
    // only the minutes the session watch keeps up to date.
    StatusLine(door);
    for (const std::string_view line : kNameNotice)
      ColorPrint(door, Colour::Yellow, Newline::Yes, line);
    ColorPrint(door, Colour::Yellow, Newline::Yes,
               std::string("your account in this program.") + std::string(CrLf));
    const std::string answer =
        LineInput(door, {.maxLength = 30,
                         .inputColour = Colour::Black,
                         .promptText = "Please enter your first and last name: "});
    name = TrimBoth(UpperCase(answer));
  }
  door.CallerName = name;
  // A handed-over line stays open: a connection closed here would be gone.
  if (!door.LocalMode && door.lineHandoff.kind == LineHandoff::Kind::PortString) {
    door.io.CloseLine();
  }
}

}  // namespace door
