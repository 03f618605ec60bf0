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
#include "reading/reading_count.h"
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
  reading::StatsHeader header;
  header.firstPlayed = 2448000;
  header.timesInvoked = 5 * kCallers;
  header.counterDate = 2448967;
  header.timesToday = 40;
  header.questionsAsked = 9 * kCallers;
  header.recentTopics.fill(reading::RecentTopic::Unused());
  header.playerCount = kCallers;
  std::vector<reading::PlayerRecord> records(kCallers);
  for (int k = 1; k <= kCallers; ++k) {
    reading::PlayerRecord& record = records[static_cast<std::size_t>(k - 1)];
    record.setName(CallerName(k));
    record.setTimesIn(5);
    record.setLastDate(2448900);
    record.setTotalQuestions(9);
  }
  return reading::StatsFileBytes(header, records);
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
    reading::CountReading(session, {.score = 1});

    const std::string before = support::ReadFile(path);
    save.push_back(TimeMillis([&] {
      if (auto fault = reading::SaveStatisticsFile(path, session)) Fail("save", fault);
    }));
    const std::string after = support::ReadFile(path);
    const auto record = static_cast<std::size_t>(reading::RecordOffset(session.currentPlayer));
    const auto headerEnd = static_cast<std::size_t>(reading::kRecordsOffset);
    std::size_t elsewhere = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
      const bool header = i >= reading::kHeaderOffset && i < headerEnd;
      if (before[i] != after[i] && !header && !(i >= record && i < record + reading::kRecordSize)) {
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
  std::printf("save (header + one record, with fdatasync) %8.3f ms; bytes written: %zu\n",
              Median(save), reading::kHeaderSize + reading::kRecordSize);
  return sink == 0 ? 1 : 0;
}
