#include "platform/watch_point.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/linux_signals.h"

namespace platform {

namespace {

// The socket's address by a name relative to the door directory, which keeps
// it short of sun_path's limit wherever the directory is.
bool AddressOf(const std::string& name, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (name.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, name.data(), name.size());
  return true;
}

bool Accepting(const std::string& name) {
  sockaddr_un address;
  if (!AddressOf(name, address)) return false;
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return true;  // cannot tell: leave it
  const int result = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  const int error = errno;
  close(fd);
  return result == 0 || error == EAGAIN || error == EINPROGRESS;
}

bool ProcessGone(int pid) {
  return kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

WatchPoint::~WatchPoint() {
  for (const Watcher& watcher : watchers_) close(watcher.fd);
  if (listenFd_ >= 0) {
    close(listenFd_);
    unlink(path_.c_str());
    ForgetRemoveOnFatalSignal();
  }
}

void WatchPoint::RemoveStale(const std::string& host) {
  DIR* directory = opendir(".");
  if (!directory) return;
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    const int pid = WatchSocketPid(name, host);
    if (pid == 0 || pid == getpid()) continue;
    if (ProcessGone(pid) || !Accepting(name)) unlink(name.c_str());
  }
  closedir(directory);
}

bool WatchPoint::Open(const std::string& host, int pid) {
  RemoveStale(host);
  const std::string name = WatchSocketName(host, pid);
  // Bound under a name of its own and renamed once it listens, so that no
  // other door ever takes a half-made socket for a stale one.
  const std::string making = name + ".new";
  sockaddr_un address;
  if (!AddressOf(making, address)) return false;
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  unlink(making.c_str());
  const mode_t mask = umask(0177);  // the socket is born 0600: the door's user only
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  umask(mask);
  if (!bound || chmod(making.c_str(), 0600) != 0 || listen(fd, 4) != 0 ||
      rename(making.c_str(), name.c_str()) != 0) {
    if (bound) unlink(making.c_str());
    close(fd);
    return false;
  }
  listenFd_ = fd;
  path_ = name;
  RemoveOnFatalSignal(name);
  return true;
}

void WatchPoint::AddToPoll(std::vector<pollfd>& fds) const {
  if (listenFd_ < 0) return;
  fds.push_back({listenFd_, POLLIN, 0});
  // A watcher's input is never read: only its hang-up (always reported) and,
  // when it is behind, room for a whole screen are waited for.
  for (const Watcher& watcher : watchers_)
    fds.push_back({watcher.fd, static_cast<short>(watcher.behind ? POLLOUT : 0), 0});
}

void WatchPoint::Service(const std::vector<pollfd>& fds, const ScreenModel& screen) {
  for (const pollfd& entry : fds) {
    if (entry.revents == 0) continue;
    if (entry.fd == listenFd_) {
      Accept(screen);
      continue;
    }
    for (std::size_t i = 0; i < watchers_.size(); ++i) {
      if (watchers_[i].fd != entry.fd) continue;
      if (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        Drop(i);
      } else if (entry.revents & POLLOUT) {
        watchers_[i].behind = false;
        SendEverything(watchers_[i], screen);
      }
      break;
    }
  }
}

void WatchPoint::Accept(const ScreenModel& screen) {
  for (;;) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    // Only the door's own user may watch (the socket's mode says so too).
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        (peer.uid != geteuid() && peer.uid != 0)) {
      close(fd);
      continue;
    }
    shutdown(fd, SHUT_RD);
    watchers_.push_back({fd, false});
    SendEverything(watchers_.back(), screen);
  }
}

void WatchPoint::SendEverything(Watcher& watcher, const ScreenModel& screen) {
  if (info_.empty() || SendTo(watcher, info_)) SendTo(watcher, EncodeWatchScreen(screen));
}

bool WatchPoint::SendTo(Watcher& watcher, const std::string& bytes) {
  if (watcher.behind || bytes.empty()) return false;
  if (send(watcher.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) >= 0) return true;
  // Full: this screen is dropped and a whole one follows when there is room.
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) watcher.behind = true;
  return false;
}

void WatchPoint::Drop(std::size_t index) {
  close(watchers_[index].fd);
  watchers_.erase(watchers_.begin() + static_cast<std::ptrdiff_t>(index));
}

void WatchPoint::SetInfo(const WatchInfo& info) {
  std::string bytes = EncodeWatchInfo(info);
  if (bytes == info_) return;
  info_ = std::move(bytes);
  for (Watcher& watcher : watchers_) SendTo(watcher, info_);
}

void WatchPoint::Publish(const ScreenModel& screen) {
  if (watchers_.empty()) return;
  const std::string bytes = EncodeWatchScreen(screen);
  for (Watcher& watcher : watchers_) SendTo(watcher, bytes);
}

}  // namespace platform
