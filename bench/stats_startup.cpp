// Start-up and save time of the statistics file with 100,000 callers, beside
// the time it takes simply to read that file. Prints figures; asserts nothing.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/locked_file.h"
#include "reading/stats_file.h"
#include "support/test_support.h"

namespace {

constexpr int kCallers = 100'000;
constexpr int kRounds = 41;
constexpr const char* kToday = "12-10-1992";

using Clock = std::chrono::steady_clock;

std::string CallerName(int k) {
  return "CALLER NUMBER " + std::to_string(k);
}

// A file of kCallers records with topics and counters as a busy board has them.
std::string BuildFile() {
  std::string bytes(557 + 44 * std::size_t{kCallers}, '\0');
  auto put = [&](std::size_t at, std::int32_t value) {
    reading::WriteInt32(reinterpret_cast<unsigned char*>(&bytes[at]), value);
  };
  put(1, 2448000);
  put(5, 5 * kCallers);
  put(9, 2448967);
  put(13, 40);
  put(17, 9 * kCallers);
  bytes.replace(97, 400, std::string(400, ' '));
  put(553, kCallers);
  for (int k = 1; k <= kCallers; ++k) {
    std::string name = CallerName(k);
    name.resize(30, ' ');
    const std::size_t at = 557 + 44 * std::size_t(k - 1);
    bytes.replace(at, 30, name);
    put(at + 30, 5);
    put(at + 34, 2448900);
    put(at + 38, 9);
  }
  return bytes;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <typename Step>
double TimeMillis(Step step) {
  const auto start = Clock::now();
  step();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Fail(const char* what, const std::optional<reading::StatsFault>& fault) {
  std::fprintf(stderr, "%s: %s\n", what, fault->message.c_str());
  std::exit(1);
}

}  // namespace

int main() {
  const support::TempDir scratch("veilcard-bench");
  const std::string directory = scratch.string();
  const std::string path = directory + "/AUGURY.STS";
  support::WriteFile(path, BuildFile());
  std::printf("statistics file: %d callers, %zu bytes, in %s\n", kCallers,
              static_cast<std::size_t>(std::filesystem::file_size(path)), directory.c_str());

  std::vector<double> plainRead, loadLast, loadNew, save, sync;
  std::size_t sink = 0;
  for (int round = 0; round < kRounds; ++round) {
    plainRead.push_back(TimeMillis([&] {
      std::FILE* file = std::fopen(path.c_str(), "rb");
      std::vector<char> buffer(std::filesystem::file_size(path));
      sink += std::fread(buffer.data(), 1, buffer.size(), file);
      std::fclose(file);
    }));

    // One lock and disk flush alone, the fixed cost inside every write below.
    sync.push_back(TimeMillis([&] {
      platform::OpenFailure failure;
      auto file = platform::LockedFile::Open(path, false, failure);
      if (!file || !file->Sync()) std::exit(1);
    }));

    // The last caller of the file: the name search goes through every record.
    reading::SessionState session;
    loadLast.push_back(TimeMillis([&] {
      if (auto fault = reading::LoadStatisticsFile(path, CallerName(kCallers), kToday, session)) {
        Fail("load", fault);
      }
    }));
    session.statsHeader.Add(reading::StatsHeader::kQuestionsAsked, 1);
    session.statsHeader.Add(reading::StatsHeader::kScoreSum, 1);
    session.player.setTotalQuestions(session.player.totalQuestions() + 1);

    const std::string before = support::ReadFile(path);
    save.push_back(TimeMillis([&] {
      if (auto fault = reading::SaveStatisticsFile(path, session)) Fail("save", fault);
    }));
    const std::string after = support::ReadFile(path);
    const std::size_t record = 557 + 44 * std::size_t(session.currentPlayer - 1);
    std::size_t elsewhere = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (before[i] != after[i] && !(i >= 1 && i < 557) && !(i >= record && i < record + 44)) {
        ++elsewhere;
      }
    }
    if (before.size() != after.size() || elsewhere != 0) {
      std::fprintf(stderr, "the save changed bytes outside the header and the record\n");
      return 1;
    }

    // A new caller: the search finds nothing and one record is appended.
    reading::SessionState fresh;
    loadNew.push_back(TimeMillis([&] {
      const std::string name = "NEWCOMER " + std::to_string(round);
      if (auto fault = reading::LoadStatisticsFile(path, name, kToday, fresh)) Fail("load", fault);
    }));
  }

  const double read = Median(plainRead);
  std::printf("plain read of the whole file   %8.3f ms (median of %d)\n", read, kRounds);
  std::printf("start-up, caller found last    %8.3f ms  (%.2f x the plain read)\n",
              Median(loadLast), Median(loadLast) / read);
  std::printf("start-up, new caller appended  %8.3f ms  (%.2f x the plain read; one fdatasync)\n",
              Median(loadNew), Median(loadNew) / read);
  std::printf("lock and fdatasync alone       %8.3f ms\n", Median(sync));
  std::printf("save (header + one record, with fdatasync) %8.3f ms; bytes written: %d\n",
              Median(save), reading::StatsHeader::kSize + reading::PlayerRecord::kSize);
  return sink == 0 ? 1 : 0;
}
