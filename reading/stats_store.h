#pragma once

#include <cstdint>
#include <string>
#include <utility>

// Where the statistics file's bytes are read and written: the locked file on
// disk for the door, plain bytes in memory for the fuzzers and tests, so that
// both run the same code on them.
namespace reading {

class StatsStore {
 public:
  virtual ~StatsStore() = default;
  // The length in bytes, or -1 on failure.
  virtual std::int64_t Size() = 0;
  // Exactly size bytes at offset; false when the bytes end first or on failure.
  virtual bool ReadAt(std::int64_t offset, void* data, std::size_t size) = 0;
  // All size bytes at offset; false on any failure.
  virtual bool WriteAt(std::int64_t offset, const void* data, std::size_t size) = 0;
  virtual bool Truncate(std::int64_t size) = 0;
  // Waits until what was written is kept.
  virtual bool Sync() = 0;
  // The reason for the last failure, in words.
  virtual std::string Error() const = 0;
};

// The file as bytes in memory; it never fails.
class BytesStore : public StatsStore {
 public:
  explicit BytesStore(std::string contents = {}) : bytes(std::move(contents)) {}
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes.size()); }
  bool ReadAt(std::int64_t offset, void* data, std::size_t size) override;
  bool WriteAt(std::int64_t offset, const void* data, std::size_t size) override;
  bool Truncate(std::int64_t size) override;
  bool Sync() override { return true; }
  std::string Error() const override { return "the bytes end there"; }

  std::string bytes;
};

}  // namespace reading
