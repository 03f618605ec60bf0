#include "platform/name_lookup.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/linux_clock.h"
#include "platform/linux_signals.h"

namespace platform {

namespace {

addrinfo StreamHints(int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = flags;
  return hints;
}

std::string ResolverError(int error, int savedErrno) {
  return error == EAI_SYSTEM ? std::strerror(savedErrno) : gai_strerror(error);
}

// What the door and the lookup thread share. Whoever lets go last frees it,
// so a lookup the door gave up on can still finish safely.
struct PendingLookup {
  std::string host;
  std::string port;
  addrinfo* found = nullptr;
  int error = 0;
  int savedErrno = 0;
  std::atomic<bool> finished{false};  // found, error and savedErrno are set
  int done[2] = {-1, -1};             // a pipe: the thread writes one byte when it is finished

  ~PendingLookup() {
    if (found != nullptr) freeaddrinfo(found);
    for (const int fd : done)
      if (fd >= 0) ::close(fd);
  }
};

// Starts the lookup on a thread that takes no signals: they stay with the
// door's own thread, whose waits they are meant to cut short.
bool StartLookupThread(const std::shared_ptr<PendingLookup>& pending, const Resolver& resolve) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  bool started = true;
  try {
    std::thread([pending, resolve] {
      const addrinfo hints = StreamHints(0);
      pending->error =
          resolve(pending->host.c_str(), pending->port.c_str(), &hints, &pending->found);
      pending->savedErrno = errno;
      pending->finished.store(true, std::memory_order_release);
      const char byte = 1;
      while (::write(pending->done[1], &byte, 1) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    started = false;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return started;
}

// Waits for the lookup thread until the deadline or a hang-up signal.
bool AwaitLookup(const PendingLookup& pending, std::int64_t deadline) {
  for (;;) {
    if (HangUpSeen()) return false;
    const std::int64_t left = deadline - LinuxMonotonicMillis();
    if (left <= 0) return false;
    pollfd fds[2] = {{pending.done[0], POLLIN, 0}, {HangUpWakeFd(), POLLIN, 0}};
    const int ready = poll(fds, HangUpWakeFd() >= 0 ? 2 : 1,
                           static_cast<int>(std::min<std::int64_t>(left, 60'000)));
    if (ready > 0 && (fds[0].revents & POLLIN))
      return pending.finished.load(std::memory_order_acquire);
  }
}

}  // namespace

LookupResult LookUpAddress(const std::string& host, const std::string& port, std::int64_t deadline,
                           const Resolver& resolve) {
  LookupResult result;
  const addrinfo numeric = StreamHints(AI_NUMERICHOST | AI_NUMERICSERV);
  addrinfo* found = nullptr;
  if (resolve(host.c_str(), port.c_str(), &numeric, &found) == 0) {
    result.addresses.reset(found);
    return result;
  }

  auto pending = std::make_shared<PendingLookup>();
  pending->host = host;
  pending->port = port;
  if (::pipe2(pending->done, O_CLOEXEC) != 0) {
    result.error = std::strerror(errno);
    return result;
  }
  // A thread that cannot be made leaves no errno behind to report.
  if (!StartLookupThread(pending, resolve)) {
    result.error = "no thread could be started to look the name up";
    return result;
  }
  if (!AwaitLookup(*pending, deadline)) {
    result.error =
        HangUpSeen() ? "the door was told to hang up" : "the name took too long to look up";
    return result;
  }
  if (pending->error != 0) {
    result.error = ResolverError(pending->error, pending->savedErrno);
    return result;
  }
  result.addresses.reset(std::exchange(pending->found, nullptr));
  return result;
}

}  // namespace platform
