// Plays a colour reading of one layout through the door's own code on the
// scripted platform and writes the local screen as it stands at a pause:
//
//   render_screen <data directory> <layout 1-5> <keys> <output file>
//
// keys is the number of pauses to pass (each one a key press); the screen is
// taken at the next pause, or after the last card when keys is larger. The
// output holds the 25 x 80 cells, each as its code page 437 byte followed by
// its attribute; tools/render_layouts.py draws it as a PNG.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "door/door_exit.h"
#include "door/door_state.h"
#include "door/session_watch.h"
#include "platform/test_platform.h"
#include "reading/card_texts.h"
#include "reading/deal_layout.h"
#include "reading/door_identity.h"
#include "reading/layout_file.h"
#include "reading/layout_menu.h"
#include "reading/layout_screen.h"
#include "reading/session_state.h"

namespace {

void WriteScreen(const platform::ScreenModel& screen, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int row = 1; row <= platform::ScreenModel::kRows; ++row) {
    for (int col = 1; col <= platform::ScreenModel::kCols; ++col) {
      out.put(static_cast<char>(screen.cell(row, col).ch));
      out.put(static_cast<char>(screen.cell(row, col).attribute));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: render_screen <data directory> <layout 1-5> <keys> <output file>\n";
    return 2;
  }
  const std::string output = std::filesystem::absolute(argv[4]).string();
  const int layoutNumber = std::stoi(argv[2]);
  const int keys = std::stoi(argv[3]);
  std::filesystem::current_path(argv[1]);

  platform::TestPlatform io;
  io.SetClock(12 * 3600, "06-13-2026");  // a Saturday in June
  door::DoorState door(io);
  door.LocalMode = true;
  door.AnsiMode = true;
  door.CallerName = "ALICE SAMPLE";
  door.ProgramTitle = reading::kStatusTitle;
  door.ErrLogName = "/dev/null";
  door.SessionEnd = door::ClockNow(door) + 3600;
  door.TimeCheckOff = true;

  reading::SessionState session;
  session.question = "Will I find a new job before the summer?";
  reading::SelectLayout(session, layoutNumber);
  session.signifierCard = 33;
  session.cardsInAnsi = true;
  for (int i = 0; i < keys; ++i) io.QueueLocalKey("\r");
  try {
    reading::LoadCardTexts(door, session.cards);
    reading::LoadLayout(door, session, session.layoutFileName);
    reading::ShowLayoutScreen(door, session);
    door::StatusLine(door);
    reading::DealLayout(door, session);
  } catch (const platform::TestPlatform::NothingToWaitFor&) {
    // The door waits at a pause: that is the screen to keep.
  } catch (const door::ExitRequest& request) {
    std::cerr << "the door ended with code " << request.code << "\n";
    WriteScreen(io.screen, output);
    return 1;
  }
  WriteScreen(io.screen, output);
  return 0;
}
