// Peak memory of a door whose caller sends as fast as the line allows. The
// real program is started in a copy of the sample door directory with the
// caller on a TCP socket (--socket, speaking telnet) and on a pty line; the
// caller floods it with keys for four seconds while the door sits at its name
// prompt, then hangs up. The child's peak resident size is compared with a run
// where the caller hangs up at once, so that start-up drops out. The keys still
// queued in the connection when the caller hangs up are used up before the
// hang-up reaches the door, so the time from hang-up to exit is shown too.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "e2e/door_files.h"
#include "e2e/pty_harness.h"
#include "support/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFlood = std::chrono::seconds(4);
constexpr int kDoorSocket = 5;

// A connected loopback TCP pair: {the caller's client, the board's end}.
std::pair<int, int> TcpCaller() {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("no loopback port");
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (::connect(client, reinterpret_cast<sockaddr*>(&address), length) != 0)
    throw std::runtime_error("no loopback connection");
  const int board = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ::close(listener);
  return {client, board};
}

struct Run {
  long peakKiB = -1;
  long hangUpMillis = -1;  // from the caller's hang-up to the door's end
  double megabytesSent = 0;
  int exitCode = -1;
};

// One door, flooded for the time given (zero: the caller hangs up at once).
Run Flood(bool socket, std::chrono::seconds flood) {
  support::TempDir dir("veilcard-flood");
  e2e::CopySampleFiles(dir.path());
  e2e::PtySession::Options options;
  options.withLine = !socket;
  options.workDir = dir.string();
  options.stderrPath = (dir.path() / "stderr.txt").string();
  int board = -1;
  int caller = -1;
  if (socket) {
    std::tie(caller, board) = TcpCaller();
    options.inherit = {{board, kDoorSocket}};
  }
  e2e::PtySession door(options);
  std::string config = "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=DIRECT\r\nCOMPORT=1\r\n";
  if (!socket) config += "COM1=" + door.LinePath() + "\r\n";
  e2e::WriteBytes(dir.path() / "VEILCARD.CFG", config);
  if (socket) door.UseLineDescriptor(caller);
  std::vector<std::string> args = {"VEILCARD.CFG"};
  if (socket) args.insert(args.end(), {"--socket", std::to_string(kDoorSocket)});
  Run run;
  if (!door.Start(VEILCARD_BINARY, args)) return run;
  if (board >= 0) ::close(board);
  if (!door.WaitLine("Please enter your first and last name: ")) return run;
  const std::string keys(1024, 'x');
  std::size_t sent = 0;
  const auto start = Clock::now();
  while (Clock::now() - start < flood && door.Running()) {
    door.SendLine(keys);
    sent += keys.size();
  }
  door.HangUpLine();
  const auto hungUp = Clock::now();
  const auto end = door.WaitExit();
  if (!end) return run;
  run.hangUpMillis = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - hungUp).count());
  run.peakKiB = end->usage.ru_maxrss;
  run.megabytesSent = static_cast<double>(sent) / (1024.0 * 1024.0);
  run.exitCode = end->exited ? end->code : -end->signal;
  return run;
}

}  // namespace

int main() {
  if (!std::filesystem::exists(VEILCARD_BINARY)) {
    std::fprintf(stderr, "build veilcard first (cmake --build build --target veilcard)\n");
    return 1;
  }
  std::printf("peak memory of the door under a %lld s flood of keys (goal: under 48 MB)\n",
              static_cast<long long>(kFlood.count()));
  for (const bool socket : {true, false}) {
    const Run quiet = Flood(socket, std::chrono::seconds(0));
    const Run flooded = Flood(socket, kFlood);
    std::printf(
        "  %-11s hang-up at once: %6.1f MB   flooded with %7.1f MB: %6.1f MB peak, exit %d "
        "%ld ms after the hang-up\n",
        socket ? "TCP socket" : "pty line", static_cast<double>(quiet.peakKiB) / 1024.0,
        flooded.megabytesSent, static_cast<double>(flooded.peakKiB) / 1024.0, flooded.exitCode,
        flooded.hangUpMillis);
  }
  return 0;
}
