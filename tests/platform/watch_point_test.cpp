#include "platform/watch_point.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "support/test_support.h"

// The door's watch socket on the real system, in a scratch directory.
namespace platform {
namespace {

namespace fs = std::filesystem;

int Connect(const std::string& name) {
  const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, name.data(), name.size());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The next message waiting for the watcher, nullopt when none is.
std::optional<WatchMessage> Receive(int fd) {
  std::string buffer(kWatchScreenSize + 16, '\0');
  const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
  if (got <= 0) return std::nullopt;
  buffer.resize(static_cast<std::size_t>(got));
  return DecodeWatchMessage(buffer);
}

// One wait of the door with nothing else to wait for.
void Serve(WatchPoint& point, const ScreenModel& screen) {
  std::vector<pollfd> fds;
  point.AddToPoll(fds);
  if (::poll(fds.data(), fds.size(), 1000) > 0) point.Service(fds, screen);
}

TEST(WatchPoint, SocketIsTheUsersOnlyAndGoesWithTheDoor) {
  support::TempCurrentDir dir("veilcard-watch");
  const std::string name = WatchSocketName("node", ::getpid());
  {
    WatchPoint point;
    ASSERT_TRUE(point.Open("node", ::getpid()));
    struct stat info {};
    ASSERT_EQ(::stat(name.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(name + ".new"));
  }
  EXPECT_FALSE(fs::exists(name));
}

TEST(WatchPoint, LeftoversOfThisHostGoOthersStay) {
  support::TempCurrentDir dir("veilcard-watch");
  const std::string gone = WatchSocketName("node", INT_MAX);      // no such process
  const std::string deaf = WatchSocketName("node", ::getppid());  // alive, nobody accepts
  const std::string otherHost = WatchSocketName("other", INT_MAX);
  for (const std::string& name : {gone, deaf, otherHost}) support::WriteFile(name, "");
  WatchPoint live;
  ASSERT_TRUE(live.Open("node", ::getpid()));
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_FALSE(fs::exists(deaf));
  EXPECT_TRUE(fs::exists(otherHost));
  // A live door's socket is no leftover.
  WatchPoint::RemoveStale("node");
  EXPECT_TRUE(fs::exists(WatchSocketName("node", ::getpid())));
}

TEST(WatchPoint, AWatcherGetsTheInfoAndTheScreenThenEveryChange) {
  support::TempCurrentDir dir("veilcard-watch");
  WatchPoint point;
  ASSERT_TRUE(point.Open("node", ::getpid()));
  point.SetInfo({::getpid(), "ANN LEE", "COM1", 30, "at the title screen"});
  ScreenModel screen;
  screen.Print("Press any key");
  const int watcher = Connect(WatchSocketName("node", ::getpid()));
  ASSERT_GE(watcher, 0);
  Serve(point, screen);
  ASSERT_TRUE(point.HasWatchers());
  auto info = Receive(watcher);
  ASSERT_TRUE(info && info->kind == WatchMessage::Kind::Info);
  EXPECT_EQ(info->info.caller, "ANN LEE");
  auto first = Receive(watcher);
  ASSERT_TRUE(first && first->kind == WatchMessage::Kind::Screen);
  EXPECT_EQ(first->screen.RowText(1).substr(0, 13), "Press any key");
  screen.Print("\r\nA new line");
  point.Publish(screen);
  auto next = Receive(watcher);
  ASSERT_TRUE(next && next->kind == WatchMessage::Kind::Screen);
  EXPECT_EQ(next->screen.RowText(2).substr(0, 10), "A new line");
  // Whatever a watcher sends is never read, and its hang-up is noticed.
  EXPECT_LT(::send(watcher, "x", 1, MSG_NOSIGNAL), 0);
  ::close(watcher);
  Serve(point, screen);
  EXPECT_FALSE(point.HasWatchers());
}

// A watcher that stops reading never holds the door: screens it cannot take
// are dropped, and once it reads again it gets the newest screen whole.
TEST(WatchPoint, AStalledWatcherCatchesUpWithTheNewestScreen) {
  support::TempCurrentDir dir("veilcard-watch");
  WatchPoint point;
  ASSERT_TRUE(point.Open("node", ::getpid()));
  const int watcher = Connect(WatchSocketName("node", ::getpid()));
  ASSERT_GE(watcher, 0);
  ScreenModel screen;
  Serve(point, screen);
  for (int i = 0; i < 2000; ++i) {
    screen.Print("\r\nline " + std::to_string(i));
    point.Publish(screen);
  }
  std::optional<WatchMessage> last;
  while (auto message = Receive(watcher)) last = message;
  ASSERT_TRUE(last);
  EXPECT_NE(last->screen.RowText(23).substr(0, 9), "line 1999");  // that one was dropped
  Serve(point, screen);  // room again: the newest screen goes out whole
  last.reset();
  while (auto message = Receive(watcher)) last = message;
  ASSERT_TRUE(last && last->kind == WatchMessage::Kind::Screen);
  EXPECT_EQ(last->screen.RowText(23).substr(0, 9), "line 1999");
  ::close(watcher);
}

}  // namespace
}  // namespace platform
