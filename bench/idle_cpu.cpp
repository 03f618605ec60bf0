// CPU time a door spends waiting at a prompt. kit_demo is started on a console
// pty (and a line pty for the remote case), left at its "Name? " prompt for ten
// seconds and told to quit; the child's getrusage figure is compared with a run
// that quits as soon as the prompt shows, so start-up cost drops out.
#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e/pty_harness.h"

namespace {

constexpr auto kIdle = std::chrono::seconds(10);

// CPU milliseconds of one kit_demo run that waits idle for the given time.
double RunMillis(const std::string& program, bool remote, std::chrono::seconds idle) {
  e2e::PtySession::Options options;
  options.withLine = remote;
  options.workDir = std::filesystem::temp_directory_path().string();
  options.env = {"TERM=xterm"};
  e2e::PtySession door(options);
  if (!door.Start(program, {remote ? door.LinePath() : "LOCAL"})) return -1;
  const bool ready = remote ? door.WaitLine("Name? ") : door.WaitScreen("Name?");
  if (!ready) return -1;
  door.Collect(std::chrono::duration_cast<e2e::Millis>(idle));
  if (remote) {
    door.SendLine("quit\r");
  } else {
    door.SendConsole("quit\r");
  }
  const auto end = door.WaitExit();
  return end ? end->CpuMillis() : -1;
}

}  // namespace

int main() {
  const std::string program = VEILCARD_BUILD_DIR "/kit_demo";
  if (!std::filesystem::exists(program)) {
    std::fprintf(stderr, "build kit_demo first (cmake --build build --target kit_demo)\n");
    return 1;
  }
  std::printf("idle CPU of kit_demo waiting %lld s at a prompt (goal: under 10 ms)\n",
              static_cast<long long>(kIdle.count()));
  for (const bool remote : {true, false}) {
    const double baseline = RunMillis(program, remote, std::chrono::seconds(0));
    const double idle = RunMillis(program, remote, kIdle);
    std::printf(
        "  %-6s start and quit: %7.2f ms   with %lld s wait: %7.2f ms   waiting: %7.2f ms\n",
        remote ? "remote" : "local", baseline, static_cast<long long>(kIdle.count()), idle,
        idle - baseline);
  }
  return 0;
}
