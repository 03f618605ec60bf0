#include "platform/locked_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

bool LockWholeFile(int descriptor) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end of the file, however far it grows
  int command = F_OFD_SETLKW;
  for (;;) {
    if (fcntl(descriptor, command, &lock) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EINVAL && command == F_OFD_SETLKW) {
      command = F_SETLKW;  // a kernel without open-file-description locks
      lock.l_pid = 0;
      continue;
    }
    return false;
  }
}

std::optional<LockedFile> LockedFile::Open(const std::string& path, bool create,
                                           OpenFailure& failure) {
  const int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0);
  int descriptor;
  do {
    descriptor = ::open(path.c_str(), flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    failure.notFound = (errno == ENOENT);
    failure.reason = std::strerror(errno);
    return std::nullopt;
  }
  if (!LockWholeFile(descriptor)) {
    failure.notFound = false;
    failure.reason = std::strerror(errno);
    ::close(descriptor);
    return std::nullopt;
  }
  return LockedFile(descriptor);
}

LockedFile::LockedFile(LockedFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), error_(std::move(other.error_)) {}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    error_ = std::move(other.error_);
  }
  return *this;
}

// Closing the descriptor releases the lock.
LockedFile::~LockedFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool LockedFile::Fail() {
  error_ = std::strerror(errno);
  return false;
}

std::int64_t LockedFile::Size() {
  struct stat status {};
  if (fstat(descriptor_, &status) != 0) {
    Fail();
    return -1;
  }
  return status.st_size;
}

namespace {

// Moves size bytes at offset with pread or pwrite, resuming after a signal and
// after a partial transfer. Returns "" when all moved, else why not (a zero
// transfer is reported as stalled).
template <typename Buffer, typename Transfer>
std::string TransferAll(int descriptor, std::int64_t offset, Buffer* bytes, std::size_t size,
                        Transfer transfer, const char* stalled) {
  while (size > 0) {
    const ssize_t moved = transfer(descriptor, bytes, size, offset);
    if (moved < 0 && errno == EINTR) continue;
    if (moved < 0) return std::strerror(errno);
    if (moved == 0) return stalled;
    bytes += moved;
    offset += moved;
    size -= static_cast<std::size_t>(moved);
  }
  return {};
}

}  // namespace

bool LockedFile::ReadAt(std::int64_t offset, void* data, std::size_t size) {
  error_ = TransferAll(descriptor_, offset, static_cast<char*>(data), size, ::pread,
                       "the file ends too soon");
  return error_.empty();
}

bool LockedFile::WriteAt(std::int64_t offset, const void* data, std::size_t size) {
  error_ = TransferAll(descriptor_, offset, static_cast<const char*>(data), size, ::pwrite,
                       "nothing could be written");
  return error_.empty();
}

bool LockedFile::Truncate(std::int64_t size) {
  while (::ftruncate(descriptor_, size) != 0) {
    if (errno != EINTR) return Fail();
  }
  return true;
}

bool LockedFile::Sync() {
  while (::fdatasync(descriptor_) != 0) {
    if (errno != EINTR) return Fail();
  }
  return true;
}

}  // namespace platform
