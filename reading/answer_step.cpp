#include "reading/answer_step.h"

#include <algorithm>

#include "door/error_report.h"
#include "door/line_input.h"
#include "door/output.h"
#include "door/session_watch.h"
#include "door/text.h"
#include "reading/answer_compose.h"
#include "reading/answer_log.h"
#include "reading/end_session.h"

namespace reading {

using door::Colour;
using door::Newline;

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
  door::ColorPrint(door, Colour::LightGrey, Newline::Yes, "");
  door::ClearScreen(door);
  session.deal.readingScore = ClampScore(session.deal.readingScore);
  CountReading(session.statsHeader, session.deal.readingScore);
  const std::string upperQuestion = door::UpperCase(session.question);
  const std::string answer = ComposeAnswer(upperQuestion, session.deal.readingScore,
                                           session.statsHeader, session.currentPlayer);
  ++session.unsavedReadings;
  door::ColorPrint(door, Colour::Yellow, Newline::Yes, "Your question was:");
  door::ColorPrint(door, Colour::Yellow, Newline::Yes, "");
  door::ColorPrint(door, Colour::White, Newline::Yes, upperQuestion);
  door::ColorPrint(door, Colour::White, Newline::Yes, "");
  door::ColorPrint(door, Colour::Yellow, Newline::Yes,
                   "According to the cards, the answer to your question is:");
  if (!LogAnswer(door, session.question, answer)) {
    // Noted for the operator; the caller still gets the answer.
    door::ErrorReport(door, 0,
                      "The log " + std::string(kAnswerLogName) +
                          " could not be written: " + door.io.LastFileFault().reason + ".");
  }
  door::ColorPrint(door, Colour::Yellow, Newline::Yes, "");
  door::ColorPrint(door, Colour::White, Newline::Yes, answer);
  door::ColorPrint(door, Colour::White, Newline::Yes, "");
  door::ColorPrint(door, Colour::Yellow, Newline::No,
                   "Press any key to ask another question, or press Q to Quit now: ");
  const std::string key = door::LineInput(door, door::InputOptions::Answer());
  door::StatusLine(door);
  if (door::UpperCase(key) == "Q") EndSession(door, session);
}

}  // namespace reading
