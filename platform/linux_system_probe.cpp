#include "platform/linux_system_probe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <limits.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/file_access.h"

namespace platform {

namespace {

PathFacts::Kind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return PathFacts::Kind::Regular;
  if (S_ISDIR(mode)) return PathFacts::Kind::Directory;
  if (S_ISCHR(mode)) return PathFacts::Kind::CharDevice;
  if (S_ISSOCK(mode)) return PathFacts::Kind::Socket;
  if (S_ISFIFO(mode)) return PathFacts::Kind::Fifo;
  return PathFacts::Kind::Other;
}

// Permission as the door's effective user has it, without opening anything.
bool Allowed(const std::string& path, int how) {
  return faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) == 0;
}

bool IntOption(int fd, int level, int name, int& value) {
  socklen_t size = sizeof value;
  return getsockopt(fd, level, name, &value, &size) == 0;
}

// An address in words: "127.0.0.1:4000", "[::1]:4000", a Unix path or "".
std::string AddressText(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(in.sin_port));
  }
  if (address.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
    return "[" + std::string(text) + "]:" + std::to_string(ntohs(in6.sin6_port));
  }
  return "";
}

void DescribeSocket(int fd, DescriptorFacts& facts) {
  facts.isSocket = true;
  int type = 0, domain = 0, listening = 0;
  IntOption(fd, SOL_SOCKET, SO_TYPE, type);
  IntOption(fd, SOL_SOCKET, SO_DOMAIN, domain);
  IntOption(fd, SOL_SOCKET, SO_ACCEPTCONN, listening);
  facts.isStream = type == SOCK_STREAM;
  facts.isTcp = domain == AF_INET || domain == AF_INET6;
  facts.isListening = listening != 0;
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  facts.isConnected = getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0;
  const std::string family = facts.isTcp ? "TCP" : domain == AF_UNIX ? "Unix-domain" : "other";
  const std::string kind = facts.isStream ? " stream" : type == SOCK_DGRAM ? " datagram" : "";
  if (facts.isListening) {
    facts.what = "a listening " + family + kind + " socket";
  } else if (facts.isConnected) {
    const std::string peerText = AddressText(peer);
    facts.what = "a connected " + family + kind + " socket" +
                 (peerText.empty() ? "" : " (caller at " + peerText + ")");
  } else {
    facts.what = "an unconnected " + family + kind + " socket";
  }
}

// The device's path as /proc sees it, for terminals and other devices.
std::string LinkTarget(int fd) {
  char target[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

std::string LinuxUserName(std::uint32_t uid) {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buffer(static_cast<std::size_t>(size > 0 ? size : 16384), '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
    return found->pw_name;
  return std::to_string(uid);
}

std::string LinuxHostName() {
  char name[HOST_NAME_MAX + 1] = "";
  if (gethostname(name, sizeof name) != 0 || name[0] == '\0') return "localhost";
  name[HOST_NAME_MAX] = '\0';
  return name;
}

PathFacts LinuxSystemProbe::Examine(const std::string& path) {
  PathFacts facts;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    facts.reason = std::strerror(errno);
    return facts;
  }
  facts.kind = KindOfMode(info.st_mode);
  facts.ownerId = info.st_uid;
  facts.ownerName = LinuxUserName(info.st_uid);
  facts.mode = info.st_mode & 07777;
  facts.readable = Allowed(path, R_OK);
  facts.writable = Allowed(path, W_OK);
  // A terminal is known by its major number without opening it: ttys,
  // serial ports, USB serial adapters and ptys.
  if (facts.kind == PathFacts::Kind::CharDevice) {
    const unsigned number = major(info.st_rdev);
    facts.isTerminal = number == 4 || number == 5 || number == 136 || number == 166 ||
                       number == 188 || (number >= 204 && number <= 207);
  }
  return facts;
}

bool LinuxSystemProbe::CanCreateIn(const std::string& directory) {
  return Allowed(directory, W_OK | X_OK);
}

std::optional<std::string> LinuxSystemProbe::Read(const std::string& path, FileFault& fault) {
  // Only a regular file is read: a FIFO or a device could block or take bytes.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    fault = FileFaultOf(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    fault = {S_ISDIR(info.st_mode) ? FileFault::Kind::NotAFile : FileFault::Kind::Other,
             "not a regular file"};
    return std::nullopt;
  }
  return ReadWholeFile(path, fault);
}

DescriptorFacts LinuxSystemProbe::ExamineDescriptor(int fd) {
  DescriptorFacts facts;
  struct stat info {};
  if (fd < 0 || fcntl(fd, F_GETFD) < 0 || fstat(fd, &info) != 0) {
    facts.what = "not an open descriptor";
    return facts;
  }
  facts.open = true;
  if (S_ISSOCK(info.st_mode)) {
    DescribeSocket(fd, facts);
  } else if (S_ISFIFO(info.st_mode)) {
    facts.what = "a pipe";
  } else if (S_ISREG(info.st_mode)) {
    facts.what = "a regular file (" + LinkTarget(fd) + ")";
  } else if (S_ISCHR(info.st_mode)) {
    facts.isTerminal = isatty(fd) != 0;
    const std::string path = LinkTarget(fd);
    facts.isNullDevice = path == "/dev/null";
    facts.what = std::string(facts.isTerminal ? "a terminal" : "a character device") +
                 (path.empty() ? "" : " (" + path + ")");
  } else if (S_ISDIR(info.st_mode)) {
    facts.what = "a directory";
  } else {
    facts.what = "an open descriptor of another kind";
  }
  return facts;
}

LockFacts LinuxSystemProbe::TryLock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return {false, std::strerror(errno)};
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  int command = F_OFD_SETLK;
  int result = fcntl(fd, command, &lock);
  if (result != 0 && errno == EINVAL) {
    command = F_SETLK;  // a kernel without open-file-description locks
    result = fcntl(fd, command, &lock);
  }
  LockFacts facts;
  // Held by a running door right now: the file system keeps locks.
  facts.works = result == 0 || errno == EAGAIN || errno == EACCES;
  if (!facts.works) facts.reason = std::strerror(errno);
  if (result == 0) {
    lock.l_type = F_UNLCK;
    fcntl(fd, command, &lock);
  }
  ::close(fd);
  return facts;
}

std::string LinuxSystemProbe::UserName() {
  return LinuxUserName(geteuid());
}

std::string LinuxSystemProbe::HostName() {
  return LinuxHostName();
}

std::string LinuxSystemProbe::CurrentDirectory() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) ? std::string(path) : std::string(".");
}

std::optional<std::string> LinuxSystemProbe::Environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::int64_t LinuxSystemProbe::UnixSeconds() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace platform
