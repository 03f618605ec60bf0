#include "reading/stats_records.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace reading {

namespace {

// Integers are 32-bit signed little-endian; text and flag bytes are stored as
// they stand. A cursor walks the fields in file order, one way or the other,
// so that the layout is written down once (in HeaderFields and RecordFields).
class Decoder {
 public:
  explicit Decoder(const unsigned char* at) : at_(at) {}
  void Int(std::int32_t& value) {
    const std::uint32_t bits =
        static_cast<std::uint32_t>(at_[0]) | static_cast<std::uint32_t>(at_[1]) << 8 |
        static_cast<std::uint32_t>(at_[2]) << 16 | static_cast<std::uint32_t>(at_[3]) << 24;
    value = static_cast<std::int32_t>(bits);
    at_ += 4;
  }
  template <typename Byte, std::size_t N>
  void Bytes(std::array<Byte, N>& bytes) {
    for (Byte& b : bytes) Byte1(b);
  }
  template <typename Byte>
  void Byte1(Byte& b) {
    b = static_cast<Byte>(*at_++);
  }

 private:
  const unsigned char* at_;
};

class Encoder {
 public:
  explicit Encoder(unsigned char* at) : at_(at) {}
  void Int(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) *at_++ = static_cast<unsigned char>(bits >> (8 * i));
  }
  template <typename Byte, std::size_t N>
  void Bytes(const std::array<Byte, N>& bytes) {
    for (Byte b : bytes) Byte1(b);
  }
  template <typename Byte>
  void Byte1(Byte b) {
    *at_++ = static_cast<unsigned char>(b);
  }

 private:
  unsigned char* at_;
};

template <typename Cursor, typename Header>
void HeaderFields(Cursor& c, Header& h) {
  c.Int(h.firstPlayed);
  c.Int(h.timesInvoked);
  c.Int(h.counterDate);
  c.Int(h.timesToday);
  c.Int(h.questionsAsked);
  c.Int(h.scoreSum);
  c.Int(h.scoreAverage);
  for (auto& total : h.layoutTotals) c.Int(total);
  for (auto& total : h.signifierTotals) c.Int(total);
  for (auto& topic : h.recentTopics) {
    c.Bytes(topic.text);
    c.Bytes(topic.askedBy);
  }
  for (auto& total : h.sentenceTotals) c.Int(total);
  c.Int(h.playerCount);
}

}  // namespace

struct RecordFields {
  template <typename Cursor, typename Record>
  static void Walk(Cursor& c, Record& r) {
    c.Bytes(r.name_);
    c.Int(r.timesIn_);
    c.Int(r.lastDate_);
    c.Int(r.totalQuestions_);
    c.Byte1(r.spare_);
    c.Byte1(r.helpSeen_);
  }
};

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

RecentTopic RecentTopic::Unused() {
  RecentTopic topic;
  topic.text.fill(' ');
  topic.askedBy.fill(' ');
  return topic;
}

RecentTopic RecentTopic::Of(std::string_view topic, std::int32_t asker) {
  const auto first = topic.find_first_not_of(' ');
  topic = first == std::string_view::npos ? std::string_view() : topic.substr(first);
  RecentTopic entry;
  entry.text.fill(' ');
  std::copy_n(topic.begin(), std::min(topic.size(), entry.text.size()), entry.text.begin());
  Encoder(entry.askedBy.data()).Int(asker);
  return entry;
}

std::int32_t RecentTopic::Asker() const {
  if (askedBy == std::array<unsigned char, 4>{' ', ' ', ' ', ' '}) return 0;
  std::int32_t asker = 0;
  Decoder(askedBy.data()).Int(asker);
  return asker;
}

void StatsHeader::AddScores(std::int64_t scores) {
  scoreSum = ScoreSumFor(std::int64_t{scoreSum} + scores, questionsAsked);
}

void StatsHeader::SetScoreAverage() {
  scoreAverage = questionsAsked > 0 ? scoreSum / questionsAsked : 0;
}

void StatsHeader::PushTopic(const RecentTopic& topic) {
  std::move_backward(recentTopics.begin(), recentTopics.end() - 1, recentTopics.end());
  recentTopics.front() = topic;
}

std::int32_t& RisingCounter(StatsHeader& header, int i) {
  if (i == 0) return header.timesInvoked;
  if (i == 1) return header.questionsAsked;
  i -= 2;
  if (i < kLayoutCount) return header.layoutTotal(i + 1);
  i -= kLayoutCount;
  if (i < kSignifierCount) return header.signifierTotal(i + 1);
  return header.sentenceTotal(i - kSignifierCount + 1);
}

std::int32_t RisingCounter(const StatsHeader& header, int i) {
  return RisingCounter(const_cast<StatsHeader&>(header), i);
}

void PlayerRecord::setName(std::string_view name) {
  for (int i = 0; i < kNameSize; ++i) {
    name_[static_cast<std::size_t>(i)] = i < static_cast<int>(name.size()) ? name[i] : ' ';
  }
}

bool SameCaller(std::string_view a, std::string_view b) {
  const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return fold(x) == fold(y); });
}

namespace {

constexpr unsigned char Folded(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

}  // namespace

CallerKey::CallerKey(std::string_view name) {
  PlayerRecord record;
  record.setName(name);
  const std::string_view padded = record.nameView();
  for (std::size_t i = 0; i < folded_.size(); ++i) {
    folded_[i] = Folded(static_cast<unsigned char>(padded[i]));
  }
}

bool CallerKey::Matches(const unsigned char* encodedRecord) const {
  // The name is the record's first field. Most records differ from the key in
  // more than letter case: a look at eight bytes at a time, blind to the bit
  // that case flips, turns them away before the byte-by-byte comparison.
  constexpr std::uint64_t kCaseBits = 0x2020202020202020;
  for (const std::size_t at : {0, 8, 16, 22}) {
    std::uint64_t name = 0;
    std::uint64_t key = 0;
    std::memcpy(&name, encodedRecord + at, sizeof name);
    std::memcpy(&key, folded_.data() + at, sizeof key);
    if (((name ^ key) & ~kCaseBits) != 0) return false;
  }
  for (std::size_t i = 0; i < folded_.size(); ++i) {
    if (Folded(encodedRecord[i]) != folded_[i]) return false;
  }
  return true;
}

std::int64_t RecordOffset(std::int64_t index) {
  return kRecordsOffset + static_cast<std::int64_t>(kRecordSize) * (index - 1);
}

StatsHeader DecodeHeader(const unsigned char* bytes) {
  StatsHeader header;
  Decoder decoder(bytes);
  HeaderFields(decoder, header);
  return header;
}

HeaderBytes EncodeHeader(const StatsHeader& header) {
  HeaderBytes bytes{};
  Encoder encoder(bytes.data());
  HeaderFields(encoder, header);
  return bytes;
}

PlayerRecord DecodeRecord(const unsigned char* bytes) {
  PlayerRecord record;
  Decoder decoder(bytes);
  RecordFields::Walk(decoder, record);
  return record;
}

RecordBytes EncodeRecord(const PlayerRecord& record) {
  RecordBytes bytes{};
  Encoder encoder(bytes.data());
  RecordFields::Walk(encoder, record);
  return bytes;
}

}  // namespace reading
