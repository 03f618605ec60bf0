// The door's start-up beside the plain reading of its files, and its peak
// memory, with 100,000 and with 1,000,000 callers in the statistics file.
// Round by round, in one run: `sh -c 'cat <the door's files> >/dev/null'`,
// timed from start to exit (the cd into the door directory included), and the door itself, timed
// from start to its first prompt after loading (the caller is the file's last record, so the whole
// file is searched); the door is then hung up and its peak resident memory read from the system
// before it is hung up. Prints figures; asserts nothing.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/door_files.h"
#include "e2e/pty_harness.h"
#include "reading/stats_image.h"
#include "support/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
constexpr int kRounds = 31;

// A statistics file of callers records, the door's caller (ANN LEE) last.
std::string StatsFile(int callers) {
  reading::StatsHeader header;
  header.firstPlayed = 2448000;
  header.timesInvoked = 5 * callers;
  header.counterDate = 2448967;
  header.questionsAsked = 9 * callers;
  header.recentTopics.fill(reading::RecentTopic::Unused());
  header.playerCount = callers;
  std::vector<reading::PlayerRecord> records(static_cast<std::size_t>(callers));
  for (int k = 1; k <= callers; ++k) {
    reading::PlayerRecord& record = records[static_cast<std::size_t>(k - 1)];
    record.setName(k == callers ? "ANN LEE" : "CALLER NUMBER " + std::to_string(k));
    record.setTimesIn(5);
    record.setLastDate(2448900);
    record.setTotalQuestions(9);
    record.setHelpSeen('X');
  }
  return reading::StatsFileBytes(header, records);
}

// Runs `sh -c command` in dir and waits for it; true when it exited with 0.
bool RunShell(const fs::path& dir, const std::string& command) {
  const std::string script = "cd '" + dir.string() + "' && " + command;
  const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The peak resident memory of a running program since it started (VmHWM):
// the figure belongs to the program alone, not to the copy of this process
// it was forked from.
long PeakResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double MillisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
  double door = 0, cat = 0;          // medians
  double doorBest = 0, catBest = 0;  // the quickest round of each
  long peakKiB = 0;
  int runs = 0;
};

Figures Measure(const std::string& program, int callers) {
  const support::TempDir scratch("veilcard-startup");
  const fs::path dir = scratch.string();
  e2e::CopySampleFiles(dir);
  e2e::WriteBytes(dir / "DOOR.SYS", e2e::DoorSysFor("GR"));
  e2e::WriteBytes(dir / "AUGURY.STS", StatsFile(callers));
  std::string files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    files += " '" + entry.path().filename().string() + "'";
  }
  const std::string catCommand = "cat" + files + " VEILCARD.CFG >/dev/null";

  Figures figures;
  std::vector<double> doorTimes, catTimes;
  for (int round = 0; round < kRounds; ++round) {
    auto start = Clock::now();
    if (!RunShell(dir, catCommand)) break;
    catTimes.push_back(MillisSince(start));

    e2e::PtySession::Options doorOptions;
    doorOptions.workDir = dir.string();
    doorOptions.env = {"TERM=xterm"};
    e2e::PtySession door(doorOptions);
    // A code-page-437 board: the door does not ask the caller's terminal for
    // its character set, whose answer would time the benchmark's silent
    // caller (up to 2 s) instead of the door's own start-up.
    e2e::WriteBytes(
        dir / "VEILCARD.CFG",
        "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=DOOR.SYS\r\nCOMPORT=0\r\nCHARSET=CP437\r\n"
        "COM1=" +
            door.LinePath() + "\r\n");
    start = Clock::now();
    if (!door.Start(program, {"VEILCARD.CFG"})) break;
    if (!door.WaitLine("Press any key to continue: ")) break;
    doorTimes.push_back(MillisSince(start));
    figures.peakKiB = std::max(figures.peakKiB, PeakResidentKiB(door.pid()));
    door.HangUpLine();
    if (!door.WaitExit()) break;
    ++figures.runs;
  }
  figures.door = Median(doorTimes);
  figures.cat = Median(catTimes);
  if (!doorTimes.empty() && !catTimes.empty()) {
    figures.doorBest = *std::min_element(doorTimes.begin(), doorTimes.end());
    figures.catBest = *std::min_element(catTimes.begin(), catTimes.end());
  }
  return figures;
}

}  // namespace

// An optional argument names another build of the door to time, such as
// one made from an earlier commit.
int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : VEILCARD_BINARY;
  if (!fs::exists(program)) {
    std::fprintf(stderr, "%s is missing: build veilcard first\n", program.c_str());
    return 1;
  }
  std::printf("%s\n", program.c_str());
  std::printf("door start-up to its first prompt against sh + cat of the same files\n");
  std::printf(
      "(%d rounds each, alternating; median and quickest round; the caller is the\n"
      " file's last record, so the whole file is searched)\n",
      kRounds);
  bool complete = true;
  for (const int callers : {1, 100'000, 1'000'000}) {
    const Figures f = Measure(program, callers);
    complete = complete && f.runs == kRounds;
    const auto ratio = [](double door, double cat) { return cat > 0 ? door / cat : 0.0; };
    std::printf("%9d callers (%4.1f MB file): peak resident %5.2f MiB\n", callers,
                static_cast<double>(reading::RecordOffset(callers + 1)) / 1e6,
                static_cast<double>(f.peakKiB) / 1024.0);
    std::printf("    median:   door %7.2f ms, sh + cat %7.2f ms, ratio %.2f x\n", f.door, f.cat,
                ratio(f.door, f.cat));
    std::printf("    quickest: door %7.2f ms, sh + cat %7.2f ms, ratio %.2f x\n", f.doorBest,
                f.catBest, ratio(f.doorBest, f.catBest));
  }
  return complete ? 0 : 1;
}
