#include "platform/watch_viewer.h"

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/cp437_ascii.h"
#include "platform/linux_console.h"
#include "platform/linux_signals.h"
#include "platform/linux_system_probe.h"
#include "platform/watch_protocol.h"

namespace platform {

namespace {

constexpr int kListWaitMillis = 500;
constexpr int kViewWaitMillis = 1000;
constexpr unsigned char kCtrlC = 3;

// A connected watcher's socket, closed when it goes.
class WatchSocket {
 public:
  explicit WatchSocket(const std::string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, name.data(), name.size());
    fd_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      denied_ = errno == EACCES || errno == EPERM;
      close(fd_);
      fd_ = -1;
    }
  }
  ~WatchSocket() {
    if (fd_ >= 0) close(fd_);
  }
  WatchSocket(const WatchSocket&) = delete;
  WatchSocket& operator=(const WatchSocket&) = delete;
  int fd() const { return fd_; }
  bool denied() const { return denied_; }

  // The next message within the wait; nullopt on time-out. ended is set when
  // the door has gone.
  std::optional<WatchMessage> Next(int waitMillis, bool& ended) {
    pollfd entry{fd_, POLLIN, 0};
    if (poll(&entry, 1, waitMillis) <= 0) return std::nullopt;
    return Receive(ended);
  }

  std::optional<WatchMessage> Receive(bool& ended) {
    std::string buffer(kWatchScreenSize + 16, '\0');
    const ssize_t got = recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) ended = true;
    if (got <= 0) return std::nullopt;
    buffer.resize(static_cast<std::size_t>(got));
    return DecodeWatchMessage(buffer);
  }

 private:
  int fd_ = -1;
  bool denied_ = false;
};

// Shows messages until a key says to leave or the door ends.
WatchEnd ShowLive(WatchSocket& socket, LinuxConsole& console) {
  bool ended = false;
  for (;;) {
    pollfd fds[3] = {
        {socket.fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}, {HangUpWakeFd(), POLLIN, 0}};
    poll(fds, HangUpWakeFd() >= 0 ? 3 : 2, kViewWaitMillis);
    if (HangUpSeen()) return WatchEnd::Detached;
    if (fds[1].revents != 0) {
      unsigned char keys[64];
      const ssize_t got = read(STDIN_FILENO, keys, sizeof keys);
      if (got <= 0) return WatchEnd::Detached;
      const auto end = keys + got;
      if (std::find_if(keys, end,
                       [](unsigned char k) { return k == 'q' || k == 'Q' || k == kCtrlC; }) != end)
        return WatchEnd::Detached;
    }
    // Everything waiting is taken; only the newest screen is drawn.
    while (fds[0].revents != 0) {
      const auto message = socket.Receive(ended);
      if (ended) return WatchEnd::DoorEnded;
      if (!message) break;
      if (message->kind == WatchMessage::Kind::Screen) console.screen() = message->screen;
    }
    console.Refresh();  // a resize (which also ends the poll early) is drawn here
  }
}

}  // namespace

std::vector<RunningDoor> FindRunningDoors() {
  const std::string host = LinuxHostName();
  std::vector<RunningDoor> doors;
  DIR* directory = opendir(".");
  if (!directory) return doors;
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    const int pid = WatchSocketPid(name, host);
    if (pid == 0) continue;
    WatchSocket socket(name);
    if (socket.denied()) doors.push_back({name, {pid, {}, {}, -1, {}}, false});
    if (socket.fd() < 0) continue;
    RunningDoor door{name, {}, true};
    bool ended = false;
    // The door sends its info first, when it has any, then the screen.
    if (const auto message = socket.Next(kListWaitMillis, ended);
        message && message->kind == WatchMessage::Kind::Info) {
      door.info = message->info;
    }
    door.info.pid = pid;
    doors.push_back(door);
  }
  closedir(directory);
  std::sort(doors.begin(), doors.end(),
            [](const RunningDoor& a, const RunningDoor& b) { return a.info.pid < b.info.pid; });
  return doors;
}

std::string ScreenText(const ScreenModel& screen) {
  std::string text;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    std::string line;
    for (int col = 1; col <= ScreenModel::kCols; ++col)
      line += Cp437Ascii(screen.cell(row, col).ch);
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

WatchEnd WatchDoor(const RunningDoor& door) {
  WatchSocket socket(door.socketName);
  if (socket.fd() < 0) return WatchEnd::CannotConnect;
  LinuxConsole console;
  if (!console.IsInteractive()) {
    // No terminal to keep drawing on: the screen as it is now, once.
    bool ended = false;
    for (int i = 0; i < 4 && !ended; ++i) {
      const auto message = socket.Next(kListWaitMillis, ended);
      if (message && message->kind == WatchMessage::Kind::Screen) {
        const std::string text = ScreenText(message->screen);
        if (write(STDOUT_FILENO, text.data(), text.size()) < 0) return WatchEnd::Detached;
        return WatchEnd::Detached;
      }
    }
    return WatchEnd::DoorEnded;
  }
  return ShowLive(socket, console);
}

}  // namespace platform
