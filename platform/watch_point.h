#pragma once

#include <poll.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_model.h"
#include "platform/watch_protocol.h"

// The door's end of `veilcard --watch`: a Unix-domain packet socket in the door
// directory, mode 0600, named after the host and the door's process, where
// watchers of the same user connect and receive the door's info and whole
// screens. Nothing is read from a watcher; a watcher that does not keep up
// misses screens and gets the newest one as soon as it can take one. Nobody
// watching costs a listening socket in the door's waits and nothing more.
namespace platform {

class WatchPoint {
 public:
  WatchPoint() = default;
  ~WatchPoint();
  WatchPoint(const WatchPoint&) = delete;
  WatchPoint& operator=(const WatchPoint&) = delete;

  // Opens the socket in the current directory, after removing this host's
  // sockets whose doors are gone. False (and no socket) when the directory
  // does not allow it; the door then runs unwatched.
  bool Open(const std::string& host, int pid);
  bool IsOpen() const { return listenFd_ >= 0; }

  // The descriptors to wait on, and what to wait for.
  void AddToPoll(std::vector<pollfd>& fds) const;
  // After the wait: takes new watchers, drops those that went, and sends
  // screens watchers can take again.
  void Service(const std::vector<pollfd>& fds, const ScreenModel& screen);

  void SetInfo(const WatchInfo& info);
  // The screen changed; it is sent to every watcher now.
  void Publish(const ScreenModel& screen);
  bool HasWatchers() const { return !watchers_.empty(); }

  // Removes the sockets of this host's doors that are gone (the process does
  // not exist, or nobody accepts on the socket).
  static void RemoveStale(const std::string& host);

 private:
  struct Watcher {
    int fd = -1;
    bool behind = false;  // missed a screen: gets a whole one when it can
  };
  void Accept(const ScreenModel& screen);
  // The info, then the whole screen: what a new or caught-up watcher needs.
  void SendEverything(Watcher& watcher, const ScreenModel& screen);
  bool SendTo(Watcher& watcher, const std::string& bytes);
  void Drop(std::size_t index);

  int listenFd_ = -1;
  std::string path_;
  std::vector<Watcher> watchers_;
  std::string info_;
};

}  // namespace platform
