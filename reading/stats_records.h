#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The two byte images of the statistics file: the header of counters and one
// caller's record. Fields are named by their offsets; integers are 32-bit
// signed little-endian.
namespace reading {

std::int32_t ReadInt32(const unsigned char* bytes);
void WriteInt32(unsigned char* bytes, std::int32_t value);

// The largest value a stored counter can hold; a count stops there.
inline constexpr std::int32_t kCountLimit = 2147483647;

// A count raised by amount: it stops at kCountLimit, never goes down (a
// negative amount changes nothing) and never turns negative. A negative count
// can only have wrapped past the top before, so it counts as full.
std::int32_t AddToCount(std::int32_t count, std::int64_t amount);
// A signed sum moved by amount, held within the 32-bit range instead of wrapping.
std::int32_t AddToSum(std::int32_t sum, std::int64_t amount);
// A score sum held to what `asked` readings of -2..2 each can give, so that
// it and the average stay consistent with a question count that stopped.
std::int32_t ScoreSumFor(std::int64_t sum, std::int32_t asked);

// File offsets 1..556, held so that bytes[p] is file offset p (bytes[0] unused).
struct StatsHeader {
  static constexpr int kSize = 556;
  static constexpr int kFirstPlayed = 1;
  static constexpr int kTimesInvoked = 5;
  static constexpr int kCounterDate = 9;
  static constexpr int kTimesToday = 13;
  static constexpr int kQuestionsAsked = 17;
  static constexpr int kScoreSum = 21;
  static constexpr int kScoreAverage = 25;
  static constexpr int kLayoutTotals = 29;     // 5 counters
  static constexpr int kSignifierTotals = 49;  // 12 counters
  static constexpr int kRecentTopics = 97;     // 10 entries of 40 bytes, newest first
  static constexpr int kTopicSize = 40;
  static constexpr int kTopicTextSize = 36;
  static constexpr int kSentenceTotals = 497;  // 14 counters
  static constexpr int kPlayerCount = 553;

  std::array<unsigned char, kSize + 1> bytes{};

  std::int32_t Get(int offset) const { return ReadInt32(&bytes[offset]); }
  void Set(int offset, std::int32_t value) { WriteInt32(&bytes[offset], value); }
  // A signed field moved by amount, held within the 32-bit range.
  void Add(int offset, std::int64_t amount) { Set(offset, AddToSum(Get(offset), amount)); }
  // A counter raised by amount (see AddToCount).
  void Count(int offset, std::int64_t amount) { Set(offset, AddToCount(Get(offset), amount)); }
  // The score sum moved by scores, held to what the questions counted so far
  // can give (see ScoreSumFor).
  void AddScores(std::int64_t scores);
  // The score average set from the sum and the question count: the sum divided
  // by the count, truncated toward zero; 0 before any question.
  void SetScoreAverage();

  // Counter n (1-based) of a counter block.
  std::int32_t layoutTotal(int n) const { return Get(kLayoutTotals + 4 * (n - 1)); }
  std::int32_t signifierTotal(int n) const { return Get(kSignifierTotals + 4 * (n - 1)); }
  std::int32_t sentenceTotal(int n) const { return Get(kSentenceTotals + 4 * (n - 1)); }
  // Entry i (1-based, newest first) of the recent topics: its 40 bytes.
  std::string_view recentTopic(int i) const {
    return {reinterpret_cast<const char*>(&bytes[kRecentTopics + kTopicSize * (i - 1)]),
            static_cast<size_t>(kTopicSize)};
  }
};

// One caller's 44-byte record.
struct PlayerRecord {
  static constexpr int kSize = 44;
  static constexpr int kNameSize = 30;
  static constexpr int kTimesIn = 30;
  static constexpr int kLastDate = 34;
  static constexpr int kTotalQuestions = 38;
  static constexpr int kSpare = 42;
  static constexpr int kHelpSeen = 43;

  std::array<unsigned char, kSize> bytes{};

  std::string name() const { return {reinterpret_cast<const char*>(bytes.data()), kNameSize}; }
  void setName(std::string_view name);  // blank-padded or cut to 30
  std::int32_t timesIn() const { return ReadInt32(&bytes[kTimesIn]); }
  void setTimesIn(std::int32_t v) { WriteInt32(&bytes[kTimesIn], v); }
  std::int32_t lastDate() const { return ReadInt32(&bytes[kLastDate]); }
  void setLastDate(std::int32_t v) { WriteInt32(&bytes[kLastDate], v); }
  std::int32_t totalQuestions() const { return ReadInt32(&bytes[kTotalQuestions]); }
  void setTotalQuestions(std::int32_t v) { WriteInt32(&bytes[kTotalQuestions], v); }
  char helpSeen() const { return static_cast<char>(bytes[kHelpSeen]); }
  void setHelpSeen(char c) { bytes[kHelpSeen] = static_cast<unsigned char>(c); }
};

}  // namespace reading
