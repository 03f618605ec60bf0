#include "reading/reading_count.h"

#include "reading/question_analysis.h"

namespace reading {

void CountLayoutChoice(SessionState& session, int layout) {
  std::int32_t& total = session.statsHeader.layoutTotal(layout);
  total = AddToCount(total, 1);
}

void CountSignifierChoice(SessionState& session, int signifier) {
  std::int32_t& total = session.statsHeader.signifierTotal(signifier);
  total = AddToCount(total, 1);
}

void CountCallersQuestion(SessionState& session) {
  session.player.setTotalQuestions(AddToCount(session.player.totalQuestions(), 1));
}

void CountReading(SessionState& session, const ReadingRecord& reading) {
  StatsHeader& header = session.statsHeader;
  const std::int32_t asked = header.questionsAsked;
  header.questionsAsked = AddToCount(asked, 1);
  // A reading the full question count cannot take adds no score either.
  if (header.questionsAsked != asked) header.AddScores(reading.score);
  header.SetScoreAverage();
  header.PushTopic(RecentTopic::Of(reading.topic, session.currentPlayer));
  CountSentenceType(header, reading.matchedPhrase);
  ++session.unsavedReadings;
}

}  // namespace reading
