#pragma once

#include <cstdint>
#include <string>

#include "support/test_support.h"

// A fresh directory for one test, removed afterwards, and whole-file helpers
// (the shared ones, under the names these tests use).
namespace reading::testing {

class ScratchDirectory {
 public:
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  support::TempDir dir_{"veilcard-stats"};
  std::string path_ = dir_.string();
};

inline std::string ReadBytes(const std::string& path) {
  return support::ReadFile(path);
}
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  support::WriteFile(path, bytes);
}

}  // namespace reading::testing
