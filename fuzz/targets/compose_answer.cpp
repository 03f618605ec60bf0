// Answer composition and the count of the reading it answers, on a statistics
// header decoded from the input: the answer is never empty; counting changes
// only the question count, score sum and average, the recent topics and the
// sentence-type counters; the newest topic is the question's topic (cut or
// padded to 36 bytes) with the player number, the older ones move down by one;
// and at least one sentence counter goes up by one, never past 2147483647.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "reading/answer_compose.h"
#include "reading/question_analysis.h"
#include "reading/reading_count.h"

using reading::StatsHeader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int score = input.ConsumeIntegralInRange(-2, 2);
  const auto player = input.ConsumeIntegral<std::int32_t>();
  const std::string question = input.ConsumeRandomLengthString(200);
  std::vector<std::uint8_t> rest = input.ConsumeRemainingBytes<std::uint8_t>();
  rest.resize(reading::kHeaderSize);
  reading::SessionState session;
  session.statsHeader = reading::DecodeHeader(rest.data());
  session.currentPlayer = player;
  const StatsHeader before = session.statsHeader;

  const std::string answer = reading::ComposeAnswer(question, score);
  FUZZ_CHECK(!answer.empty());
  const reading::QuestionAnalysis analysis =
      reading::AnalyseQuestion(reading::NormaliseQuestion(question));
  reading::CountReading(session, {score, analysis.matchedPhrase, analysis.topic});
  const StatsHeader& header = session.statsHeader;

  // Everything else is as it was.
  StatsHeader others = header;
  others.questionsAsked = before.questionsAsked;
  others.scoreSum = before.scoreSum;
  others.scoreAverage = before.scoreAverage;
  others.recentTopics = before.recentTopics;
  others.sentenceTotals = before.sentenceTotals;
  FUZZ_CHECK(others == before);
  FUZZ_CHECK(header.questionsAsked == reading::AddToCount(before.questionsAsked, 1));
  FUZZ_CHECK(header.questionsAsked <= 0 ||
             header.scoreAverage == header.scoreSum / header.questionsAsked);

  for (int i = 2; i <= reading::kRecentTopicCount; ++i) {
    FUZZ_CHECK(header.recentTopic(i) == before.recentTopic(i - 1));
  }
  FUZZ_CHECK(header.recentTopic(1).Asker() == player || player == 0x20202020);
  const std::string& topic = analysis.topic;
  std::string expected = topic.substr(std::min(topic.find_first_not_of(' '), topic.size()));
  expected.resize(reading::RecentTopic::kTextSize, ' ');
  FUZZ_CHECK(header.recentTopic(1).Text() == expected);

  // A counter stops at the top, and one that wrapped before (negative) comes
  // back full when counted.
  bool raised = false;
  bool atTop = false;
  for (int k = 1; k <= reading::kSentenceTypeCount; ++k) {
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
