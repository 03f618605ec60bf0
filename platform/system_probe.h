#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

// What a start-up check asks of the machine, without changing anything: what a
// path is and what this user may do with it, what an inherited descriptor is,
// whether file locks work, and who and where the door runs. Nothing here
// opens the caller's line or creates a file.
namespace platform {

struct PathFacts {
  enum class Kind { Missing, Regular, Directory, CharDevice, Socket, Fifo, Other };
  Kind kind = Kind::Missing;
  std::string reason;  // why it could not be looked at (missing, no permission)
  std::uint32_t ownerId = 0;
  std::string ownerName;   // the owner's login name, or the number
  std::uint32_t mode = 0;  // permission bits
  bool readable = false;   // by this user, as the door would open it
  bool writable = false;
  bool isTerminal = false;  // a character device that is a terminal
  bool operator==(const PathFacts&) const = default;
};

struct DescriptorFacts {
  bool open = false;
  std::string what;  // in words: "a connected TCP socket (127.0.0.1:40000)", "a pipe"
  bool isSocket = false;
  bool isStream = false;     // a socket of type SOCK_STREAM
  bool isTcp = false;        // IPv4 or IPv6
  bool isListening = false;  // accepts connections instead of carrying one
  bool isConnected = false;  // has a peer
  bool isTerminal = false;
  bool isNullDevice = false;  // /dev/null: reads end at once
  bool operator==(const DescriptorFacts&) const = default;
};

struct LockFacts {
  bool works = false;
  std::string reason;  // the system's words when locks are refused
  bool operator==(const LockFacts&) const = default;
};

class SystemProbe {
 public:
  virtual ~SystemProbe() = default;
  virtual PathFacts Examine(const std::string& path) = 0;
  // Whether this user may create files in the directory.
  virtual bool CanCreateIn(const std::string& directory) = 0;
  // The file's bytes, read without locking or changing it; nullopt with the
  // reason when it cannot be read.
  virtual std::optional<std::string> Read(const std::string& path, FileFault& fault) = 0;
  // Looks at an inherited descriptor with fstat and getsockopt only.
  virtual DescriptorFacts ExamineDescriptor(int fd) = 0;
  // Takes a shared lock of the door's kind on an existing file and releases
  // it at once. A lock someone else holds right now also shows locks work.
  virtual LockFacts TryLock(const std::string& path) = 0;
  virtual std::string UserName() = 0;
  virtual std::string HostName() = 0;
  virtual std::string CurrentDirectory() = 0;
  // An environment variable, nullopt when it is not set.
  virtual std::optional<std::string> Environment(const std::string& name) = 0;
  // Seconds since 1970 in UTC, the moment a drop file's logoff time counts from.
  virtual std::int64_t UnixSeconds() = 0;
};

}  // namespace platform
