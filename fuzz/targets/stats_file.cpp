// The statistics file taken apart (ParseStatsFile), no file on disk. A file it
// refuses is damaged (code 9, naming the file); a file it takes holds a player
// count of 0 to the most callers and every record the count promises, and the
// header and records are the file's bytes as they stand. The caller's record
// found by name is the first that matches it, a-z counting as A-Z. Counting a
// run raises the run counters, never lowers them nor turns them negative.
#include <string>

#include "fuzz_check.h"
#include "reading/calendar.h"
#include "reading/stats_image.h"

namespace {

constexpr std::int32_t kTodayNumber = 20468;

char Folded(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool SameName(const std::string& a, const std::string& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using reading::StatsHeader;
  const std::string_view bytes = fuzz::Bytes(data, size);
  const auto parsed = reading::ParseStatsFile(bytes);
  if (!parsed.ok()) {
    const reading::StatsFault& fault = parsed.fault;
    FUZZ_CHECK(fault.code == 9 && fault.message.starts_with("AUGURY.STS is damaged"));
    return 0;
  }
  const reading::StatsContents& contents = parsed.value;
  const std::int32_t count = contents.header.Get(StatsHeader::kPlayerCount);
  FUZZ_CHECK(count >= 0 && count <= reading::kMaxPlayers);
  FUZZ_CHECK(static_cast<std::int64_t>(size) >= reading::StatsRecordOffset(count + 1));
  FUZZ_CHECK(contents.players.size() == static_cast<std::size_t>(count) + 1);
  FUZZ_CHECK(bytes.substr(1, StatsHeader::kSize) ==
             std::string_view(reinterpret_cast<const char*>(&contents.header.bytes[1]),
                              StatsHeader::kSize));
  for (std::int32_t k = 1; k <= count; ++k) {
    const auto& record = contents.players[static_cast<std::size_t>(k)].bytes;
    FUZZ_CHECK(
        bytes.substr(static_cast<std::size_t>(reading::StatsRecordOffset(k)), record.size()) ==
        std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
  }

  // The caller is named as the first record's name read in upper case.
  reading::PlayerRecord key;
  if (count > 0) key.setName(contents.players[1].name());
  for (auto& c : key.bytes) c = static_cast<unsigned char>(Folded(static_cast<char>(c)));
  const std::int32_t found = reading::FindPlayer(contents.players, count, key);
  FUZZ_CHECK(found >= 0 && found <= count);
  for (std::int32_t k = 1; k < (found == 0 ? count + 1 : found); ++k) {
    FUZZ_CHECK(!SameName(contents.players[static_cast<std::size_t>(k)].name(), key.name()));
  }
  if (found > 0) {
    FUZZ_CHECK(SameName(contents.players[static_cast<std::size_t>(found)].name(), key.name()));
  }
  FUZZ_CHECK(count == 0 || found == 1);

  StatsHeader header = contents.header;
  static const std::string today = reading::DateText(kTodayNumber);
  reading::CountRun(header, today, kTodayNumber);
  const std::int32_t before = contents.header.Get(StatsHeader::kTimesInvoked);
  const std::int32_t after = header.Get(StatsHeader::kTimesInvoked);
  FUZZ_CHECK(after >= 0 && (before < 0 || after >= before));
  FUZZ_CHECK(header.Get(StatsHeader::kTimesToday) >= 1);
  return 0;
}
