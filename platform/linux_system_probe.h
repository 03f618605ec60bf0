#pragma once

#include "platform/system_probe.h"

namespace platform {

class LinuxSystemProbe final : public SystemProbe {
 public:
  PathFacts Examine(const std::string& path) override;
  bool CanCreateIn(const std::string& directory) override;
  std::optional<std::string> Read(const std::string& path, FileFault& fault) override;
  DescriptorFacts ExamineDescriptor(int fd) override;
  LockFacts TryLock(const std::string& path) override;
  std::string UserName() override;
  std::string HostName() override;
  std::string CurrentDirectory() override;
  std::optional<std::string> Environment(const std::string& name) override;
  std::int64_t UnixSeconds() override;
};

// The login name of a user number, or the number itself.
std::string LinuxUserName(std::uint32_t uid);
// The machine's host name ("localhost" when it has none).
std::string LinuxHostName();

}  // namespace platform
