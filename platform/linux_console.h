#pragma once

#include <termios.h>

#include <optional>

#include "platform/screen_model.h"
#include "platform/terminal_renderer.h"

// The operator's console. When standard input and output are terminals it
// takes them over in raw mode the first time it draws (not before, so a door
// told to leave the terminal alone never changes it) and keeps the terminal
// showing the screen model,
// at the terminal's size (followed on SIGWINCH) and in UTF-8 or, when the
// locale is not UTF-8, plain ASCII; otherwise it is headless and the model is
// all there is. A terminal that stops draining never holds the door: writes
// give up after a moment and the screen is repainted once it drains again.
namespace platform {

class LinuxConsole {
 public:
  LinuxConsole();
  ~LinuxConsole();
  LinuxConsole(const LinuxConsole&) = delete;
  LinuxConsole& operator=(const LinuxConsole&) = delete;

  ScreenModel& screen() { return screen_; }
  // Brings the terminal up to date with the model, redrawing it all when the
  // terminal was resized.
  void Refresh();
  // After the door was stopped and continued: raw mode again, and a full
  // repaint at the next Refresh, since the terminal may have been used
  // meanwhile. True when that happened.
  bool ReclaimIfContinued();
  // Gives the terminal back (for a line on standard I/O): settings restored,
  // nothing more drawn.
  void GoHeadless();
  // No console at all (CONSOLE=NO): a terminal already taken is given back as
  // it was found; one not yet taken is never touched.
  void Leave();
  bool IsInteractive() const { return terminal_; }

 private:
  // Raw mode, the first time only: the settings found are kept to give back.
  void Take();
  void Write(const std::string& bytes);
  void MeasureTerminal();
  void Restore(const char* goodbye);

  ScreenModel screen_;
  TerminalRenderer renderer_;
  bool terminal_ = false;         // standard input and output are a terminal the door may use
  std::optional<termios> saved_;  // the terminal's settings before raw mode, once taken
  termios raw_{};
  bool stalled_ = false;  // the terminal stopped taking bytes; repaint when it drains
};

}  // namespace platform
