#include "reading/answer_compose.h"

#include "reading/answer_phrases.h"
#include "reading/question_analysis.h"

namespace reading {

std::string ComposeAnswer(std::string_view question, int readingScore) {
  return PhraseAnswer(AnalyseQuestion(NormaliseQuestion(question)), readingScore);
}

}  // namespace reading
