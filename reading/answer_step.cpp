#include "reading/answer_step.h"

#include <algorithm>

#include "door/error_report.h"
#include "door/line_input.h"
#include "door/output.h"
#include "door/session_watch.h"
#include "door/text.h"
#include "reading/answer_log.h"
#include "reading/answer_phrases.h"
#include "reading/end_session.h"
#include "reading/question_analysis.h"
#include "reading/reading_count.h"

namespace reading {

using door::Colour;
using door::Newline;

int ClampScore(int readingScore) {
  return std::clamp(readingScore, -2, 2);
}

void AnswerStep(door::DoorState& door, SessionState& session) {
  door::ColorPrint(door, Colour::LightGrey, Newline::Yes, "");
  door::ClearScreen(door);
  session.deal.readingScore = ClampScore(session.deal.readingScore);
  const std::string upperQuestion = door::UpperCase(session.question);
  const QuestionAnalysis analysis = AnalyseQuestion(NormaliseQuestion(upperQuestion));
  const std::string answer = PhraseAnswer(analysis, session.deal.readingScore);
  door::ColorPrint(door, Colour::Yellow, Newline::Yes, "Your question was:");
  door::ColorPrint(door, Colour::Yellow, Newline::Yes, "");
  door::ColorPrint(door, Colour::White, Newline::Yes, upperQuestion);
  door::ColorPrint(door, Colour::White, Newline::Yes, "");
  door::ColorPrint(door, Colour::Yellow, Newline::Yes,
                   "According to the cards, the answer to your question is:");
  // Logged and counted together: nothing between the log entry and the count
  // can end the run, and a reading the log did not take is not counted, so
  // the log and the statistics agree however the run ends.
  if (LogAnswer(door, session.question, answer)) {
    CountReading(session, {session.deal.readingScore, analysis.matchedPhrase, analysis.topic});
  } else {
    // Noted for the operator; the caller still gets the answer.
    door::NoteError(door, "The log " + std::string(kAnswerLogName) +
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
