#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Why a file could not be opened: whether it was simply not there, and the
// system's reason in words.
struct OpenFailure {
  bool notFound = false;
  std::string reason;
};

// Waits for an exclusive lock on the whole of an open file, the kind of lock
// LockedFile takes; it lasts until the descriptor is closed. False when the
// file system refuses locks.
bool LockWholeFile(int descriptor);

// A binary file held under an exclusive lock for one read-modify-write. Open
// waits until no other process holds the lock; the lock is released when the
// object is destroyed, so hold one only for the few reads and writes of a
// single update, never while waiting for a person.
//
// The lock is an open-file-description lock (falling back to a classic record
// lock where those are missing), so it works between processes and is not
// dropped when some other descriptor of the same file is closed.
class LockedFile {
 public:
  // Opens path for reading and writing, creating it (empty) when create is set,
  // and waits for an exclusive lock on the whole file.
  static std::optional<LockedFile> Open(const std::string& path, bool create, OpenFailure& failure);

  LockedFile(LockedFile&& other) noexcept;
  LockedFile& operator=(LockedFile&& other) noexcept;
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;
  ~LockedFile();

  // The file's length in bytes, or -1 on failure.
  std::int64_t Size();
  // Reads exactly size bytes at offset; false when the file ends first or on failure.
  bool ReadAt(std::int64_t offset, void* data, std::size_t size);
  // Writes all size bytes at offset; false on any failure (a full disk included).
  bool WriteAt(std::int64_t offset, const void* data, std::size_t size);
  // Cuts the file to size bytes.
  bool Truncate(std::int64_t size);
  // Waits until the written data is on the disk.
  bool Sync();
  // The system's reason for the last failure, in words.
  const std::string& Error() const { return error_; }

 private:
  explicit LockedFile(int descriptor) : descriptor_(descriptor) {}
  bool Fail();

  int descriptor_ = -1;
  std::string error_;
};

}  // namespace platform
