#include "platform/linux_signals.h"

#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <initializer_list>

namespace platform {

namespace {

// Signal handlers can reach nothing but process-wide state, so this file keeps
// the little they need in plain statics, written only outside the handlers.
struct SavedTerminal {
  volatile sig_atomic_t fd = -1;
  termios settings{};
  const char* goodbye = nullptr;
};

SavedTerminal savedTerminals[2];
volatile sig_atomic_t hangUpEndsLine = 0;
volatile sig_atomic_t hangUpSeen = 0;
volatile sig_atomic_t windowChanged = 0;
volatile sig_atomic_t continued = 0;
bool installed = false;

void RestoreAll() {
  for (SavedTerminal& saved : savedTerminals) {
    const int fd = saved.fd;
    if (fd < 0) continue;
    tcsetattr(fd, TCSANOW, &saved.settings);
    if (saved.goodbye != nullptr) {
      const ssize_t ignored = write(fd, saved.goodbye, strlen(saved.goodbye));
      (void)ignored;
    }
  }
}

void OnFatalSignal(int signalNumber) {
  if (signalNumber == SIGHUP && hangUpEndsLine) {
    hangUpSeen = 1;
    return;
  }
  RestoreAll();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void OnWindowChange(int) {
  windowChanged = 1;
}

void OnContinue(int) {
  continued = 1;
}

void Handle(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
  if (installed) return;
  installed = true;
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) Handle(s, OnFatalSignal);
  Handle(SIGWINCH, OnWindowChange);
  Handle(SIGCONT, OnContinue);
  Handle(SIGPIPE, SIG_IGN);
}

void RememberTerminal(int fd, const termios& saved, const char* goodbye) {
  ForgetTerminal(fd);
  for (SavedTerminal& slot : savedTerminals) {
    if (slot.fd >= 0) continue;
    slot.settings = saved;
    slot.goodbye = goodbye;
    slot.fd = fd;  // last, so a handler never sees a half-filled slot
    return;
  }
}

void ForgetTerminal(int fd) {
  for (SavedTerminal& slot : savedTerminals)
    if (slot.fd == fd) slot.fd = -1;
}

void SetHangUpEndsLine(bool lineOpen) {
  hangUpEndsLine = lineOpen ? 1 : 0;
}
bool HangUpSeen() {
  return hangUpSeen != 0;
}
void ClearHangUp() {
  hangUpSeen = 0;
}

bool TakeContinued() {
  const bool wasStopped = continued != 0;
  continued = 0;
  return wasStopped;
}

bool TakeWindowChange() {
  const bool changed = windowChanged != 0;
  windowChanged = 0;
  return changed;
}

}  // namespace platform
