#include "platform/locked_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_support.h"

namespace platform {
namespace {

class LockedFileTest : public ::testing::Test {
 protected:
  support::TempDir temp_{"veilcard-lock"};
  std::string directory_ = temp_.string();
  std::string path_ = directory_ + "/COUNTER.DAT";
};

TEST_F(LockedFileTest, CreatesWritesAndReadsWholeRanges) {
  OpenFailure failure;
  auto file = LockedFile::Open(path_, true, failure);
  ASSERT_TRUE(file) << failure.reason;
  EXPECT_EQ(file->Size(), 0);
  ASSERT_TRUE(file->WriteAt(1, "abcdef", 6));
  EXPECT_EQ(file->Size(), 7);
  char bytes[7] = {};
  ASSERT_TRUE(file->ReadAt(0, bytes, 7));
  EXPECT_EQ(std::string(bytes, 7), std::string("\0abcdef", 7));
  EXPECT_FALSE(file->ReadAt(5, bytes, 3));  // only two bytes are left there
  ASSERT_TRUE(file->Truncate(3));
  EXPECT_EQ(file->Size(), 3);
  EXPECT_TRUE(file->Sync());
}

TEST_F(LockedFileTest, OpeningWithoutCreateTellsAMissingFileApart) {
  OpenFailure failure;
  EXPECT_FALSE(LockedFile::Open(path_, false, failure));
  EXPECT_TRUE(failure.notFound);
  EXPECT_FALSE(failure.reason.empty());

  failure = {};
  EXPECT_FALSE(LockedFile::Open(directory_ + "/NO/SUCH/DIR", true, failure));
  EXPECT_FALSE(
      LockedFile::Open(directory_, false, failure));  // a directory cannot be opened to write
  EXPECT_FALSE(failure.notFound);
}

TEST_F(LockedFileTest, AFullDiskIsAFailureWithItsReason) {
  OpenFailure failure;
  auto file = LockedFile::Open("/dev/full", false, failure);
  if (!file) GTEST_SKIP() << "/dev/full: " << failure.reason;
  EXPECT_FALSE(file->WriteAt(0, "x", 1));
  EXPECT_NE(file->Error().find("space"), std::string::npos) << file->Error();
}

// Several processes each add to one counter many times; only a lock held for
// every read-modify-write keeps all of their additions.
TEST_F(LockedFileTest, ReadModifyWritesOfSeveralProcessesNeverInterleave) {
  constexpr int kProcesses = 4;
  constexpr int kRounds = 1000;
  {
    OpenFailure failure;
    auto file = LockedFile::Open(path_, true, failure);
    ASSERT_TRUE(file);
    const std::int64_t zero = 0;
    ASSERT_TRUE(file->WriteAt(0, &zero, sizeof zero));
  }
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  pid_t children[kProcesses];
  for (pid_t& child : children) {
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Every process starts once the gate opens, so that they run side by side.
      char none;
      close(gate[1]);
      if (read(gate[0], &none, 1) != 0) _exit(4);
      for (int round = 0; round < kRounds; ++round) {
        OpenFailure failure;
        auto file = LockedFile::Open(path_, false, failure);
        std::int64_t value = 0;
        if (!file || !file->ReadAt(0, &value, sizeof value)) _exit(2);
        ++value;
        if (!file->WriteAt(0, &value, sizeof value)) _exit(3);
      }
      _exit(0);
    }
  }
  close(gate[0]);
  close(gate[1]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  OpenFailure failure;
  auto file = LockedFile::Open(path_, false, failure);
  ASSERT_TRUE(file);
  std::int64_t value = 0;
  ASSERT_TRUE(file->ReadAt(0, &value, sizeof value));
  EXPECT_EQ(value, kProcesses * kRounds);
}

}  // namespace
}  // namespace platform
