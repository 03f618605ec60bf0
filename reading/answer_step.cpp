#include "reading/answer_step.h"

#include <algorithm>

#include "door/error_report.h"
#include "door/input.h"
#include "door/session_watch.h"
#include "door/terminal.h"
#include "door/text.h"
#include "reading/compose_answer.h"
#include "reading/end_session.h"
#include "reading/qa_log.h"

namespace reading {

int ClampScore(int readingScore) {
  return std::clamp(readingScore, -2, 2);
}

void CountReading(StatsHeader& statsHeader, int clampedScore) {
  const std::int32_t before = statsHeader.Get(StatsHeader::kQuestionsAsked);
  statsHeader.Count(StatsHeader::kQuestionsAsked, 1);
  const std::int32_t asked = statsHeader.Get(StatsHeader::kQuestionsAsked);
  // A reading the full question count cannot take adds no score either.
  if (asked != before) statsHeader.AddScores(clampedScore);
  statsHeader.SetScoreAverage();
}

void AnswerStep(door::DoorState& door, SessionState& session) {
  door::ColorPrint(door, 7, 1, "");
  door::ClearScreen(door);
  session.readingScore = ClampScore(session.readingScore);
  CountReading(session.statsHeader, session.readingScore);
  const std::string upperQuestion = door::UpperCase(session.question);
  const std::string answer = ComposeAnswer(upperQuestion, session.readingScore, session.statsHeader,
                                           session.currentPlayer);
  ++session.unsavedReadings;
  door::ColorPrint(door, 14, 1, "Your question was:");
  door::ColorPrint(door, 14, 1, "");
  door::ColorPrint(door, 15, 1, upperQuestion);
  door::ColorPrint(door, 15, 1, "");
  door::ColorPrint(door, 14, 1, "According to the cards, the answer to your question is:");
  if (!LogAnswer(door, session.question, answer)) {
    // Noted for the operator; the caller still gets the answer.
    door::ErrorReport(door, 0,
                      "The log " + std::string(kAnswerLogName) +
                          " could not be written: " + door.io.LastFileFault().reason + ".");
  }
  door::ColorPrint(door, 14, 1, "");
  door::ColorPrint(door, 15, 1, answer);
  door::ColorPrint(door, 15, 1, "");
  door::ColorPrint(door, 14, 0, "Press any key to ask another question, or press Q to Quit now: ");
  const std::string key = door::LineInput(door, 7, 1, 0, "", 7, "", "");
  door::StatusLine(door);
  if (door::UpperCase(key) == "Q") EndSession(door, session);
}

}  // namespace reading
