#include "platform/linux_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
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
volatile sig_atomic_t hangUpSeen = 0;
int wakePipe[2] = {-1, -1};  // the handler writes, the polls read
// The process the pipe belongs to: a child made by fork shares its parent's
// pipe until it makes its own, and must not wake the parent's polls meanwhile.
volatile sig_atomic_t pipeOwner = 0;
volatile sig_atomic_t windowChanged = 0;
volatile sig_atomic_t continued = 0;
bool installed = false;
// A file to remove when a fatal signal ends the process (the watch socket),
// by the process that named it.
char removeOnFatal[256] = "";
volatile sig_atomic_t removeOwner = 0;

void RestoreAll() {
  for (SavedTerminal& saved : savedTerminals) {
    const int fd = saved.fd;
    if (fd < 0) continue;
    tcsetattr(fd, TCSANOW, &saved.settings);
    if (saved.goodbye != nullptr) {
      // A terminal that stopped draining must not hold the way out.
      const int flags = fcntl(fd, F_GETFL);
      if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
      const ssize_t ignored = write(fd, saved.goodbye, strlen(saved.goodbye));
      (void)ignored;
      if (flags >= 0) fcntl(fd, F_SETFL, flags);
    }
  }
}

void OnFatalSignal(int signalNumber) {
  RestoreAll();
  if (removeOwner == getpid() && removeOnFatal[0] != '\0') unlink(removeOnFatal);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void OnHangUp(int) {
  const int savedErrno = errno;
  hangUpSeen = 1;
  if (pipeOwner == getpid() && wakePipe[1] >= 0) {
    const char byte = 1;
    const ssize_t ignored = write(wakePipe[1], &byte, 1);  // a full pipe is awake already
    (void)ignored;
  }
  errno = savedErrno;
}

void OnWindowChange(int) {
  windowChanged = 1;
}

void OnContinue(int) {
  continued = 1;
}

void Handle(int signalNumber, void (*handler)(int), int flags = 0) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

void OpenWakePipe() {
  const pid_t self = getpid();
  if (pipeOwner == self) return;
  pipeOwner = 0;
  if (wakePipe[0] >= 0) {  // the parent's, inherited through fork
    close(wakePipe[0]);
    close(wakePipe[1]);
  }
  if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    wakePipe[0] = wakePipe[1] = -1;
    return;
  }
  pipeOwner = self;
}

}  // namespace

void InstallSignalHandlers() {
  OpenWakePipe();
  if (installed) return;
  installed = true;
  for (const int s : {SIGINT, SIGQUIT}) Handle(s, OnFatalSignal);
  // Reads and writes of files go on after a hang-up; polls still end early.
  for (const int s : {SIGHUP, SIGTERM}) Handle(s, OnHangUp, SA_RESTART);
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

bool HangUpSeen() {
  return hangUpSeen != 0;
}

int HangUpWakeFd() {
  return pipeOwner == getpid() ? wakePipe[0] : -1;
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

void RemoveOnFatalSignal(const std::string& path) {
  removeOwner = 0;
  if (path.size() >= sizeof removeOnFatal) return;
  memcpy(removeOnFatal, path.c_str(), path.size() + 1);
  removeOwner = getpid();
}

void ForgetRemoveOnFatalSignal() {
  removeOwner = 0;
  removeOnFatal[0] = '\0';
}

}  // namespace platform
