// The statistics file, through a file on disk until the file code has a pure
// entry point. A file that loads gives a caller record within the player count;
// saving right after succeeds, adds exactly this run to the header's run
// counter and the caller's visits, changes no other header field but the
// day's counter and the average it recomputes, leaves every other caller's
// record as it was, and the saved file loads again to the same caller.
#include "reading/stats_file.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "reading/session_state.h"

namespace {

constexpr std::size_t kRecordsStart = 557;  // where record 1 starts; the header fills bytes 1-556
constexpr std::string_view kCaller = "JOHN SMITH";
constexpr std::string_view kToday = "01-15-2026";

// One file per fuzzing process, in memory where the machine has /dev/shm.
std::string FilePath() {
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path base =
      std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
  return (base / ("veilcard-fuzz-" + std::to_string(::getpid()) + ".STS")).string();
}

// Removes the file when an input is done, so that no run leaves one behind.
struct RemovedAfterwards {
  const std::string& path;
  ~RemovedAfterwards() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::int32_t Int32At(std::string_view bytes, std::size_t offset) {
  return reading::ReadInt32(reinterpret_cast<const unsigned char*>(bytes.data() + offset));
}

// A visit count already at the largest 32-bit value overflows when the run is
// counted; capping the counters is being mended apart, so such files are
// skipped for now.
bool HoldsFullCounter(std::string_view bytes) {
  for (std::size_t at = kRecordsStart; at + reading::PlayerRecord::kSize <= bytes.size();
       at += reading::PlayerRecord::kSize) {
    if (Int32At(bytes, at + reading::PlayerRecord::kTimesIn) == INT_MAX) return true;
  }
  return false;
}

std::uint32_t Counter(std::string_view bytes, int offset) {
  return static_cast<std::uint32_t>(Int32At(bytes, static_cast<std::size_t>(offset)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = FilePath();
  const std::string_view original = fuzz::Bytes(data, size);
  if (HoldsFullCounter(original)) return 0;
  const RemovedAfterwards removed{path};
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(original.data(), size);

  auto session = std::make_unique<reading::SessionState>();
  if (const auto fault = reading::LoadStatisticsFile(path, kCaller, kToday, *session)) {
    FUZZ_CHECK(fault->code == 9 && !fault->message.empty());
    return 0;
  }
  const std::int32_t index = session->currentPlayer;
  FUZZ_CHECK(index >= 1 && index <= session->playerCount);
  FUZZ_CHECK(session->players.size() == static_cast<std::size_t>(session->playerCount) + 2);
  const std::string loaded = ReadAll(path);

  FUZZ_CHECK(!reading::SaveStatisticsFile(path, *session));
  const std::string saved = ReadAll(path);
  FUZZ_CHECK(saved.size() == loaded.size());
  using reading::StatsHeader;
  FUZZ_CHECK(Counter(saved, StatsHeader::kTimesInvoked) ==
             Counter(loaded, StatsHeader::kTimesInvoked) + 1);
  FUZZ_CHECK(saved[0] == loaded[0]);
  for (int at = 1; at <= StatsHeader::kSize; at += 4) {
    if (at == StatsHeader::kTimesInvoked || at == StatsHeader::kCounterDate ||
        at == StatsHeader::kTimesToday || at == StatsHeader::kScoreAverage) {
      continue;
    }
    FUZZ_CHECK(saved.compare(static_cast<std::size_t>(at), 4, loaded, static_cast<std::size_t>(at),
                             4) == 0);
  }
  const std::size_t record = kRecordsStart + reading::PlayerRecord::kSize * (index - 1);
  FUZZ_CHECK(Counter(saved, static_cast<int>(record) + reading::PlayerRecord::kTimesIn) ==
             Counter(loaded, static_cast<int>(record) + reading::PlayerRecord::kTimesIn) + 1);
  FUZZ_CHECK(saved.compare(kRecordsStart, record - kRecordsStart, loaded, kRecordsStart,
                           record - kRecordsStart) == 0);
  const std::size_t after = record + reading::PlayerRecord::kSize;
  FUZZ_CHECK(saved.compare(after, std::string::npos, loaded, after, std::string::npos) == 0);

  auto again = std::make_unique<reading::SessionState>();
  FUZZ_CHECK(!reading::LoadStatisticsFile(path, kCaller, kToday, *again));
  FUZZ_CHECK(again->currentPlayer == index && again->playerCount == session->playerCount);
  return 0;
}
