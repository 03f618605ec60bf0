// CPU time a door spends waiting at a prompt. kit_demo is started on a console
// pty (and a line pty for the remote case) and left at its "Name? " prompt for
// ten seconds; the scheduler's count for the process is read when the prompt
// shows and again after the wait, so start-up and exit drop out. Each case is
// run three times and the median printed beside the range.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cpu_time.h"
#include "e2e/pty_harness.h"

namespace {

constexpr auto kIdle = std::chrono::seconds(10);
constexpr int kRuns = 3;

// CPU milliseconds kit_demo spends waiting idle at its prompt, or -1.
double WaitingMillis(const std::string& program, bool remote) {
  e2e::PtySession::Options options;
  options.withLine = remote;
  options.workDir = std::filesystem::temp_directory_path().string();
  options.env = {"TERM=xterm"};
  e2e::PtySession door(options);
  if (!door.Start(program, {remote ? door.LinePath() : "LOCAL"})) return -1;
  const bool ready = remote ? door.WaitLine("Name? ") : door.WaitScreen("Name?");
  if (!ready) return -1;
  const double before = bench::CpuMillis(door.pid());
  door.Collect(std::chrono::duration_cast<e2e::Millis>(kIdle));
  const double waiting = bench::CpuMillis(door.pid()) - before;
  if (remote) {
    door.SendLine("quit\r");
  } else {
    door.SendConsole("quit\r");
  }
  return door.WaitExit() ? waiting : -1;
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
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) runs.push_back(WaitingMillis(program, remote));
    std::sort(runs.begin(), runs.end());
    std::printf("  %-6s waiting: median %6.2f ms   (%d runs, %.2f to %.2f ms)\n",
                remote ? "remote" : "local", runs[kRuns / 2], kRuns, runs.front(), runs.back());
  }
  return 0;
}
