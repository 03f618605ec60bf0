// Question analysis and the answer phrases: the normalised question is upper
// case, framed by one blank each side, free of ' , ! ? . and normalises to
// itself again; a matched key phrase stands in the question at its position;
// the topic is framed in blanks; and every score gives a non-empty answer
// without control bytes when the question had none.
#include "reading/question_analysis.h"

#include <algorithm>
#include <string>

#include "fuzz_check.h"
#include "reading/answer_phrases.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view question = fuzz::Bytes(data, size);
  const std::string normalised = reading::NormaliseQuestion(question);
  FUZZ_CHECK(normalised.size() >= 2 && normalised.front() == ' ' && normalised.back() == ' ');
  FUZZ_CHECK(normalised.find_first_of("abcdefghijklmnopqrstuvwxyz',!?.") == std::string::npos);
  FUZZ_CHECK(reading::NormaliseQuestion(normalised.substr(1, normalised.size() - 2)) == normalised);

  const reading::QuestionAnalysis analysis = reading::AnalyseQuestion(normalised);
  if (analysis.matchedPhrase.empty()) {
    FUZZ_CHECK(analysis.keyPosition == 0);
  } else {
    FUZZ_CHECK(analysis.matchedRow >= 1 && analysis.matchedRow <= reading::kKeyPhraseRows);
    FUZZ_CHECK(analysis.keyPosition >= 1);
    FUZZ_CHECK(normalised.compare(analysis.keyPosition - 1, analysis.matchedPhrase.size(),
                                  analysis.matchedPhrase) == 0);
  }
  FUZZ_CHECK(analysis.topic.size() >= 2 && analysis.topic.front() == ' ' &&
             analysis.topic.back() == ' ');

  const bool plain = std::none_of(question.begin(), question.end(), fuzz::IsControl);
  for (int score = -2; score <= 2; ++score) {
    const std::string answer = reading::PhraseAnswer(analysis, score);
    FUZZ_CHECK(!answer.empty());
    FUZZ_CHECK(!plain || std::none_of(answer.begin(), answer.end(), fuzz::IsControl));
  }
  return 0;
}
