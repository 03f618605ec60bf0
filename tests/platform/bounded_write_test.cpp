#include "platform/bounded_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/linux_clock.h"

// Writing to a descriptor that may stop draining: everything when it drains,
// the rest left at the deadline when it does not, and its flags as they were.
namespace platform {
namespace {

// The door ignores SIGPIPE, so a write to a closed end fails instead.
TEST(BoundedWrite, WritesEverythingToADescriptorThatDrains) {
  signal(SIGPIPE, SIG_IGN);
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  std::string_view bytes = "hello";
  EXPECT_EQ(WriteWithin(pair[0], bytes, LinuxMonotonicMillis() + 1000), WriteEnd::kDone);
  EXPECT_TRUE(bytes.empty());
  char got[8] = {};
  EXPECT_EQ(read(pair[1], got, sizeof got), 5);
  close(pair[0]);
  EXPECT_EQ(WriteWithin(pair[1], bytes = "gone", LinuxMonotonicMillis() + 1000), WriteEnd::kFailed);
  close(pair[1]);
}

TEST(BoundedWrite, GivesUpAtTheDeadlineOnADescriptorNobodyReads) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  const int flagsBefore = fcntl(ends[1], F_GETFL);
  const std::string big(1 << 20, 'x');
  std::string_view bytes = big;
  const std::int64_t start = LinuxMonotonicMillis();
  EXPECT_EQ(WriteWithin(ends[1], bytes, start + 200), WriteEnd::kTimedOut);
  const std::int64_t took = LinuxMonotonicMillis() - start;
  EXPECT_GE(took, 200);
  EXPECT_LT(took, 2000);
  EXPECT_FALSE(bytes.empty());
  EXPECT_LT(bytes.size(), big.size());  // what fitted was written
  EXPECT_FALSE(WritableNow(ends[1]));
  EXPECT_EQ(fcntl(ends[1], F_GETFL), flagsBefore);  // still blocking for its other users
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
}  // namespace platform
