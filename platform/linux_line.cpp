#include "platform/linux_line.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/bounded_write.h"
#include "platform/linux_clock.h"
#include "platform/linux_signals.h"
#include "platform/linux_termios.h"
#include "platform/name_lookup.h"

namespace platform {

namespace {

constexpr int kWriteWaitMillis = 1000;     // how often a stalled send looks at carrier
constexpr std::size_t kChunk = 512;        // at most this much per write after a poll
constexpr std::int64_t kWatchMillis = 10;  // how often carrier asks the kernel while keys wait

bool SameTerminal(int a, int b) {
  struct stat sa {
  }, sb{};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev &&
         sa.st_ino == sb.st_ino;
}

bool IsTcpSocket(int fd) {
  int type = 0;
  socklen_t typeSize = sizeof type;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_STREAM)
    return false;
  sockaddr_storage address{};
  socklen_t addressSize = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressSize) != 0) return false;
  return address.ss_family == AF_INET || address.ss_family == AF_INET6;
}

bool IsHangUpError(int error) {
  return error == EIO || error == EPIPE || error == ECONNRESET || error == ENXIO;
}

bool IsSocket(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

constexpr int kConnectWaitMillis = 2000;          // one attempt at one address
constexpr std::int64_t kConnectAllowance = 5000;  // a whole connection without a deadline

// HOST:PORT or [HOST]:PORT; false when either part is missing.
bool SplitAddress(const std::string& address, std::string& host, std::string& port) {
  const auto colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == address.size()) return false;
  host = address.substr(0, colon);
  port = address.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  return !host.empty();
}

// A connected stream socket to one address, or -1 with errno set; the wait
// for the connection ends at the deadline at the latest.
int ConnectTo(const addrinfo& address, std::int64_t deadline) {
  const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          address.ai_protocol);
  if (fd < 0) return -1;
  if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return fd;
  int error = errno;
  if (error == EINPROGRESS) {
    const std::int64_t left =
        std::clamp<std::int64_t>(deadline - LinuxMonotonicMillis(), 0, kConnectWaitMillis);
    // A hang-up signal ends the wait as it ends every other.
    pollfd fds[2] = {{fd, POLLOUT, 0}, {HangUpWakeFd(), POLLIN, 0}};
    const int ready =
        HangUpSeen() ? 0 : poll(fds, HangUpWakeFd() >= 0 ? 2 : 1, static_cast<int>(left));
    socklen_t length = sizeof error;
    if (HangUpSeen()) {
      error = ECANCELED;
    } else if (ready == 0) {
      error = ETIMEDOUT;
    } else if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
      error = errno;
    }
    if (error == 0) return fd;
  }
  ::close(fd);
  errno = error;
  return -1;
}

// What makes a handed socket unfit to be a caller's line, or "" when it is a
// connected stream. A listening socket (a socket-activation wrapper run
// without accepting) would otherwise be taken for a caller who never speaks.
std::string HandedSocketProblem(int fd) {
  int type = 0;
  socklen_t length = sizeof type;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
    return "is not a stream socket";
  int listening = 0;
  length = sizeof listening;
  if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) == 0 && listening != 0)
    return "is a listening socket, not a caller's connection";
  sockaddr_storage peer{};
  socklen_t peerSize = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
    return "is a socket with no caller connected";
  return {};
}

}  // namespace

bool LinuxLine::Open(const LineSettings& settings) {
  Close();
  InstallSignalHandlers();  // SIGPIPE ignored, SIGHUP and SIGTERM noted as a hang-up
  hungUp_ = false;
  stalled_ = false;
  sendDeadline_ = 0;
  openError_.clear();
  connectedByDoor_ = false;
  bool opened = false;
  if (!settings.connectAddress.empty()) {
    opened = OpenConnection(settings.connectAddress, settings.connectDeadline);
  } else if (settings.descriptor >= 0) {
    opened = OpenDescriptor(settings);
  } else {
    opened = settings.device == "STDIO" ? OpenStandardIo() : OpenDevice(settings);
    if (!opened && openError_.empty()) openError_ = std::strerror(errno);
  }
  if (!opened) return false;
  isSocket_ = IsSocket(writeFd_);
  int bits = 0;
  hasModemLines_ = ioctl(readFd_, TIOCMGET, &bits) == 0;
  return true;
}

bool LinuxLine::OpenDevice(const LineSettings& settings) {
  const int fd = ::open(settings.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  termios current{};
  if (isatty(fd) && tcgetattr(fd, &current) == 0) {
    savedRead_ = current;
    RememberTerminal(fd, current, nullptr);
    ApplyLineSettings(current, settings);
    tcsetattr(fd, TCSANOW, &current);
  }
  readFd_ = writeFd_ = fd;
  ownsFd_ = true;
  return true;
}

bool LinuxLine::OpenStandardIo() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO}) {
    if (!IsSocket(fd)) continue;
    openError_ = HandedSocketProblem(fd);
    if (!openError_.empty()) {
      openError_.insert(0, fd == STDIN_FILENO ? "standard input " : "standard output ");
      errno = ENOTCONN;
      return false;
    }
  }
  readFd_ = STDIN_FILENO;
  writeFd_ = STDOUT_FILENO;
  ownsFd_ = false;
  MakeTerminalRaw(STDIN_FILENO);
  if (isatty(STDOUT_FILENO) && !(isatty(STDIN_FILENO) && SameTerminal(STDIN_FILENO, STDOUT_FILENO)))
    MakeTerminalRaw(STDOUT_FILENO);
  return true;
}

// The board's descriptor is shared with the board: its file status flags stay
// as they are (reads follow a poll, socket sends do not block by themselves).
bool LinuxLine::OpenDescriptor(const LineSettings& settings) {
  const int fd = settings.descriptor;
  struct stat st {};
  if (fcntl(fd, F_GETFD) < 0 || fstat(fd, &st) != 0) {
    openError_ = "is not an open descriptor";
    return false;
  }
  if (settings.descriptorIsSocket ? !S_ISSOCK(st.st_mode) : !S_ISCHR(st.st_mode)) {
    openError_ = settings.descriptorIsSocket ? "is not a socket" : "is not a serial device";
    return false;
  }
  if (settings.descriptorIsSocket) {
    openError_ = HandedSocketProblem(fd);
    if (!openError_.empty()) return false;
  }
  readFd_ = writeFd_ = fd;
  ownsFd_ = false;
  if (!settings.descriptorIsSocket) MakeTerminalRaw(fd);
  return true;
}

// Tries every address the name resolves to, IPv6 and IPv4 alike.
bool LinuxLine::OpenConnection(const std::string& address, std::int64_t deadline) {
  if (deadline <= 0) deadline = LinuxMonotonicMillis() + kConnectAllowance;
  std::string host, port;
  if (!SplitAddress(address, host, port)) {
    openError_ = "is not HOST:PORT";
    return false;
  }
  const LookupResult lookup = LookUpAddress(host, port, deadline);
  if (!lookup.addresses) {
    openError_ = lookup.error;
    return false;
  }
  int fd = -1;
  for (const addrinfo* each = lookup.addresses.get(); each != nullptr && fd < 0;
       each = each->ai_next) {
    fd = ConnectTo(*each, deadline);
    if (fd < 0) openError_ = std::strerror(errno);
  }
  if (fd < 0) return false;
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  readFd_ = writeFd_ = fd;
  ownsFd_ = true;
  connectedByDoor_ = true;
  return true;
}

void LinuxLine::MakeTerminalRaw(int fd) {
  termios current{};
  if (!isatty(fd) || tcgetattr(fd, &current) != 0) return;
  (fd == readFd_ ? savedRead_ : savedWrite_) = current;
  RememberTerminal(fd, current, nullptr);
  MakeRaw(current);
  tcsetattr(fd, TCSANOW, &current);
}

// The board gets the line back as it was, but still connected: a restored
// HUPCL would drop DTR, and the caller with it, if the door closes last.
void LinuxLine::Close() {
  if (readFd_ < 0) return;
  if (savedRead_) {
    if (ownsFd_) savedRead_->c_cflag &= ~static_cast<tcflag_t>(HUPCL);
    tcsetattr(readFd_, TCSANOW, &*savedRead_);
  }
  if (savedWrite_) tcsetattr(writeFd_, TCSANOW, &*savedWrite_);
  ForgetTerminal(readFd_);
  ForgetTerminal(writeFd_);
  if (ownsFd_) ::close(readFd_);
  readFd_ = writeFd_ = -1;
  isSocket_ = false;
  connectedByDoor_ = false;
  savedRead_.reset();
  savedWrite_.reset();
  next_ = end_ = 0;
  hasModemLines_ = false;
}

// Reads at most one small buffer's worth, and only once the last is used up.
void LinuxLine::Fill() {
  if (readFd_ < 0 || hungUp_ || HasBufferedInput()) return;
  pollfd p{readFd_, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return;
  if (p.revents & POLLIN) {
    const ssize_t got = ::read(readFd_, buffer_.data(), buffer_.size());
    if (got > 0) {
      next_ = 0;
      end_ = static_cast<std::size_t>(got);
      return;
    }
    if (got == 0 || IsHangUpError(errno)) hungUp_ = true;
    return;
  }
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) hungUp_ = true;
}

// Notes a hang-up the descriptor reports without taking anything off the line;
// an empty buffer is refilled, which also finds an end of file that raises no
// hang-up event.
void LinuxLine::WatchForHangUp() {
  if (readFd_ < 0 || hungUp_) return;
  // While keys wait in the buffer, the kernel is asked at most every few
  // milliseconds: a caller who hung up after a burst of keys is then noticed
  // once the burst is used up, and using it up costs no call per key.
  const std::int64_t now = LinuxMonotonicMillis();
  if (HasBufferedInput() && now - lastWatch_ < kWatchMillis) return;
  lastWatch_ = now;
  pollfd p{readFd_, POLLIN | POLLRDHUP, 0};
  if (poll(&p, 1, 0) <= 0) return;
  if (p.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) {
    hungUp_ = true;
    return;
  }
  Fill();
}

bool LinuxLine::IsHandedTcpSocket() const {
  if (readFd_ < 0 || connectedByDoor_) return false;
  return IsTcpSocket(readFd_) && IsTcpSocket(writeFd_);
}

int LinuxLine::ReadByte() {
  Fill();
  if (!HasBufferedInput()) return -1;
  return static_cast<unsigned char>(buffer_[next_++]);
}

bool LinuxLine::ModemCarrier() {
  int bits = 0;
  if (ioctl(readFd_, TIOCMGET, &bits) != 0) return !IsHangUpError(errno);
  return (bits & TIOCM_CD) != 0;
}

bool LinuxLine::Carrier() {
  if (readFd_ < 0 || hungUp_ || HangUpSeen()) return false;
  if (hasModemLines_) return ModemCarrier();
  WatchForHangUp();
  return !hungUp_;
}

// Waits until the device takes more bytes; false when the line is gone, or
// when the send deadline passes first (the line is then stalled; once stalled,
// a send only takes what fits at once).
bool LinuxLine::WaitWritable() {
  for (;;) {
    if (HangUpSeen() || (hasModemLines_ && !ModemCarrier())) return false;
    std::int64_t wait = kWriteWaitMillis;
    if (stalled_) {
      wait = 0;
    } else if (sendDeadline_ > 0) {
      wait = std::clamp<std::int64_t>(sendDeadline_ - LinuxMonotonicMillis(), 0, wait);
    }
    pollfd fds[2] = {{writeFd_, POLLOUT, 0}, {HangUpWakeFd(), POLLIN, 0}};
    pollfd& p = fds[0];
    const int ready = poll(fds, HangUpWakeFd() >= 0 ? 2 : 1, static_cast<int>(wait));
    if (ready < 0 && errno != EINTR) return false;
    if (HangUpSeen()) return false;
    if (ready > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return false;
    if (ready > 0 && (p.revents & POLLOUT)) return true;
    if (ready == 0 &&
        (stalled_ || (sendDeadline_ > 0 && LinuxMonotonicMillis() >= sendDeadline_))) {
      stalled_ = true;
      return false;
    }
  }
}

void LinuxLine::Send(std::string_view bytes) {
  if (writeFd_ < 0 || hungUp_) return;
  while (!bytes.empty()) {
    if (!WaitWritable()) {
      if (!stalled_) hungUp_ = true;
      return;
    }
    const ssize_t sent = WriteSome(bytes.substr(0, std::min(bytes.size(), kChunk)));
    if (sent > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    } else if (sent < 0 && errno != EINTR && errno != EAGAIN) {
      hungUp_ = true;  // EPIPE, EIO and the like: the far end is gone
      return;
    }
  }
}

// Never blocks: a blocking write to a pty or pipe that has less room than the
// bytes would wait past every deadline, and a hang-up signal restarts it. A
// descriptor shared with the board is non-blocking only for the write itself.
ssize_t LinuxLine::WriteSome(std::string_view bytes) {
  if (isSocket_) return ::send(writeFd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  return WriteNonBlocking(writeFd_, bytes);
}

namespace {

// Settings and carrier of an open descriptor. A device that will be closed
// after the look loses HUPCL first, so that closing does not hang up a caller.
PortStatus DescribeDevice(int fd, bool closesAfter) {
  PortStatus status;
  termios settings{};
  if (isatty(fd) && tcgetattr(fd, &settings) == 0) status = DescribeSettings(settings);
  int bits = 0;
  if (ioctl(fd, TIOCMGET, &bits) == 0) {
    status.carrier = (bits & TIOCM_CD) != 0;
    if (closesAfter && status.carrier && (settings.c_cflag & HUPCL)) {
      settings.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
      tcsetattr(fd, TCSANOW, &settings);
    }
  } else {
    pollfd p{fd, POLLIN, 0};
    status.carrier = !(poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)));
  }
  return status;
}

}  // namespace

PortStatus QueryLinuxPort(const std::string& device) {
  // The caller of a board that serves the line on standard I/O is there.
  if (device == "STDIO") return DescribeDevice(STDIN_FILENO, false);
  constexpr int kFlags = O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(device.c_str(), O_RDWR | kFlags);
  if (fd < 0 && errno == EACCES)
    fd = ::open(device.c_str(), O_RDONLY | kFlags);  // reading is enough
  if (fd < 0) return PortStatus{};
  const PortStatus status = DescribeDevice(fd, true);
  ::close(fd);
  return status;
}

}  // namespace platform
