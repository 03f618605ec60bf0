#include "reading/answer_compose.h"

#include "reading/answer_phrases.h"
#include "reading/question_analysis.h"

namespace reading {

std::string ComposeAnswer(std::string_view question, int readingScore, StatsHeader& statsHeader,
                          std::int32_t currentPlayer) {
  const QuestionAnalysis analysis = AnalyseQuestion(NormaliseQuestion(question));
  RecordTopic(statsHeader, analysis.topic, currentPlayer);
  CountSentenceType(statsHeader, analysis.matchedPhrase);
  return PhraseAnswer(analysis, readingScore);
}

}  // namespace reading
