#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The statistics file's two kinds of record, as typed values: the header of
// counters about every reading ever given and one caller's record. The byte
// layout of the file is known here alone: DecodeHeader/EncodeHeader and
// DecodeRecord/EncodeRecord are the only code that turns bytes into these
// values and back, and RecordOffset the only place that says where a record is.
namespace reading {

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

inline constexpr int kLayoutCount = 5;
inline constexpr int kSignifierCount = 12;
inline constexpr int kSentenceTypeCount = 14;  // the last one is Misc
inline constexpr int kRecentTopicCount = 10;

// One entry of the ring of recent topics.
struct RecentTopic {
  static constexpr int kTextSize = 36;
  std::array<char, kTextSize> text{};  // blank-padded
  // The asker's record index as four stored bytes: an entry never used holds
  // four blanks instead.
  std::array<unsigned char, 4> askedBy{};

  // An entry as a new file has it: all blanks.
  static RecentTopic Unused();
  // The topic, its leading blanks dropped and cut or blank-padded to 36, asked
  // by the caller of record asker.
  static RecentTopic Of(std::string_view topic, std::int32_t asker);
  std::string_view Text() const { return {text.data(), text.size()}; }
  // The asker's record index; 0 for an entry never used.
  std::int32_t Asker() const;
  bool operator==(const RecentTopic&) const = default;
};

// The counters about all readings ever given.
struct StatsHeader {
  std::int32_t firstPlayed = 0;     // day number of the run that created the file
  std::int32_t timesInvoked = 0;    // runs started, ever
  std::int32_t counterDate = 0;     // day number to which timesToday belongs
  std::int32_t timesToday = 0;      // runs started on counterDate
  std::int32_t questionsAsked = 0;  // readings answered, ever
  std::int32_t scoreSum = 0;        // sum of the clamped reading scores
  std::int32_t scoreAverage = 0;    // scoreSum / questionsAsked, truncated toward zero
  std::array<std::int32_t, kLayoutCount> layoutTotals{};          // readings per layout
  std::array<std::int32_t, kSignifierCount> signifierTotals{};    // per signifier card
  std::array<RecentTopic, kRecentTopicCount> recentTopics{};      // newest first
  std::array<std::int32_t, kSentenceTypeCount> sentenceTotals{};  // per sentence type
  std::int32_t playerCount = 0;                                   // caller records in the file

  // Counter n (1-based, in menu order) of a counter block.
  std::int32_t& layoutTotal(int n) { return layoutTotals.at(static_cast<std::size_t>(n - 1)); }
  std::int32_t layoutTotal(int n) const { return layoutTotals.at(static_cast<std::size_t>(n - 1)); }
  std::int32_t& signifierTotal(int n) {
    return signifierTotals.at(static_cast<std::size_t>(n - 1));
  }
  std::int32_t signifierTotal(int n) const {
    return signifierTotals.at(static_cast<std::size_t>(n - 1));
  }
  std::int32_t& sentenceTotal(int n) { return sentenceTotals.at(static_cast<std::size_t>(n - 1)); }
  std::int32_t sentenceTotal(int n) const {
    return sentenceTotals.at(static_cast<std::size_t>(n - 1));
  }
  // Entry i (1-based, newest first) of the recent topics.
  const RecentTopic& recentTopic(int i) const {
    return recentTopics.at(static_cast<std::size_t>(i - 1));
  }

  // The score sum moved by scores, held to what the questions counted so far
  // can give (see ScoreSumFor).
  void AddScores(std::int64_t scores);
  // The score average set from the sum and the question count: the sum divided
  // by the count, truncated toward zero; 0 before any question.
  void SetScoreAverage();
  // Puts a topic in front of the ring, dropping the oldest.
  void PushTopic(const RecentTopic& topic);

  bool operator==(const StatsHeader&) const = default;
};

// The counters that only ever rise, for code that treats them all alike (a
// save adds each one's increase): runs, questions, then the layout, signifier
// and sentence-type totals.
inline constexpr int kRisingCounterCount = 2 + kLayoutCount + kSignifierCount + kSentenceTypeCount;
std::int32_t& RisingCounter(StatsHeader& header, int i);
std::int32_t RisingCounter(const StatsHeader& header, int i);

// One caller's record.
class PlayerRecord {
 public:
  static constexpr int kNameSize = 30;

  std::string name() const { return {name_.data(), name_.size()}; }
  std::string_view nameView() const { return {name_.data(), name_.size()}; }
  void setName(std::string_view name);  // blank-padded or cut to 30
  std::int32_t timesIn() const { return timesIn_; }
  void setTimesIn(std::int32_t v) { timesIn_ = v; }
  std::int32_t lastDate() const { return lastDate_; }
  void setLastDate(std::int32_t v) { lastDate_ = v; }
  std::int32_t totalQuestions() const { return totalQuestions_; }
  void setTotalQuestions(std::int32_t v) { totalQuestions_ = v; }
  char helpSeen() const { return helpSeen_; }
  void setHelpSeen(char c) { helpSeen_ = c; }

  bool operator==(const PlayerRecord&) const = default;

 private:
  friend struct RecordFields;
  std::array<char, kNameSize> name_{};
  std::int32_t timesIn_ = 0;         // runs of this caller
  std::int32_t lastDate_ = 0;        // day number of the latest run
  std::int32_t totalQuestions_ = 0;  // readings of this caller
  unsigned char spare_ = 0;          // never used
  char helpSeen_ = 0;                // 'X' once the rules were shown, ' ' after HELP
};

// Whether two names are the same caller: a-z count as A-Z, nothing else folds.
bool SameCaller(std::string_view a, std::string_view b);

// Where things are in the file (offsets from its first byte; byte 0 is never used).
inline constexpr std::int64_t kHeaderOffset = 1;
inline constexpr std::size_t kHeaderSize = 556;
inline constexpr std::size_t kRecordSize = 44;
inline constexpr std::int64_t kRecordsOffset = kHeaderOffset + kHeaderSize;  // record 1
// Offset of record index (1-based); RecordOffset(count + 1) is where a file of
// count records ends.
std::int64_t RecordOffset(std::int64_t index);

using HeaderBytes = std::array<unsigned char, kHeaderSize>;
using RecordBytes = std::array<unsigned char, kRecordSize>;

// A caller's name as the search for the caller's record compares it: the
// first 30 characters, blank-padded, a-z counting as A-Z.
class CallerKey {
 public:
  explicit CallerKey(std::string_view name);
  // Whether an encoded record (kRecordSize bytes) holds this caller's name;
  // the search looks at the name alone, without decoding the record.
  bool Matches(const unsigned char* encodedRecord) const;

 private:
  std::array<unsigned char, PlayerRecord::kNameSize> folded_{};
};

StatsHeader DecodeHeader(const unsigned char* bytes);  // kHeaderSize bytes
HeaderBytes EncodeHeader(const StatsHeader& header);
PlayerRecord DecodeRecord(const unsigned char* bytes);  // kRecordSize bytes
RecordBytes EncodeRecord(const PlayerRecord& record);

}  // namespace reading
