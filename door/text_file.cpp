#include "door/text_file.h"

#include "door/door_exit.h"
#include "door/error_report.h"
#include "door/file_names.h"
#include "door/output.h"
#include "door/prompts.h"
#include "door/session_watch.h"
#include "door/shared_file.h"
#include "door/text.h"

namespace door {

namespace {

constexpr int kPageLines = 23;

}  // namespace

void PrintFile(DoorState& door, FileDisplay display, const std::string& fileName) {
  if (display == FileDisplay::ClearedPaged || display == FileDisplay::ClearedContinuous) {
    if (door.LocalMode) {
      door.io.ClearWholeScreen();
      StatusLine(door);
    } else {
      ClearScreen(door);
    }
  }
  bool continuous = display == FileDisplay::Continuous || display == FileDisplay::ClearedContinuous;
  if (!FileExists(fileName)) ErrorReport(door, KitError::DisplayFileNotFound, fileName);
  // The page counts from the cursor's row, so a page after a clear holds 22 lines.
  int lineCount = door.io.CursorRow();
  const std::string contents = ReadSharedFile(door, fileName, "PrintFile SUB.");
  for (const std::string& line : SplitTextLines(contents)) {
    ColorPrint(door, Colour::LightGrey, Newline::Yes, line);
    if (continuous) continue;
    if (++lineCount < kPageLines) continue;
    switch (MorePrompt(door)) {
      case MoreAnswer::Yes:
        lineCount = 0;
        break;
      case MoreAnswer::No:
        return;
      case MoreAnswer::Continuous:
        continuous = true;
    }
  }
}

void Help(DoorState& door, const std::string& fileName) {
  platform::Platform& io = door.io;
  io.ClearWholeScreen();
  if (!FileExists(fileName)) ErrorReport(door, KitError::HelpNotFound, fileName);
  const std::string contents = ReadSharedFile(door, fileName, "Help SUB.");
  int lineCount = 0;
  for (const std::string& line : SplitTextLines(contents)) {
    io.LocalPrint(line + std::string(CrLf));
    if (++lineCount < kPageLines) continue;
    io.LocalPrint("Press any key to continue: ");
    io.WaitLocalKey();
    if (io.HangUpSignalled()) CheckCarrier(door);
    lineCount = 0;
    io.ClearWholeScreen();
  }
  io.LocalPrint(CrLf);
  io.SetCursorVisible(true);
  io.LocalPrint("Would you like to enter program in LOCAL mode? (y/N): N\x1b[D");
  const std::string key = io.WaitLocalKey();
  // The line is not open yet: only the board's hang-up signal can end the help.
  if (io.HangUpSignalled()) CheckCarrier(door);
  // Extended keys and control characters have nothing to show.
  const bool shown = key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != 127;
  io.LocalPrint((shown ? UpperCase(key) : std::string()) + std::string(CrLf));
  io.SetCursorVisible(false);
  if (key != "Y" && key != "y") DoorExit(door, 0);
}

}  // namespace door
