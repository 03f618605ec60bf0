// CPU time of a real door idling at a prompt with and without a sysop watching
// it (`veilcard --watch`). The door runs headless in a scratch copy of the
// sample directory, its caller on a socket pair, at the title screen's "Press
// any key" prompt; its user plus system time is read from /proc over ten
// seconds, first with nobody watching, then with a watcher attached on a pty.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "cpu_time.h"
#include "e2e/pty_harness.h"

namespace {

namespace fs = std::filesystem;
constexpr auto kIdle = std::chrono::seconds(10);

pid_t StartHeadless(const fs::path& dir, int callerSocket) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    // dup2 onto itself would keep the close-on-exec flag.
    if (callerSocket == 5) {
      fcntl(callerSocket, F_SETFD, 0);
    } else {
      dup2(callerSocket, 5);
    }
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl(VEILCARD_BINARY, VEILCARD_BINARY, "VEILCARD.CFG", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

double IdleMillis(pid_t pid) {
  const double before = bench::CpuMillis(pid);
  std::this_thread::sleep_for(kIdle);
  return bench::CpuMillis(pid) - before;
}

}  // namespace

int main() {
  const fs::path dir =
      fs::temp_directory_path() / ("veilcard-bench-watch-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(fs::path(VEILCARD_SOURCE_DIR) / "data")) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename());
  }
  std::ofstream(dir / "VEILCARD.CFG") << "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=DOOR32.SYS\r\n";
  std::ofstream(dir / "DOOR32.SYS")
      << "2\r\n5\r\n38400\r\nMy BBS\r\n1\r\nAnn Lee\r\nAnn\r\n10\r\n60\r\n1\r\n1\r\n";
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return 1;
  const pid_t door = StartHeadless(dir, pair[1]);
  close(pair[1]);
  // The caller reads nothing back; the door's first screen fits the socket's buffer.
  std::this_thread::sleep_for(std::chrono::seconds(2));

  std::printf("idle CPU of a headless door at a prompt over %lld s (goal: under 10 ms)\n",
              static_cast<long long>(kIdle.count()));
  std::printf("  nobody watching:     %7.2f ms\n", IdleMillis(door));
  {
    e2e::PtySession::Options options;
    options.withLine = false;
    options.workDir = dir.string();
    e2e::PtySession watcher(options);
    if (watcher.Start(VEILCARD_BINARY, {"--watch"}) && watcher.WaitScreen("Press any key")) {
      const double doorMillis = IdleMillis(door);
      std::printf("  one watcher:         %7.2f ms (the watcher since it started: %.2f ms)\n",
                  doorMillis, bench::CpuMillis(watcher.pid()));
      watcher.SendConsole("q");
      watcher.WaitExit();
    } else {
      std::printf("  the watcher did not attach\n");
    }
  }
  close(pair[0]);
  int status = 0;
  waitpid(door, &status, 0);
  fs::remove_all(dir);
  return 0;
}
