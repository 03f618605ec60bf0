#include "reading/stats_records.h"

#include <algorithm>
#include <limits>

namespace reading {

std::int32_t ReadInt32(const unsigned char* bytes) {
  const std::uint32_t value =
      static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
      static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return static_cast<std::int32_t>(value);
}

void WriteInt32(unsigned char* bytes, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int32_t AddToCount(std::int32_t count, std::int64_t amount) {
  if (count < 0) return kCountLimit;
  if (amount <= 0) return count;
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(count + std::min<std::int64_t>(amount, kCountLimit), kCountLimit));
}

std::int32_t AddToSum(std::int32_t sum, std::int64_t amount) {
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  amount = std::clamp<std::int64_t>(amount, 2 * kLow, -2 * kLow);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum + amount, kLow, kCountLimit));
}

std::int32_t ScoreSumFor(std::int64_t sum, std::int32_t asked) {
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  const std::int64_t reach = 2 * std::max<std::int64_t>(asked, 0);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::max(-reach, kLow), std::min<std::int64_t>(reach, kCountLimit)));
}

void StatsHeader::AddScores(std::int64_t scores) {
  Set(kScoreSum, ScoreSumFor(std::int64_t{Get(kScoreSum)} + scores, Get(kQuestionsAsked)));
}

void StatsHeader::SetScoreAverage() {
  const std::int32_t asked = Get(kQuestionsAsked);
  Set(kScoreAverage, asked > 0 ? Get(kScoreSum) / asked : 0);
}

void PlayerRecord::setName(std::string_view name) {
  for (int i = 0; i < kNameSize; ++i) {
    bytes[i] = static_cast<unsigned char>(i < static_cast<int>(name.size()) ? name[i] : ' ');
  }
}

}  // namespace reading
