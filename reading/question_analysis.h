#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reading/stats_records.h"

// The first half of the answer: the question is normalised, classified by the
// first key phrase of a fixed table that occurs in it, and its topic (the words
// after the phrase) is cut out; the sentence types it counts as.
namespace reading {

inline constexpr int kKeyPhraseRows = 71;

struct QuestionAnalysis {
  std::string matchedPhrase;  // empty when no key phrase occurred
  int matchedRow = kKeyPhraseRows;
  int pool = 31;        // first answer template row serving the matched row
  int keyPosition = 0;  // 1-based position of the phrase; 0 when none occurred
  std::string topic;    // begins and ends with a blank
};

// Upper case, framed by one blank each side, without any of ' , ! ? .
std::string NormaliseQuestion(std::string_view question);
// Phrase, row, pool, position and topic of a normalised question.
QuestionAnalysis AnalyseQuestion(std::string_view normalisedQuestion);
// Raises the sentence-type counters whose word occurs in the matched phrase
// (the last, Misc, when none does).
void CountSentenceType(StatsHeader& statsHeader, std::string_view matchedPhrase);

}  // namespace reading
