#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/locked_file.h"

namespace platform {

namespace {

// Closes the descriptor on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

FileFault::Kind KindOf(int error) {
  switch (error) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EBUSY:
    case ETXTBSY:
    case EINTR:
      return FileFault::Kind::Busy;
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
      return FileFault::Kind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileFault::Kind::Denied;
    case EISDIR:
      return FileFault::Kind::NotAFile;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileFault::Kind::NoSpace;
    default:
      return FileFault::Kind::Other;
  }
}

int OpenRetryingSignals(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The door's files are regular files. Anything else (a FIFO, a device) could
// hold the door in an open, read or write that no limit or signal ends, so it
// is refused: looked at before the open, opened without blocking, and looked
// at again through the descriptor.
FileFault NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return FileFaultOf(EISDIR);
  return {FileFault::Kind::NotAFile, "not a regular file"};
}

int OpenRegular(const std::string& path, int flags, FileFault& fault) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    fault = NotRegular(st.st_mode);
    return -1;
  }
  const int fd = OpenRetryingSignals(path, flags | O_NONBLOCK);
  if (fd < 0) {
    fault = FileFaultOf(errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    fault = NotRegular(st.st_mode);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

FileFault FileFaultOf(int error) {
  return {KindOf(error), std::strerror(error)};
}

std::optional<std::string> ReadWholeFile(const std::string& path, FileFault& fault) {
  const FileDescriptor fd(OpenRegular(path, O_RDONLY | O_CLOEXEC, fault));
  if (fd.get() < 0) return std::nullopt;
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got > 0) {
      content.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      return content;
    } else if (errno != EINTR) {
      fault = FileFaultOf(errno);  // a directory, or an I/O error
      return std::nullopt;
    }
  }
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  FileFault fault;
  return ReadWholeFile(path, fault);
}

bool AppendWholeFile(const std::string& path, std::string_view bytes, FileFault& fault) {
  const FileDescriptor fd(OpenRegular(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, fault));
  if (fd.get() < 0) return false;
  if (bytes.empty()) return true;
  // Where the file system has no locks at all the entry is still written: a
  // lost entry is worse than one that might interleave. Closing releases it.
  const bool locked = LockWholeFile(fd.get());
  struct stat before {};
  const bool sized = locked && fstat(fd.get(), &before) == 0;
  ssize_t written;
  do {
    written = ::write(fd.get(), bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  if (written == static_cast<ssize_t>(bytes.size())) return true;
  fault = FileFaultOf(written < 0 ? errno : ENOSPC);  // a short write: the disk filled up
  // No torn entry stays behind: under the lock nobody appended after it.
  if (written > 0 && sized) static_cast<void>(::ftruncate(fd.get(), before.st_size));
  return false;
}

bool AppendWholeFile(const std::string& path, std::string_view bytes) {
  FileFault fault;
  return AppendWholeFile(path, bytes, fault);
}

}  // namespace platform
