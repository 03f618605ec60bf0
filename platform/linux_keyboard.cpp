#include "platform/linux_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

void LinuxKeyboard::Pump(std::int64_t nowMillis) {
  while (fd_ >= 0) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
    if (!(p.revents & POLLIN)) {
      if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) Detach();  // the terminal is gone
      break;
    }
    unsigned char bytes[256];
    const ssize_t got = ::read(fd_, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) break;
    if (got <= 0) {
      Detach();
      break;
    }
    for (ssize_t i = 0; i < got; ++i) decoder_.Feed(bytes[i], nowMillis);
    if (got < static_cast<ssize_t>(sizeof bytes)) break;
  }
  decoder_.Expire(nowMillis);
}

std::string LinuxKeyboard::ReadKey(std::int64_t nowMillis) {
  if (!decoder_.HasKey()) Pump(nowMillis);
  return decoder_.NextKey();
}

}  // namespace platform
