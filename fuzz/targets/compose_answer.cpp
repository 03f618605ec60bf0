// Answer composition on a statistics header from the input: only the recent
// topics and the sentence-type counters change; the newest topic is the
// question's topic (cut or padded to 36 bytes) with the player number, the
// older ones move down by one; and at least one sentence counter goes up by
// one, never past 2147483647.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>

#include "fuzz_check.h"
#include "reading/answer_compose.h"
#include "reading/question_analysis.h"
#include "reading/stats_records.h"

using reading::StatsHeader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int score = input.ConsumeIntegralInRange(-2, 2);
  const auto player = input.ConsumeIntegral<std::int32_t>();
  const std::string question = input.ConsumeRandomLengthString(200);
  StatsHeader header;
  const std::vector<std::uint8_t> rest = input.ConsumeRemainingBytes<std::uint8_t>();
  std::copy_n(rest.begin(), std::min<std::size_t>(rest.size(), StatsHeader::kSize),
              &header.bytes[1]);
  const StatsHeader before = header;

  const std::string answer = reading::ComposeAnswer(question, score, header, player);
  FUZZ_CHECK(!answer.empty());

  constexpr int kTopicsEnd = StatsHeader::kRecentTopics + 10 * StatsHeader::kTopicSize;
  constexpr int kSentencesEnd = StatsHeader::kSentenceTotals + 14 * 4;
  for (int at = 1; at <= StatsHeader::kSize; ++at) {
    const bool topics = at >= StatsHeader::kRecentTopics && at < kTopicsEnd;
    const bool sentences = at >= StatsHeader::kSentenceTotals && at < kSentencesEnd;
    FUZZ_CHECK(topics || sentences || header.bytes[at] == before.bytes[at]);
  }
  for (int i = 2; i <= 10; ++i) FUZZ_CHECK(header.recentTopic(i) == before.recentTopic(i - 1));
  const std::string_view newest = header.recentTopic(1);
  FUZZ_CHECK(
      reading::ReadInt32(&header.bytes[StatsHeader::kRecentTopics + StatsHeader::kTopicTextSize]) ==
      player);
  const std::string topic = reading::AnalyseQuestion(reading::NormaliseQuestion(question)).topic;
  std::string expected = topic.substr(std::min(topic.find_first_not_of(' '), topic.size()));
  expected.resize(StatsHeader::kTopicTextSize, ' ');
  FUZZ_CHECK(newest.substr(0, StatsHeader::kTopicTextSize) == expected);

  // A counter stops at the top, and one that wrapped before (negative) comes
  // back full when counted.
  bool raised = false;
  bool atTop = false;
  for (int k = 1; k <= 14; ++k) {
    const std::int32_t old = before.sentenceTotal(k);
    const std::int32_t now = header.sentenceTotal(k);
    if (old < 0) {
      FUZZ_CHECK(now == old || now == reading::kCountLimit);
      raised = raised || now != old;
    } else if (old == reading::kCountLimit) {
      FUZZ_CHECK(now == old);
      atTop = true;
    } else {
      FUZZ_CHECK(now == old || now == old + 1);
      raised = raised || now == old + 1;
    }
  }
  FUZZ_CHECK(raised || atTop);
  return 0;
}
