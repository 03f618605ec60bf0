#include "platform/bounded_write.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/linux_clock.h"
#include "platform/linux_signals.h"

namespace platform {

namespace {

// After a hang-up signal a write waits at most this long in all.
constexpr std::int64_t kAfterHangUpMillis = 100;

}  // namespace

WriteEnd WriteWithin(int fd, std::string_view& bytes, std::int64_t deadline) {
  bool cut = false;
  while (!bytes.empty()) {
    const ssize_t written = WriteNonBlocking(fd, bytes);
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EINTR) return WriteEnd::kFailed;
    const std::int64_t now = LinuxMonotonicMillis();
    if (HangUpSeen() && !cut) {
      deadline = std::min(deadline, now + kAfterHangUpMillis);
      cut = true;
    }
    if (now >= deadline) return WriteEnd::kTimedOut;
    // Until a hang-up signal, its wake-up pipe ends the wait at once.
    const int wake = HangUpSeen() ? -1 : HangUpWakeFd();
    pollfd fds[2] = {{fd, POLLOUT, 0}, {wake, POLLIN, 0}};
    const int ready = poll(fds, wake >= 0 ? 2 : 1, static_cast<int>(deadline - now));
    if (ready > 0 && (fds[0].revents & (POLLERR | POLLNVAL))) return WriteEnd::kFailed;
  }
  return WriteEnd::kDone;
}

bool WritableNow(int fd) {
  pollfd p{fd, POLLOUT, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLOUT) != 0;
}

ssize_t WriteNonBlocking(int fd, std::string_view bytes) {
  const int flags = fcntl(fd, F_GETFL);
  const bool toggle = flags >= 0 && (flags & O_NONBLOCK) == 0;
  if (toggle) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const ssize_t written = ::write(fd, bytes.data(), bytes.size());
  const int error = errno;
  if (toggle) fcntl(fd, F_SETFL, flags);
  errno = error;
  return written;
}

}  // namespace platform
