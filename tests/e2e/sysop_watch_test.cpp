#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>

#include "board_run_fixture.h"
#include "caller_walk.h"
#include "door_files.h"
#include "pty_harness.h"

// `veilcard --watch` through the real program: a headless door on a socket
// with a caller, and a sysop watching its screen live from a terminal.
namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = "";
  ::gethostname(name, sizeof name);
  return name[0] ? name : "localhost";
}

// A door started as a board without a terminal starts it: standard input,
// output and error on /dev/null, the caller on descriptor 5.
class HeadlessDoor {
 public:
  HeadlessDoor(const fs::path& dir, int callerSocket) {
    pid_ = ::fork();
    if (pid_ == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      // dup2 onto itself would keep the close-on-exec flag.
      if (callerSocket == kDoorSocket) {
        ::fcntl(callerSocket, F_SETFD, 0);
      } else {
        ::dup2(callerSocket, kDoorSocket);
      }
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      ::execl(VEILCARD_BINARY, VEILCARD_BINARY, "VEILCARD.CFG", static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~HeadlessDoor() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  bool Running() const { return ::kill(pid_, 0) == 0 && !ended_; }
  // The exit code, or -1 when the door did not end within the patience.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      ::usleep(20'000);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

// The caller's end of the line: reads what the door sends, looking for text.
class SocketCaller {
 public:
  explicit SocketCaller(int fd) : fd_(fd) {}
  ~SocketCaller() { HangUp(); }
  SocketCaller(const SocketCaller&) = delete;
  SocketCaller& operator=(const SocketCaller&) = delete;
  bool Wait(std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (StripAnsi(seen_).find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      pollfd entry{fd_, POLLIN, 0};
      if (::poll(&entry, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got <= 0) return false;
      seen_.append(buffer, static_cast<size_t>(got));
    }
    seen_.clear();
    return true;
  }
  void Send(std::string_view keys) {
    ASSERT_EQ(::write(fd_, keys.data(), keys.size()), ssize_t(keys.size()));
  }
  void HangUp() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  std::string seen_;
};

class SysopWatch : public ::testing::Test {
 protected:
  SysopWatch() {
    CopySampleFiles(dir_);
    WriteBytes(dir_ / "VEILCARD.CFG", "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=DOOR32.SYS\r\n");
    WriteBytes(dir_ / "DOOR32.SYS", Door32Sys(2, kDoorSocket));
  }

  fs::path WatchSocket(pid_t pid) const {
    return dir_ / (".veilcard." + HostName() + "." + std::to_string(pid) + ".watch");
  }

  PtySession::Options WatcherOptions() const {
    PtySession::Options options;
    options.withLine = false;
    options.workDir = dir_.string();
    return options;
  }

  // A caller on one end of a socket pair, a headless door on the other, up
  // to the title screen's pause.
  void StartCall() {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    door_.emplace(dir_, pair[1]);
    ::close(pair[1]);
    caller_.emplace(pair[0]);
    ASSERT_TRUE(caller_->Wait(kFirstVisit[0].text));
  }

  support::TempDir temp_{"veilcard-watch"};
  fs::path dir_ = temp_.path();
  std::optional<HeadlessDoor> door_;
  std::optional<SocketCaller> caller_;
};

TEST_F(SysopWatch, ShowsTheCallersScreenLiveAndLeavesTheCallAlone) {
  // A socket left by a killed door of this host is cleared; another host's stays.
  const fs::path stale = WatchSocket(INT_MAX);
  const fs::path otherHost = dir_ / ".veilcard.another-machine.1.watch";
  WriteBytes(stale, "");
  WriteBytes(otherHost, "");

  ASSERT_NO_FATAL_FAILURE(StartCall());
  HeadlessDoor& door = *door_;
  struct stat info {};
  ASSERT_EQ(::stat(WatchSocket(door.pid()).c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(otherHost));

  PtySession watcher(WatcherOptions());
  ASSERT_TRUE(watcher.Start(VEILCARD_BINARY, {"--watch"}));
  ASSERT_TRUE(
      watcher.WaitConsole("door " + std::to_string(door.pid()) + ": caller ANN LEE, line socket"));
  ASSERT_TRUE(watcher.WaitScreen(kFirstVisit[0].text));
  ASSERT_TRUE(watcher.WaitScreen("ANN LEE (REMOTE)"));
  // What the caller does next shows on the watcher's screen as it happens.
  ASSERT_NO_FATAL_FAILURE(WalkFirstVisit(
      *caller_, [&](std::string_view shown) { ASSERT_TRUE(watcher.WaitScreen(shown)); }, true));
  // Keys typed at the watcher never reach the call; q leaves it.
  watcher.SendConsole("HELLO");
  watcher.SendConsole("q");
  const auto end = watcher.WaitExit();
  ASSERT_TRUE(end && end->exited);
  EXPECT_EQ(end->code, 0);
  EXPECT_NE(watcher.ConsoleOutput().find("its call goes on"), std::string::npos);
  EXPECT_TRUE(door.Running());

  // The caller plays on after the watcher left.
  caller_->Send("QUIT\r");
  EXPECT_EQ(door.Wait(), 0);
  EXPECT_FALSE(fs::exists(WatchSocket(door.pid())));
}

// When the call ends, the watcher ends too and gives its terminal back as it was.
TEST_F(SysopWatch, TheWatcherEndsWithTheDoor) {
  ASSERT_NO_FATAL_FAILURE(StartCall());
  HeadlessDoor& door = *door_;
  // On an 80 x 24 terminal the status lines take its last two rows, as on the console.
  PtySession::Options options = WatcherOptions();
  options.consoleRows = 24;
  PtySession watcher(options);
  const termios before = watcher.ConsoleMode();
  ASSERT_TRUE(watcher.Start(VEILCARD_BINARY, {"--watch", std::to_string(door.pid())}));
  ASSERT_TRUE(watcher.WaitScreen(kFirstVisit[0].text));
  ASSERT_TRUE(watcher.WaitScreen("ANN LEE (REMOTE)"));
  EXPECT_EQ(watcher.Screen().Row(23).substr(0, 17), " ANN LEE (REMOTE)");
  EXPECT_EQ(watcher.Screen().Row(24).substr(0, 8), " F8-Exit");
  caller_->HangUp();
  EXPECT_EQ(door.Wait(), 7);
  const auto end = watcher.WaitExit();
  ASSERT_TRUE(end && end->exited);
  EXPECT_EQ(end->code, 0);
  EXPECT_NE(watcher.ConsoleOutput().find("has ended"), std::string::npos);
  EXPECT_TRUE(SameMode(before, watcher.ConsoleMode()));
  EXPECT_EQ(watcher.Screen().Row(24), std::string(TerminalScreen::kCols, ' '));
}

// A door ended at once by SIGINT or SIGQUIT takes its watch socket along.
TEST_F(SysopWatch, AnInterruptedDoorLeavesNoSocket) {
  for (const int signalNumber : {SIGINT, SIGQUIT}) {
    ASSERT_NO_FATAL_FAILURE(StartCall());
    HeadlessDoor& door = *door_;
    ASSERT_TRUE(fs::exists(WatchSocket(door.pid())));
    ::kill(door.pid(), signalNumber);
    door.Wait();
    EXPECT_FALSE(fs::exists(WatchSocket(door.pid()))) << signalNumber;
  }
}

TEST_F(SysopWatch, WithNoDoorRunningItSaysSo) {
  PtySession watcher(WatcherOptions());
  ASSERT_TRUE(watcher.Start(VEILCARD_BINARY, {"--watch"}));
  const auto end = watcher.WaitExit();
  ASSERT_TRUE(end && end->exited);
  EXPECT_EQ(end->code, 1);
  EXPECT_NE(watcher.ConsoleOutput().find("No door of this machine"), std::string::npos);
}

}  // namespace
}  // namespace e2e
