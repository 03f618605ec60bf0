// Key-to-echo time over a pty: a key is written on the caller's line and timed
// until kit_demo's echo of it comes back on that line. A raw `cat` on a pty is
// measured in the same run, round by round, as the floor the pty itself sets.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/pty_harness.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 300;

double MicrosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

struct Figures {
  double median = 0, p90 = 0, worst = 0;
};

Figures Summarise(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  if (times.empty()) return {};
  return {times[times.size() / 2], times[times.size() * 9 / 10], times.back()};
}

}  // namespace

int main() {
  const std::string program = VEILCARD_BUILD_DIR "/kit_demo";
  if (!std::filesystem::exists(program)) {
    std::fprintf(stderr, "build kit_demo first (cmake --build build --target kit_demo)\n");
    return 1;
  }
  e2e::PtySession::Options doorOptions;
  doorOptions.workDir = std::filesystem::temp_directory_path().string();
  doorOptions.env = {"TERM=xterm"};
  e2e::PtySession door(doorOptions);
  e2e::PtySession::Options catOptions;
  catOptions.withLine = false;
  catOptions.rawConsole = true;
  e2e::PtySession cat(catOptions);
  if (!door.Start(program, {door.LinePath()}) || !cat.Start("/bin/cat") ||
      !door.WaitLine("Name? ")) {
    std::fprintf(stderr, "could not start kit_demo and cat\n");
    return 1;
  }

  std::vector<double> doorTimes, catTimes;
  for (int round = 0; round < kRounds; ++round) {
    const std::string key(1, static_cast<char>('a' + round % 26));
    auto start = Clock::now();
    cat.SendConsole(key);
    if (!cat.WaitConsole(key)) break;
    catTimes.push_back(MicrosSince(start));

    start = Clock::now();
    door.SendLine(key);
    // The echo is the input colour's sequence followed by the key.
    if (!door.WaitLine("m" + key)) break;
    doorTimes.push_back(MicrosSince(start));
    door.SendLine("\r");
    if (!door.WaitLine("Name? ")) break;
  }
  door.SendLine("quit\r");
  door.WaitExit();

  const Figures d = Summarise(doorTimes), c = Summarise(catTimes);
  std::printf("key-to-echo over a pty, %zu rounds (microseconds)\n", doorTimes.size());
  std::printf("  kit_demo  median %8.1f   p90 %8.1f   worst %8.1f\n", d.median, d.p90, d.worst);
  std::printf("  raw cat   median %8.1f   p90 %8.1f   worst %8.1f\n", c.median, c.p90, c.worst);
  return doorTimes.size() == kRounds ? 0 : 1;
}
