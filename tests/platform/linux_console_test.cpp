#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/linux_clock.h"
#include "platform/linux_platform.h"

namespace platform {
namespace {

constexpr std::int64_t kPatienceMillis = 10'000;

// Runs body in a child process whose standard input and output are the slave
// of a fresh pty (its controlling terminal), as when the door runs in a
// terminal window; the test is the terminal on the master side. The child's
// exit code is body's result.
class ConsoleChild {
 public:
  explicit ConsoleChild(const std::function<int()>& body) {
    EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      dup2(slave_, STDIN_FILENO);
      dup2(slave_, STDOUT_FILENO);
      close(master_);
      close(slave_);
      _exit(body());
    }
  }
  ~ConsoleChild() {
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      Wait();
    }
    close(master_);
    close(slave_);
  }

  // Collects the child's output until `want` has appeared.
  bool ReadUntil(const std::string& want) {
    const std::int64_t end = LinuxMonotonicMillis() + kPatienceMillis;
    while (output.find(want) == std::string::npos) {
      if (LinuxMonotonicMillis() > end) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      output.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }
  void Type(const std::string& bytes) {
    EXPECT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int Wait() {
    waited_ = true;
    int status = 0;
    waitpid(pid_, &status, 0);
    return status;
  }
  pid_t pid() const { return pid_; }
  // The terminal's present settings, seen through the test's own slave descriptor.
  termios Settings() const {
    termios settings{};
    tcgetattr(slave_, &settings);
    return settings;
  }
  void SetSettings(const termios& settings) { tcsetattr(slave_, TCSANOW, &settings); }

  std::string output;

 private:
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool waited_ = false;
};

bool EchoAndCanonical(const termios& settings) {
  return (settings.c_lflag & ECHO) != 0 && (settings.c_lflag & ICANON) != 0;
}

TEST(LinuxConsole, RendersTheScreenAndReadsF8InRawMode) {
  ConsoleChild child([] {
    LinuxPlatform io;
    io.VideoWrite(24, 1, " Status line", 30);
    io.LocalPrint("\x1b[0;1;33mhello\r\n");
    const std::string key = io.WaitLocalKey();
    io.LocalPrint(key == std::string("\0\x42", 2) ? "GOT-F8" : "other");
    return 0;
  });
  ASSERT_TRUE(child.ReadUntil("hello"));
  EXPECT_NE(child.output.find("\x1b[0;1;33;44m Status line"), std::string::npos);
  EXPECT_FALSE(EchoAndCanonical(child.Settings()));
  child.Type("\x1b[19~");
  ASSERT_TRUE(child.ReadUntil("GOT-F8"));
  EXPECT_EQ(child.output.find("[19~"), std::string::npos);  // not echoed
  // Clears the status lines and leaves the shell's prompt on a fresh line below
  // the last words, so that a 25-row terminal does not scroll them away.
  ASSERT_TRUE(child.ReadUntil("\x1b[?25h\x1b[?7h\x1b[24;1H\x1b[2K\x1b[25;1H\x1b[2K\x1b[2;7H\r\n"));
  const int status = child.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(EchoAndCanonical(child.Settings()));
}

TEST(LinuxConsole, LoneEscapeArrivesAfterItsTimer) {
  ConsoleChild child([] {
    LinuxPlatform io;
    io.LocalPrint("ready");
    const std::string key = io.WaitLocalKey();
    io.LocalPrint(key == "\x1b" ? "GOT-ESC" : "other");
    return 0;
  });
  ASSERT_TRUE(child.ReadUntil("ready"));
  child.Type("\x1b");
  EXPECT_TRUE(child.ReadUntil("GOT-ESC"));
  child.Wait();
}

TEST(LinuxConsole, InterruptSignalRestoresTheTerminal) {
  ConsoleChild child([]() -> int {
    LinuxPlatform io;
    io.LocalPrint("waiting");
    for (;;) io.WaitForInput(60'000);
  });
  ASSERT_TRUE(child.ReadUntil("waiting"));
  EXPECT_FALSE(EchoAndCanonical(child.Settings()));
  kill(child.pid(), SIGINT);
  const int status = child.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_TRUE(EchoAndCanonical(child.Settings()));
  child.ReadUntil("\x1b[?7h");
  EXPECT_NE(child.output.find("\x1b[?7h"), std::string::npos);
}

// The board's hang-up signals are only noted: a long wait wakes at once, and
// the door ends in its own flow, giving the terminal back as it goes.
TEST(LinuxConsole, HangUpSignalsWakeTheWaitAndTheDoorEndsInItsOwnFlow) {
  for (const int signalNumber : {SIGTERM, SIGHUP}) {
    ConsoleChild child([]() -> int {
      LinuxPlatform io;
      if (io.HangUpSignalled()) return 3;
      io.LocalPrint("waiting");
      int waits = 0;
      while (!io.HangUpSignalled()) {
        io.WaitForInput(60'000);
        if (++waits > 5) return 4;  // a woken wait that does not see the signal would spin
      }
      io.WaitForInput(60'000);  // stays awake: the door is ending
      if (!io.WaitLocalKey().empty()) return 5;
      return 7;
    });
    ASSERT_TRUE(child.ReadUntil("waiting"));
    EXPECT_FALSE(EchoAndCanonical(child.Settings()));
    const auto sent = std::chrono::steady_clock::now();
    kill(child.pid(), signalNumber);
    const int status = child.Wait();
    const auto took = std::chrono::steady_clock::now() - sent;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << signalNumber << ": " << status;
    EXPECT_LT(took, std::chrono::milliseconds(1000));
    EXPECT_TRUE(EchoAndCanonical(child.Settings()));
  }
}

// A shell puts the terminal back into its own mode while a job is stopped; the
// door takes it again when it continues and repaints the screen.
TEST(LinuxConsole, ContinuedAfterStopTakesTheTerminalBack) {
  ConsoleChild child([] {
    LinuxPlatform io;
    io.LocalPrint("first");
    for (;;) {
      const std::string key = io.ReadLocalKey();
      if (key == "x") break;
      // The door never waits longer than a second at a time; a continue signal
      // that lands just before a wait is taken up on the next pass.
      io.WaitForInput(1000);
    }
    io.LocalPrint("GOT-X");
    return 0;
  });
  ASSERT_TRUE(child.ReadUntil("first"));
  kill(child.pid(), SIGSTOP);
  int status = 0;
  ASSERT_EQ(waitpid(child.pid(), &status, WUNTRACED), child.pid());
  ASSERT_TRUE(WIFSTOPPED(status));
  termios cooked = child.Settings();
  cooked.c_lflag |= ECHO | ICANON;
  child.SetSettings(cooked);
  child.output.clear();
  kill(child.pid(), SIGCONT);
  ASSERT_TRUE(child.ReadUntil("first"));  // repainted
  child.Type("x");
  ASSERT_TRUE(child.ReadUntil("GOT-X"));  // read without an Enter: raw again
  status = child.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(LinuxConsole, HangUpWithALineOpenBecomesCarrierLoss) {
  ConsoleChild child([] {
    LinuxPlatform io;
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return 3;
    LineSettings settings;
    settings.device = ttyname(slave);
    if (!io.OpenLine(settings)) return 4;
    io.LocalPrint("open");
    while (io.LineCarrier()) io.WaitForInput(1000);
    return 0;
  });
  ASSERT_TRUE(child.ReadUntil("open"));
  kill(child.pid(), SIGHUP);
  const int status = child.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(LinuxConsole, StandardIoLineTakesTheTerminalAway) {
  ConsoleChild child([] {
    LinuxPlatform io;
    io.LocalPrint("local-before");
    LineSettings settings;
    settings.device = "STDIO";
    if (!io.OpenLine(settings)) return 3;
    io.LocalPrint("local-after");
    io.LineSend("line-data");
    if (io.ReadLocalKey() != "" || io.WaitLocalKey() != "\r") return 4;
    while (io.LineReadByte() != 'q') io.WaitForInput(1000);
    io.LineSend("bye");
    return 0;
  });
  ASSERT_TRUE(child.ReadUntil("line-data"));
  EXPECT_EQ(child.output.find("local-after"), std::string::npos);
  child.Type("q");
  ASSERT_TRUE(child.ReadUntil("bye"));
  const int status = child.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(child.output.find("local-after"), std::string::npos);
  EXPECT_TRUE(EchoAndCanonical(child.Settings()));
}

// Without a terminal the door runs on the screen model alone.
// A byte that reached the line before a wait began ends the wait at once, even
// though the carrier check at the start of the wait has taken it off the device.
TEST(LinuxConsole, LineByteThatCameBeforeTheWaitEndsItAtOnce) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const std::string path = ttyname(slave);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    int code = 0;
    {
      LinuxPlatform io;
      LineSettings settings;
      settings.device = path;
      if (!io.OpenLine(settings)) code = 2;
      if (write(master, "k", 1) != 1) code = 3;
      pollfd p{slave, POLLIN, 0};
      poll(&p, 1, static_cast<int>(kPatienceMillis));  // the byte is on the device
      const std::int64_t start = io.MonotonicMillis();
      io.WaitForInput(kPatienceMillis);
      if (io.MonotonicMillis() - start > kPatienceMillis / 2) code = 4;
      if (io.LineReadByte() != 'k') code = 5;
    }
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(master);
  close(slave);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(LinuxConsole, HeadlessWithoutATerminal) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    int code = 0;
    {
      LinuxPlatform io;
      io.LocalPrint("abc\r\nde");
      if (io.CursorRow() != 2 || io.CursorCol() != 3) code = 2;
      if (io.screen().RowText(1).substr(0, 3) != "abc") code = 3;
      if (io.ReadLocalKey() != "") code = 4;
      if (io.WaitLocalKey() != "\r") code = 5;
      const std::int64_t start = io.MonotonicMillis();
      io.WaitForInput(100);
      if (io.MonotonicMillis() - start < 90) code = 6;  // waited, did not spin
    }
    _exit(code);
  }
  close(out[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  char buffer[16];
  EXPECT_EQ(read(out[0], buffer, sizeof buffer), 0);  // nothing drawn on a pipe
  close(out[0]);
}

}  // namespace
}  // namespace platform
