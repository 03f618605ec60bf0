#include "platform/linux_console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/linux_signals.h"
#include "platform/linux_termios.h"

namespace platform {

namespace {

// Leaving the door: colours reset, cursor shown, autowrap back on, and the
// cursor below the status lines so that they stay on the screen.
constexpr char kGoodbye[] = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[25;1H\r\n";
// Handing the terminal to a line on standard I/O: no cursor move.
constexpr char kHandOver[] = "\x1b[0m\x1b[?25h\x1b[?7h";

}  // namespace

LinuxConsole::LinuxConsole() {
  InstallSignalHandlers();
  termios settings{};
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || tcgetattr(STDIN_FILENO, &settings) != 0)
    return;
  saved_ = settings;
  RememberTerminal(STDIN_FILENO, settings, kGoodbye);
  MakeRaw(settings);
  raw_ = settings;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw_);
}

LinuxConsole::~LinuxConsole() {
  if (!IsInteractive()) return;
  Refresh();
  Restore(kGoodbye);
}

void LinuxConsole::GoHeadless() {
  if (IsInteractive()) Restore(kHandOver);
}

void LinuxConsole::Restore(const char* goodbye) {
  Write(goodbye);
  if (saved_) tcsetattr(STDIN_FILENO, TCSANOW, &*saved_);
  ForgetTerminal(STDIN_FILENO);
  saved_.reset();
}

bool LinuxConsole::ReclaimIfContinued() {
  if (!TakeContinued() || !IsInteractive()) return false;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw_);
  renderer_.Invalidate();
  return true;
}

void LinuxConsole::Refresh() {
  if (!IsInteractive()) return;
  ReclaimIfContinued();
  if (TakeWindowChange()) renderer_.Invalidate();
  Write(renderer_.Render(screen_));
}

void LinuxConsole::Write(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{STDOUT_FILENO, POLLOUT, 0};
      poll(&p, 1, 1000);
    } else if (n < 0 && errno != EINTR) {
      // The terminal is gone: carry on headless.
      ForgetTerminal(STDIN_FILENO);
      saved_.reset();
      return;
    }
  }
}

}  // namespace platform
