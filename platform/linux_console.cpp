#include "platform/linux_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/bounded_write.h"
#include "platform/linux_clock.h"
#include "platform/linux_locale.h"
#include "platform/linux_signals.h"
#include "platform/linux_termios.h"

namespace platform {

namespace {

// Leaving the door from a signal: colours reset, cursor shown, autowrap back on,
// and the cursor below the status lines so that they stay on the screen.
constexpr char kGoodbye[] = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[25;1H\r\n";
// Leaving the door normally: the same, with the status lines cleared and the
// cursor where the door left it in the text window, moved to a fresh line when
// it follows text, so the shell's prompt starts a line of its own and the last
// words stay on a 25-row terminal too.
std::string NormalGoodbye(const TerminalRenderer& renderer) {
  std::string bytes = "\x1b[0m\x1b[?25h\x1b[?7h";
  for (const int row : {renderer.statusRow(), renderer.statusRow() + 1})
    bytes += "\x1b[" + std::to_string(row) + ";1H\x1b[2K";
  bytes += "\x1b[" + std::to_string(renderer.cursorRow()) + ";" +
           std::to_string(renderer.cursorCol()) + "H";
  if (renderer.cursorCol() > 1) bytes += "\r\n";
  return bytes;
}
// Handing the terminal to a line on standard I/O: no cursor move.
constexpr char kHandOver[] = "\x1b[0m\x1b[?25h\x1b[?7h";
// How long one write may wait for a terminal that does not drain.
constexpr std::int64_t kWriteMillis = 500;
// Cancels an escape sequence that a dropped write may have cut in two.
constexpr char kCancel = '\x18';

}  // namespace

LinuxConsole::LinuxConsole() {
  InstallSignalHandlers();
  termios settings{};
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || tcgetattr(STDIN_FILENO, &settings) != 0)
    return;
  terminal_ = true;
  renderer_ = TerminalRenderer(ConsoleGlyphSet());
}

LinuxConsole::~LinuxConsole() {
  if (!saved_) return;
  Refresh();
  Restore(NormalGoodbye(renderer_).c_str());
}

void LinuxConsole::Take() {
  if (!terminal_ || saved_) return;
  termios settings{};
  if (tcgetattr(STDIN_FILENO, &settings) != 0) {
    terminal_ = false;
    return;
  }
  saved_ = settings;
  MeasureTerminal();
  RememberTerminal(STDIN_FILENO, settings, kGoodbye);
  MakeRaw(settings);
  raw_ = settings;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw_);
}

void LinuxConsole::GoHeadless() {
  Leave();
}

void LinuxConsole::Leave() {
  if (saved_) Restore(kHandOver);
  terminal_ = false;
}

void LinuxConsole::Restore(const char* goodbye) {
  Write(goodbye);
  if (saved_) {
    // Only the door's own changes are undone: a terminal another door shares
    // keeps what that door did to it.
    termios now{};
    const termios back =
        tcgetattr(STDIN_FILENO, &now) == 0 ? UndoChanges(now, *saved_, raw_) : *saved_;
    tcsetattr(STDIN_FILENO, TCSANOW, &back);
  }
  ForgetTerminal(STDIN_FILENO);
  saved_.reset();
  terminal_ = false;
}

bool LinuxConsole::ReclaimIfContinued() {
  if (!TakeContinued() || !saved_) return false;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw_);
  renderer_.Invalidate();
  return true;
}

// A terminal that stopped draining is drawn again, whole, once it takes bytes.
void LinuxConsole::Refresh() {
  if (!IsInteractive()) return;
  if (stalled_ && !WritableNow(STDOUT_FILENO)) return;
  Take();
  ReclaimIfContinued();
  if (TakeWindowChange()) MeasureTerminal();
  Write(renderer_.Render(screen_));
}

// A size the terminal cannot tell counts as 80 x 25. The renderer repaints
// when the size changed; after a resize the terminal's content is not to be
// trusted either, so it repaints even at the same size.
void LinuxConsole::MeasureTerminal() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = winsize{};
  renderer_.Resize(size.ws_row, size.ws_col);
  renderer_.Invalidate();
}

// What a terminal does not take within the time allowed is dropped: the
// screen model stays the truth, and the renderer repaints it all once the
// terminal drains again.
void LinuxConsole::Write(const std::string& bytes) {
  std::string_view rest = bytes;
  if (stalled_) {
    if (!WritableNow(STDOUT_FILENO)) return;
    stalled_ = false;
    std::string_view cancel(&kCancel, 1);
    WriteWithin(STDOUT_FILENO, cancel, LinuxMonotonicMillis() + kWriteMillis);
  }
  switch (WriteWithin(STDOUT_FILENO, rest, LinuxMonotonicMillis() + kWriteMillis)) {
    case WriteEnd::kDone:
      return;
    case WriteEnd::kTimedOut:
      stalled_ = true;
      renderer_.Invalidate();
      return;
    case WriteEnd::kFailed:
      // The terminal is gone: carry on headless.
      ForgetTerminal(STDIN_FILENO);
      saved_.reset();
      terminal_ = false;
      return;
  }
}

}  // namespace platform
