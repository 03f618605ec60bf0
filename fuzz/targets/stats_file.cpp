// Loading the statistics file (LoadStats, the door's own step) on bytes in
// memory, for the caller named in the first record and for a caller the file
// may not hold. A file it refuses is damaged (code 9, naming the file) and
// left as it is. A file it takes holds a player count of 0 to the most
// callers and every record the count promises; the header and records decode
// and encode back to the file's own bytes. The caller's record is the first
// whose name matches, a-z counting as A-Z; a new caller is written after the
// records and counted in the header, and no other byte changes. An empty file
// is given its first contents with the caller as record 1. Counting a run
// raises the run counters, never lowers them nor turns them negative.
#include <string>

#include "fuzz_check.h"
#include "reading/calendar.h"
#include "reading/stats_image.h"

namespace {

using reading::PlayerRecord;
using reading::StatsHeader;

constexpr std::int32_t kTodayNumber = 20468;

std::string Upper(std::string name) {
  for (char& c : name) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  return name;
}

// One load on a copy of bytes; checks what it found and what it wrote.
void CheckLoad(std::string_view bytes, const std::string& caller) {
  reading::BytesStore store{std::string(bytes)};
  const auto loaded = reading::LoadStats(store, caller, kTodayNumber);
  if (!loaded.ok()) {
    const reading::StatsFault& fault = loaded.fault;
    FUZZ_CHECK(fault.error == reading::ProgramError::DataFileFault &&
               fault.message.starts_with("AUGURY.STS is damaged"));
    FUZZ_CHECK(store.bytes == bytes);
    return;
  }
  const auto after = reading::ParseStatsFile(store.bytes);
  FUZZ_CHECK(after.ok());
  const std::int32_t count = after.value.header.playerCount;
  FUZZ_CHECK(count >= 1 && count <= reading::kMaxPlayers);
  FUZZ_CHECK(after.value.header == loaded.value.header);
  const std::int32_t index = loaded.value.playerIndex;
  FUZZ_CHECK(index >= 1 && index <= count);
  const auto& players = after.value.players;
  for (std::int32_t k = 1; k < index; ++k) {
    FUZZ_CHECK(!reading::SameCaller(players[static_cast<std::size_t>(k)].nameView(),
                                    loaded.value.player.nameView()));
  }
  PlayerRecord key;
  key.setName(caller);
  FUZZ_CHECK(
      reading::SameCaller(players[static_cast<std::size_t>(index)].nameView(), key.nameView()));
  FUZZ_CHECK(players[static_cast<std::size_t>(index)] == loaded.value.player);

  if (bytes.empty()) {
    FUZZ_CHECK(static_cast<std::int64_t>(store.bytes.size()) == reading::RecordOffset(2));
    FUZZ_CHECK(count == 1 && index == 1);
    return;
  }
  const auto before = reading::ParseStatsFile(bytes);
  FUZZ_CHECK(before.ok());
  const std::int32_t countBefore = before.value.header.playerCount;
  if (index <= countBefore) {
    FUZZ_CHECK(store.bytes == bytes);  // a known caller: nothing is written
    return;
  }
  // A new caller: its record after the others, the count raised, nothing else.
  FUZZ_CHECK(index == countBefore + 1 && count == index);
  FUZZ_CHECK(loaded.value.player.lastDate() == kTodayNumber);
  StatsHeader header = after.value.header;
  header.playerCount = countBefore;
  FUZZ_CHECK(header == before.value.header);
  const auto recordAt = static_cast<std::size_t>(reading::RecordOffset(index));
  FUZZ_CHECK(store.bytes.compare(0, 1, bytes, 0, 1) == 0);
  FUZZ_CHECK(store.bytes.compare(static_cast<std::size_t>(reading::kRecordsOffset),
                                 recordAt - reading::kRecordsOffset, bytes,
                                 static_cast<std::size_t>(reading::kRecordsOffset),
                                 recordAt - reading::kRecordsOffset) == 0);
  const std::size_t next = recordAt + reading::kRecordSize;
  if (bytes.size() > next) FUZZ_CHECK(store.bytes.substr(next) == bytes.substr(next));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  const auto parsed = reading::ParseStatsFile(bytes);
  if (parsed.ok()) {
    // Whatever the file holds comes back byte for byte through the model.
    FUZZ_CHECK(reading::StatsFileBytes(parsed.value.header, {parsed.value.players.begin() + 1,
                                                             parsed.value.players.end()})
                   .substr(1) == bytes.substr(1, static_cast<std::size_t>(reading::RecordOffset(
                                                     parsed.value.header.playerCount + 1)) -
                                                     1));
  }
  const std::int32_t count = parsed.ok() ? parsed.value.header.playerCount : 0;
  CheckLoad(bytes, count > 0 ? Upper(parsed.value.players[1].name()) : "JOHN DOE");
  CheckLoad(bytes, "A CALLER NEW TO THIS FILE");

  if (!parsed.ok()) return 0;
  StatsHeader header = parsed.value.header;
  static const std::string today = reading::DateText(kTodayNumber);
  reading::CountRun(header, today, kTodayNumber);
  const std::int32_t before = parsed.value.header.timesInvoked;
  FUZZ_CHECK(header.timesInvoked >= 0 && (before < 0 || header.timesInvoked >= before));
  FUZZ_CHECK(header.timesToday >= 1);
  return 0;
}
