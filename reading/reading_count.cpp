#include "reading/reading_count.h"

#include "reading/question_analysis.h"

namespace reading {

void CountReading(SessionState& session, const ReadingRecord& reading) {
  StatsHeader& header = session.statsHeader;
  if (reading.layout >= 1 && reading.layout <= kLayoutCount) {
    header.layoutTotal(reading.layout) = AddToCount(header.layoutTotal(reading.layout), 1);
  }
  if (reading.signifier >= 1 && reading.signifier <= kSignifierCount) {
    header.signifierTotal(reading.signifier) =
        AddToCount(header.signifierTotal(reading.signifier), 1);
  }
  const std::int32_t asked = header.questionsAsked;
  header.questionsAsked = AddToCount(asked, 1);
  // A reading the full question count cannot take adds no score either.
  if (header.questionsAsked != asked) header.AddScores(reading.score);
  header.SetScoreAverage();
  header.PushTopic(RecentTopic::Of(reading.topic, session.currentPlayer));
  CountSentenceType(header, reading.matchedPhrase);
  session.player.setTotalQuestions(AddToCount(session.player.totalQuestions(), 1));
  ++session.unsavedReadings;
}

}  // namespace reading
